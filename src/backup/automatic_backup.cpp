#include "automatic_backup.h"

#include "backup/backup_file.h"
#include "backup/database_backup.h"
#include "data/database_error.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace mendora {

namespace {

const QRegularExpression& backupName()
{
    static const QRegularExpression name(
        QStringLiteral("^mendora-(\\d{4}-\\d{2}-\\d{2})-\\d{6}\\.mbk$"));
    return name;
}

} // namespace

AutomaticBackups::AutomaticBackups(QString folder, int keep, Clock clock)
    : m_folder(std::move(folder)), m_keep(qMax(1, keep)), m_clock(std::move(clock))
{}

QString AutomaticBackups::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mendora/backups");
}

int AutomaticBackups::keepSetting(const SettingsStore& store)
{
    return qMax(1,
                store.readInteger(QStringLiteral("Backup"), QStringLiteral("Keep"), DefaultKeep));
}

QStringList AutomaticBackups::existing() const
{
    QStringList names;
    for (const QString& name : QDir(m_folder).entryList(QDir::Files, QDir::Name))
        if (backupName().match(name).hasMatch())
            names << name;
    // The names sort by time.
    return names;
}

bool AutomaticBackups::isDue() const
{
    const QString today = m_clock().date().toString(Qt::ISODate);
    for (const QString& name : existing())
        if (backupName().match(name).captured(1) == today)
            return false;
    return true;
}

std::optional<QString> AutomaticBackups::run(const Writer& writer)
{
    if (!isDue())
        return std::nullopt;
    if (!QDir().mkpath(m_folder))
        throw BackupError(QStringLiteral("Не вдалося створити теку %1").arg(m_folder));
    // The copies hold the shop's clients and the users' password hashes.
    QFile::setPermissions(m_folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString file = QDir(m_folder).filePath(
        m_clock().toString(QStringLiteral("'mendora-'yyyy-MM-dd-HHmmss'.mbk'")));
    writer(file);
    QStringList names = existing();
    while (names.size() > m_keep)
        QFile::remove(QDir(m_folder).filePath(names.takeFirst()));
    return file;
}

void RunAutomaticBackup(const ConnectionParams& params, int keep, QTextStream& log)
{
    AutomaticBackups backups(AutomaticBackups::defaultFolder(), keep);
    try {
        const auto file =
            backups.run([&params](const QString& path) { BackupDatabase(params, path); });
        if (file)
            log << "Резервну копію записано: " << *file << Qt::endl;
    } catch (const BackupError& error) {
        log << "Автоматичну резервну копію не зроблено: " << error.message() << Qt::endl;
    } catch (const DatabaseError& error) {
        log << "Автоматичну резервну копію не зроблено: " << error.message() << Qt::endl;
    }
}

} // namespace mendora
