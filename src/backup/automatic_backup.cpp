/*
 * Keeps the daily exit backups of the desk that owns the private server in one folder, and reports
 * on them from one run to the next. AutomaticBackups works out from the file names whether today's
 * copy exists. It writes the copy through a writer the caller gives, then prunes the older copies.
 * It also keeps a one-line failure file that outlives the process. RunAutomaticBackup writes that
 * failure file before it starts and removes it only on success, so a run that was killed is still
 * reported. At the next start, CheckBackupsAtStart drops restore databases left behind and reads
 * the failure file back for the desk to show.
 */
#include "automatic_backup.h"

#include "backup/backup_file.h"
#include "backup/backup_messages.h"
#include "backup/database_backup.h"
#include "backup/restore_connection.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "settings/program_log.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace mendora {

namespace {

// Matches only the names run writes. The first capture is the date part, which isDue compares with
// today's ISO date. The pattern is a function-local static, so every call shares one compiled
// expression.
const QRegularExpression& backupName()
{
    static const QRegularExpression name(
        QStringLiteral("^mendora-(\\d{4}-\\d{2}-\\d{2})-\\d{6}\\.mbk$"));
    return name;
}

} // namespace

// A keep of zero or below becomes 1, so run never removes the copy it has just written.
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
    // entryList sorts by name. The name's fields run from year to second with fixed widths, so
    // name order is time order. Files that do not match are skipped, so pruning never touches
    // them.
    for (const QString& name : QDir(m_folder).entryList(QDir::Files, QDir::Name))
        if (backupName().match(name).hasMatch())
            names << name;
    // The names sort by time.
    return names;
}

bool AutomaticBackups::isDue() const
{
    // Compared as text with the captured date: any copy from the same local day, at any hour,
    // makes the backup not due.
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
        throw BackupError(BackupText(backup_messages::FolderNotCreated).arg(m_folder));
    // The copies hold the shop's clients and the users' password hashes.
    QFile::setPermissions(m_folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString file = QDir(m_folder).filePath(
        m_clock().toString(QStringLiteral("'mendora-'yyyy-MM-dd-HHmmss'.mbk'")));
    // A writer that throws leaves before the pruning below, so a failed copy removes no older one.
    writer(file);
    QStringList names = existing();
    // Example: with keep 14 and 15 matching names after writing, takeFirst removes only the oldest
    // name, and the newest name, sorting last, stays.
    while (names.size() > m_keep)
        QFile::remove(QDir(m_folder).filePath(names.takeFirst()));
    return file;
}

QString AutomaticBackups::failureFile() const
{
    return QDir(m_folder).filePath(QStringLiteral("last-exit-backup.failed"));
}

std::optional<QString> AutomaticBackups::lastFailure() const
{
    QFile file(failureFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll()).trimmed();
}

void AutomaticBackups::recordFailure(const QString& reason) const
{
    // Without the folder there is nowhere to record, so the reason is dropped rather than thrown.
    if (!QDir().mkpath(m_folder))
        return;
    // QSaveFile replaces the old file only at commit, so a reader never finds half a reason.
    QSaveFile file(failureFile());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(
            (m_clock().toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(": ") + reason)
                .toUtf8());
        file.commit();
    }
}

void AutomaticBackups::clearFailure() const
{
    QFile::remove(failureFile());
}

void RunAutomaticBackup(const ConnectionParams& params, int keep, QTextStream& log)
{
    AutomaticBackups backups(AutomaticBackups::defaultFolder(), keep);
    // Checked here as well as inside run, so no interruption marker is written on a day with
    // nothing to do.
    if (!backups.isDue())
        return;
    // Stays when the program is killed before the backup ends.
    backups.recordFailure(ExitBackupInterrupted.toString());
    QString failure;
    try {
        const auto file =
            backups.run([&params](const QString& path) { BackupDatabase(params, path); });
        if (file) {
            log << FormatMessage(BackupText(backup_messages::BackupWritten), {*file}) << Qt::endl;
            qCInfo(logBackup).noquote()
                << FormatMessage(BackupText(backup_messages::AutomaticBackupWritten), {*file});
        }
        // Reached only when run returned. This removes the interruption marker written above and
        // any older failure, so lastFailure then reports nothing.
        backups.clearFailure();
        return;
    } catch (const BackupError& error) {
        failure = error.message();
    } catch (const DatabaseError& error) {
        failure = error.message();
    }
    const QString notMade =
        FormatMessage(BackupText(backup_messages::AutomaticBackupFailed), {failure});
    log << notMade << Qt::endl;
    qCWarning(logBackup).noquote() << notMade;
    // Overwrites the interruption marker with the real reason. recordFailure adds the time in
    // front of it.
    backups.recordFailure(failure);
}

QString LastExitBackupFailure()
{
    return AutomaticBackups(AutomaticBackups::defaultFolder(), AutomaticBackups::DefaultKeep)
        .lastFailure()
        .value_or(QString());
}

QString ExitBackupFailureMessage(const QString& failure)
{
    QString reason = failure;
    // The marker is stored untranslated, so it can be found here and swapped for the user's
    // language. Other reasons pass through as they were written.
    reason.replace(ExitBackupInterrupted.toString(),
                   Locales().TranslateMessage(ExitBackupInterrupted));
    return FormatMessage(Locales().TranslateMessage(ExitBackupFailed), {reason});
}

QString CheckBackupsAtStart(const ConnectionParams& desk, const QString& instanceFolder,
                            QTextStream& log)
{
    try {
        Connection administrator;
        administrator.open(RestoreConnection(desk, instanceFolder));
        // A database error below only adds a log line, so start-up goes on and the failure file is
        // still read.
        for (const QString& name : DropAbandonedRestores(administrator))
            log << FormatMessage(BackupText(backup_messages::AbandonedRestoreDropped), {name})
                << Qt::endl;
    } catch (const DatabaseError& error) {
        log << FormatMessage(BackupText(backup_messages::AbandonedRestoresUnchecked),
                             {error.message()})
            << Qt::endl;
    }
    const QString failure = LastExitBackupFailure();
    if (!failure.isEmpty())
        log << FormatMessage(BackupText(backup_messages::LastExitBackupFailed), {failure})
            << Qt::endl;
    return failure;
}

} // namespace mendora
