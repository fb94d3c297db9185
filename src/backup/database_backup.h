#pragma once

#include "backup/backup_file.h"
#include "data/connection_params.h"
#include "settings/program_version.h"

#include <functional>
#include <QString>
#include <QStringList>

namespace mendora {

class Connection;

// Tells how far a long run has come (`done` of `total`, in bytes; `total` is an estimate and
// may be 0) and what it does now; returning false cancels the run, which then throws
// BackupCancelled and leaves everything as it was before.
using TBackupProgress = std::function<bool(qint64 done, qint64 total, const QString& stage)>;

class BackupCancelled : public BackupError
{
public:
    BackupCancelled() : BackupError(QStringLiteral("Скасовано")) {}
};

// Writes a consistent copy of the whole database that `params` select (one snapshot taken
// with mariadb-dump --single-transaction, while other desks keep working) into `file`,
// gzip-packed, with the header first. The file appears only when the copy is complete.
// Throws BackupError (or DatabaseError from the first look at the database).
TBackupHeader BackupDatabase(const ConnectionParams& params, const QString& file,
                             const TBackupProgress& progress = {},
                             const TProgramVersion& program = ProgramVersion());

struct TRestoreOptions
{
    // The database to create; `params.database` of the call is ignored.
    QString Database;
    // The second confirmation: the named database exists and is to be replaced.
    bool ReplaceExisting = false;
};

struct TRestoreResult
{
    TBackupHeader Header;
    // The migration steps that brought the restored database up to date.
    QStringList MigrationSteps;
    bool Replaced = false;
};

// Loads a backup into a new database and brings it up to date with the migrations. The file
// is loaded into a temporary database first; only when it loaded whole and the migrations
// succeeded are its tables moved under the requested name in one step. A damaged, truncated
// or foreign file, a failing statement or a cancel drops the temporary database, so every
// database stays as it was. Throws BackupError or DatabaseError.
TRestoreResult RestoreDatabase(const ConnectionParams& server, const QString& file,
                               const TRestoreOptions& options, const TBackupProgress& progress = {},
                               const TProgramVersion& program = ProgramVersion());

// Whatever a restore leaves behind (its temporary databases and loading accounts) carries this
// prefix.
inline constexpr char RestorePrefix[] = "mendora_restore_";

// Drops what restores that did not end left behind: databases and accounts named with
// RestorePrefix. Returns their names. Needs an administrator (the private server's owner).
QStringList DropAbandonedRestores(Connection& admin);

// Whether the server that `server` reaches has a database of this name.
bool DatabaseExists(const ConnectionParams& server, const QString& name);

// Reads only the header of a backup file (to show it before a restore); throws BackupError.
TBackupHeader ReadBackupHeader(const QString& file);

} // namespace mendora
