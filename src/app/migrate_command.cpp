#include "app/migrate_command.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/migrations.h"

namespace mendora {

std::optional<ConnectionParams> MigrationTarget(const TLoginSettings& stored,
                                                const TServerOverrides& overrides,
                                                const std::optional<QString>& password,
                                                QString& error)
{
    ConnectionParams params;
    params.host = overrides.Host.value_or(stored.Host);
    params.user = overrides.User.value_or(stored.User);
    params.database = overrides.Database.value_or(stored.Database);
    params.password = password.value_or(stored.Password);
    if (overrides.Port) {
        params.port = *overrides.Port;
    } else {
        bool ok = false;
        const uint port = stored.Port.toUInt(&ok);
        if (!ok || port == 0 || port > 65535) {
            error = QStringLiteral("Невірний порт у збережених налаштуваннях: %1").arg(stored.Port);
            return std::nullopt;
        }
        params.port = static_cast<quint16>(port);
    }
    return params;
}

int RunMigrateCommand(const ConnectionParams& target, QTextStream& out, QTextStream& err,
                      const TProgramVersion& program)
{
    const QString place =
        target.host + u':' + QString::number(target.port) + u'/' + target.database;
    try {
        Connection connection;
        connection.open(target);
        // An administrator's run also mends a database that an older desk left half done
        // under an up-to-date version number.
        const TSchemaUpgrade upgrade = UpgradeSchema(connection, program, true);
        const QString recorded =
            upgrade.Recorded ? FormatVersion(*upgrade.Recorded) : QStringLiteral("не записана");
        if (!upgrade.Allowed) {
            err << place << ": базу даних оновлено новішою версією програми (" << recorded
                << ") ніж ця (" << FormatVersion(program) << "); її не змінено" << Qt::endl;
            return 1;
        }
        out << place << ": версія бази даних " << recorded << Qt::endl;
        for (const QString& step : upgrade.Steps)
            out << step << Qt::endl;
        if (upgrade.VersionRecorded)
            out << "Записано версію " << FormatVersion(program) << Qt::endl;
        if (upgrade.Steps.isEmpty() && !upgrade.VersionRecorded)
            out << "Змін не потрібно" << Qt::endl;
        return 0;
    } catch (const DatabaseError& error) {
        err << place << ": " << error.message() << Qt::endl;
        return 1;
    }
}

} // namespace mendora
