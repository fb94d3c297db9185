#pragma once

#include "data/connection_params.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace mendora {

class SettingsStore;

// The backups that the desk owning the private server makes when it exits: at most one a
// day (by the local date of the clock), the newest `keep` kept, the older ones removed. Each
// is an ordinary backup file named after its time, mendora-YYYY-MM-DD-HHMMSS.mbk, in one
// folder that holds nothing else of the program's.
class AutomaticBackups
{
public:
    using Clock = std::function<QDateTime()>;
    // Writes a complete backup into the file, or throws (BackupError, DatabaseError).
    using Writer = std::function<void(const QString& file)>;

    static constexpr int DefaultKeep = 14;

    AutomaticBackups(QString folder, int keep, Clock clock = &QDateTime::currentDateTime);

    // ~/.local/share/mendora/backups, next to the private server's folder.
    static QString defaultFolder();
    // How many to keep: the setting Backup/Keep, 14 when unset; at least 1.
    static int keepSetting(const SettingsStore& store);

    // The automatic backups in the folder, oldest first (other files are not looked at).
    QStringList existing() const;
    // True when none of them was made on the clock's date.
    bool isDue() const;
    // Makes today's backup when it is due, then removes all but the newest `keep`. Returns
    // the new file, or nothing when none was due. A failed backup leaves no file and
    // removes none of the older ones; its error reaches the caller.
    std::optional<QString> run(const Writer& writer);

    // What went wrong with the last exit backup ("2026-03-01 18:30: reason"): it failed, or
    // the program was stopped before it ended. Nothing once a later one succeeded.
    std::optional<QString> lastFailure() const;
    // Remembers that the exit backup is under way (`reason` stays if it never ends) or failed.
    void recordFailure(const QString& reason) const;
    void clearFailure() const;

private:
    QString failureFile() const;

    QString m_folder;
    int m_keep;
    Clock m_clock;
};

// The exit backup of the desk that owns the private server: today's backup of the database
// that `params` select into defaultFolder(), when due. Tells what it did, or why it failed,
// on `log`, and keeps a failure (or an end that never came) for the next start to tell;
// never throws.
void RunAutomaticBackup(const ConnectionParams& params, int keep, QTextStream& log);

// The texts that tell the next start that the last exit backup was not made (with its time
// and reason), and the reason when the program was stopped before the backup ended.
inline constexpr QStringView ExitBackupFailed =
    u"Автоматичну резервну копію під час останнього виходу не зроблено (%s)";
inline constexpr QStringView ExitBackupInterrupted = u"програму зупинено до кінця копіювання";
// "2026-03-01 18:30: reason" of the last exit backup that was not made; empty when it was.
QString LastExitBackupFailure();
// The message that tells the user, in the user's language, that the last exit backup was not
// made (`failure` as LastExitBackupFailure gives it).
QString ExitBackupFailureMessage(const QString& failure);

// At the start of the desk that owns the private server in `instanceFolder` (reached by
// `desk`): drops what restores that were killed left behind, naming each on `log`, and tells
// on `log` when the last exit backup was not made. Returns that failure ("" when none), for
// the desk to show; never throws.
QString CheckBackupsAtStart(const ConnectionParams& desk, const QString& instanceFolder,
                            QTextStream& log);

} // namespace mendora
