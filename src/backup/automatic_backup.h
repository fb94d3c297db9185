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

private:
    QString m_folder;
    int m_keep;
    Clock m_clock;
};

// The exit backup of the desk that owns the private server: today's backup of the database
// that `params` select into defaultFolder(), when due. Tells what it did, or why it failed,
// on `log`; never throws.
void RunAutomaticBackup(const ConnectionParams& params, int keep, QTextStream& log);

} // namespace mendora
