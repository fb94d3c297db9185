#include "app/backup_command.h"

#include "backup/database_backup.h"
#include "data/database_error.h"
#include "settings/program_log.h"

namespace mendora {

namespace {

// Prints the stage when it changes and the share done in steps of ten percent.
TBackupProgress printedProgress(QTextStream& out)
{
    return [&out, stage = QString(), lastTenth = -1](qint64 done, qint64 total,
                                                     const QString& now) mutable {
        if (now != stage) {
            stage = now;
            lastTenth = -1;
            out << now << Qt::endl;
        }
        if (total > 0) {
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
    const QString server =
        target.socket.isEmpty() ? target.host + u':' + QString::number(target.port) : target.socket;
    return server + u'/' + target.database;
}

// Says why on standard error and in the log; the exit code of a failure.
int failed(QTextStream& err, const QString& where, const QString& reason)
{
    err << where << ": " << reason << Qt::endl;
    qCWarning(logBackup).noquote() << where + QStringLiteral(":") << reason;
    return 1;
}

} // namespace

int RunBackupCommand(const ConnectionParams& target, const QString& file, QTextStream& out,
                     QTextStream& err)
{
    try {
        out << place(target) << " -> " << file << Qt::endl;
        const TBackupHeader header = BackupDatabase(target, file, printedProgress(out));
        qCInfo(logBackup).noquote() << "Резервну копію записано:" << file;
        out << "Резервну копію записано: " << file << " (версія бази даних "
            << (header.DatabaseVersion.isEmpty() ? QStringLiteral("не записана")
                                                 : header.DatabaseVersion)
            << ')' << Qt::endl;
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
        options.Database = target.database;
        options.ReplaceExisting = replaceExisting;
        const TRestoreResult result = RestoreDatabase(target, file, options, printedProgress(out));
        out << "Копію від " << result.Header.Created.toString(Qt::ISODate) << " (програма "
            << result.Header.ProgramVersion << ", база даних \"" << result.Header.Database
            << "\") відновлено в базу даних \"" << target.database << '"'
            << (result.Replaced ? " замість попередньої" : "") << Qt::endl;
        qCInfo(logBackup).noquote()
            << "Резервну копію" << file << "відновлено в базу даних" << target.database;
        return 0;
    } catch (const BackupError& error) {
        return failed(err, file, error.message());
    } catch (const DatabaseError& error) {
        return failed(err, place(target), error.message());
    }
}

} // namespace mendora
