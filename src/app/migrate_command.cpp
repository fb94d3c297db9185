/*
 * Builds the connection for a console schema upgrade and runs it. MigrationTarget lays the command
 * line's server values and an optional password over the stored login settings. RunMigrateCommand
 * opens that connection and lets UpgradeSchema do the work while echoing each step, then turns the
 * outcome into console text and an exit code. A DatabaseError from opening or upgrading ends the
 * run with exit code 1 and the place and server message on `err`.
 */
#include "app/migrate_command.h"

#include "app/console_messages.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "data/migrations.h"
#include "locale/message_format.h"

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
    // The socket comes only from the command line; without one it is an empty string.
    params.socket = overrides.Socket.value_or(QString());
    // The stored authority verifies the stored server; another host named here is verified too.
    params.tlsCaFile = stored.TlsCaFile;
    // A port given on the command line is taken as is. The stored one is text and must parse to 1
    // to 65535, so "3306" gives 3306, while "0", "70000" or "" fail with the stored text in the
    // message.
    if (overrides.Port) {
        params.port = *overrides.Port;
    } else {
        bool ok = false;
        const uint port = stored.Port.toUInt(&ok);
        if (!ok || port == 0 || port > 65535) {
            error = ConsoleText(console_messages::BadStoredPort).arg(stored.Port);
            return std::nullopt;
        }
        params.port = static_cast<quint16>(port);
    }
    return params;
}

int RunMigrateCommand(const ConnectionParams& target, QTextStream& out, QTextStream& err,
                      const TProgramVersion& program)
{
    // Names the server in every line it starts, for example "db.local:3306/orders".
    const QString place =
        target.host + u':' + QString::number(target.port) + u'/' + target.database;
    try {
        Connection connection;
        connection.open(target);
        // Printed only once the connection is open, so a failed open shows the place only on
        // `err`.
        out << place << Qt::endl;
        // An administrator's run also mends a database that an older desk left half done
        // under an up-to-date version number. Each step is told as it is done, so that a
        // failure still shows what went before it.
        const TSchemaUpgrade upgrade = UpgradeSchema(
            connection, program, true, [&out](const QString& step) { out << step << Qt::endl; });
        const QString recorded = upgrade.Recorded
                                     ? FormatVersion(*upgrade.Recorded)
                                     : ConsoleText(console_messages::VersionNotRecorded);
        if (!upgrade.Allowed) {
            err << FormatMessage(ConsoleText(console_messages::NewerProgramUpgraded),
                                 {place, recorded, FormatVersion(program)})
                << Qt::endl;
            return 1;
        }
        // When the version was written, both the new and the previously recorded versions are
        // told. When nothing was written and no step ran, the recorded version is told as current.
        // Steps run without a version write are told only by the step lines already printed.
        if (upgrade.VersionRecorded)
            out << FormatMessage(ConsoleText(console_messages::VersionWritten),
                                 {FormatVersion(program), recorded})
                << Qt::endl;
        else if (upgrade.Steps.isEmpty())
            out << FormatMessage(ConsoleText(console_messages::NothingToChange), {recorded})
                << Qt::endl;
        return 0;
    } catch (const DatabaseError& error) {
        err << place << ": " << error.message() << Qt::endl;
        return 1;
    }
}

} // namespace mendora
