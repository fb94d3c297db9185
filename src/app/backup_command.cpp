/*
 * Runs the command-line backup and restore: each prints its direction as "source -> destination",
 * calls the backup layer with a progress callback that writes to `out`, and reports the outcome on
 * `out` and in the log. A BackupError or DatabaseError becomes one line on `err` plus a log
 * warning, with exit code 1; success returns 0.
 */
#include "app/backup_command.h"

#include "app/console_messages.h"
#include "backup/backup_messages.h"
#include "backup/database_backup.h"
#include "data/database_error.h"
#include "locale/message_format.h"
#include "settings/program_log.h"

namespace mendora {

namespace {

// Prints the stage when it changes and the share done in steps of ten percent.
TBackupProgress printedProgress(QTextStream& out)
{
    // The lambda is mutable and captures `stage` and `lastTenth` by value, so both persist from
    // one progress call to the next; `out` is captured by reference and must outlive the backup or
    // restore call that uses the callback.
    return [&out, stage = QString(), lastTenth = -1](qint64 done, qint64 total,
                                                     const QString& now) mutable {
        // A new stage text resets `lastTenth` to -1, so that stage's first share is printed even
        // when it equals the last share of the previous stage.
        if (now != stage) {
            stage = now;
            lastTenth = -1;
            out << ConsoleText(now) << Qt::endl;
        }
        // A total of zero or less prints no share, which also keeps the division from dividing by
        // zero.
        if (total > 0) {
            // Integer division floors the share: done 37 of total 120 gives 370 / 120 = 3, printed
            // as "30%". qMin caps it at 10 should `done` exceed `total`.
            const int tenth = static_cast<int>(qMin<qint64>(10, done * 10 / total));
            if (tenth != lastTenth) {
                lastTenth = tenth;
                out << "  " << tenth * 10 << '%' << Qt::endl;
            }
        }
        return true;
    };
}

QString place(const ConnectionParams& target)
{
    // The socket path replaces host and port when one is set; otherwise host "db", port 5432 and
    // database "shop" give "db:5432/shop".
    const QString server =
        target.socket.isEmpty() ? target.host + u':' + QString::number(target.port) : target.socket;
    return server + u'/' + target.database;
}

// Says why on standard error and in the log; the exit code of a failure.
int failed(QTextStream& err, const QString& where, const QString& reason)
{
    err << where << ": " << reason << Qt::endl;
    qCWarning(logBackup).noquote() << where + QStringLiteral(":") << reason;
    // 1 is exit_codes::Failure.
    return 1;
}

} // namespace

int RunBackupCommand(const ConnectionParams& target, const QString& file, QTextStream& out,
                     QTextStream& err)
{
    try {
        out << place(target) << " -> " << file << Qt::endl;
        const TBackupHeader header = BackupDatabase(target, file, printedProgress(out));
        qCInfo(logBackup).noquote()
            << FormatMessage(BackupText(backup_messages::BackupWritten), {file});
        // A backup whose header records no database version gets the console's placeholder text
        // instead of an empty field.
        const QString version = header.DatabaseVersion.isEmpty()
                                    ? ConsoleText(console_messages::VersionNotRecorded)
                                    : header.DatabaseVersion;
        out << FormatMessage(ConsoleText(console_messages::BackupWritten), {file, version})
            << Qt::endl;
        return 0;
    } catch (const BackupError& error) {
        return failed(err, place(target), error.message());
    } catch (const DatabaseError& error) {
        return failed(err, place(target), error.message());
    }
}

int RunRestoreCommand(const ConnectionParams& target, const QString& file, bool replaceExisting,
                      QTextStream& out, QTextStream& err)
{
    try {
        out << file << " -> " << place(target) << Qt::endl;
        TRestoreOptions options;
        // The backup is loaded into the database named on the command line, not the one recorded
        // in the backup's header.
        options.Database = target.database;
        options.ReplaceExisting = replaceExisting;
        const TRestoreResult result = RestoreDatabase(target, file, options, printedProgress(out));
        // `Replaced` picks the message variant; the values are the backup's creation time in ISO
        // form, the program version that wrote it, its source database and the target database.
        out << FormatMessage(ConsoleText(result.Replaced ? console_messages::RestoredReplacing
                                                         : console_messages::Restored),
                             {result.Header.Created.toString(Qt::ISODate),
                              result.Header.ProgramVersion, result.Header.Database,
                              target.database})
            << Qt::endl;
        qCInfo(logBackup).noquote()
            << FormatMessage(ConsoleText(console_messages::RestoreLogged), {file, target.database});
        return 0;
    } catch (const BackupError& error) {
        // A BackupError during restore is reported against the file being read, a DatabaseError
        // against the target server.
        return failed(err, file, error.message());
    } catch (const DatabaseError& error) {
        return failed(err, place(target), error.message());
    }
}

} // namespace mendora
