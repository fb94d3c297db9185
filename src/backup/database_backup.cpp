/*
 * Backs up one database by writing a header and then the output of mariadb-dump into a gzip file
 * that replaces the target only on commit. Restoring reads the file twice, checking every
 * statement with BackupStatementCheck. The first pass changes nothing. The second pass feeds the
 * checked bytes to the mariadb client, which loads them into a temporary database, using a
 * restricted account where one can be made. The schema is then upgraded there, and the tables are
 * moved into the target with one RENAME TABLE. Leftover restore databases and accounts share a
 * name prefix so DropAbandonedRestores can clear them. The progress callback is also the cancel
 * point.
 */
#include "database_backup.h"

#include "backup/backup_messages.h"
#include "backup/backup_statements.h"
#include "backup/dump_tools.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "data/migrations.h"

#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>

namespace mendora {

namespace {

// Only the last bytes of a stream are kept, enough to find the dump's closing line or the backup's
// end line.
constexpr qsizetype TailSize = 256;
// Backpressure bound for the loading client: past 8 MiB of unwritten input the restore waits
// instead of buffering the whole file in memory.
constexpr qint64 PendingInputLimit = 8 * 1024 * 1024;

// A crash is told with whatever stderr held; a normal but failing exit is told with stderr, or
// with the exit code when stderr is empty.
QString processError(QProcess& process, const QString& what)
{
    const QString text = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit)
        return BackupText(backup_messages::ProgramCrashed)
            .arg(what, text.isEmpty() ? QString() : QStringLiteral(": ") + text);
    return QStringLiteral("%1: %2").arg(
        what,
        text.isEmpty() ? BackupText(backup_messages::ExitCode).arg(process.exitCode()) : text);
}

void stopProcess(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
    }
}

// Appends at most TailSize bytes of the chunk, then trims from the front. For example, a 200-byte
// tail plus a 100-byte chunk gives 300 bytes, and the first 44 are removed, leaving 256.
void keepTail(QByteArray& tail, const QByteArray& chunk)
{
    tail += chunk.right(TailSize);
    if (tail.size() > TailSize)
        tail.remove(0, tail.size() - TailSize);
}

// A character set or collation name from a header, or nothing when it is not a plain name.
QByteArray plainName(const QString& name)
{
    // Only 1 to 64 ASCII letters, digits or underscores pass; anything else yields an empty
    // result, so that clause is left out of the SQL.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return plain.match(name).hasMatch() ? name.toLatin1() : QByteArray();
}

// With an empty header, as for the database of replaced tables, this is a bare CREATE DATABASE
// with the server's defaults.
QByteArray createDatabaseSql(const QString& name, const TBackupHeader& header)
{
    QByteArray sql = "CREATE DATABASE " + QuoteIdentifier(name);
    if (const QByteArray charset = plainName(header.CharacterSet); !charset.isEmpty())
        sql += " CHARACTER SET " + charset;
    if (const QByteArray collation = plainName(header.Collation); !collation.isEmpty())
        sql += " COLLATE " + collation;
    return sql;
}

bool databaseExists(Connection& admin, const QString& name)
{
    return !admin
                .queryValue(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"
                                           " WHERE SCHEMA_NAME = :name"),
                            {{QStringLiteral("name"), name}})
                .isNull();
}

QStringList tablesOf(Connection& admin, const QString& database, const char* type)
{
    QStringList names;
    const auto rows = admin.queryRows(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES"
                       " WHERE TABLE_SCHEMA = :db AND TABLE_TYPE = :type ORDER BY TABLE_NAME"),
        {{QStringLiteral("db"), database}, {QStringLiteral("type"), QString::fromLatin1(type)}});
    for (const auto& row : rows)
        names << QString::fromUtf8(row.value(0));
    return names;
}

// 32 bits from the system generator as 8 zero-padded hex digits; for example, 0x1a2b gives
// "00001a2b".
QString randomPart()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16,
                                    QLatin1Char('0'));
}

// A database name as GRANT takes it for that one database: its wildcards escaped.
QString exactGrantName(QString name)
{
    // Backslashes are escaped first so the backslashes added for _ and % are not doubled; for
    // example, "a_b" becomes "a\_b".
    return name.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'_', QStringLiteral("\\_"))
        .replace(u'%', QStringLiteral("\\%"));
}

// A temporary database of a restore: mendora_restore_<random>_<start of the target>, within
// the server's 64 characters also as GRANT writes it, starting with a letter so that the
// loading client cannot take it for an option. Whatever the program leaves of a restore
// carries the prefix.
QString temporaryName(const QString& random, const QString& target)
{
    QString name = QLatin1String(RestorePrefix) + random + u'_' + target;
    // The length is measured in escaped form because each underscore counts twice there. Chopping
    // from the end trims the target part first.
    while (exactGrantName(name).size() > 64)
        name.chop(1);
    return name;
}

// The account that loads a backup: rights on the temporary database only, so that whatever
// the file holds cannot reach another database, an account or the server's settings. It is
// made when the restoring account may make accounts and grant (an administrator); otherwise
// the restoring account's own rights bound the load.
class LoaderAccount
{
public:
    LoaderAccount(Connection& admin, const QString& name, const QString& database)
        : m_admin(admin), m_name(name)
    {
        // The host the server sees this program connect from.
        m_host = QString::fromUtf8(admin.queryValue("SELECT SUBSTRING_INDEX(USER(), '@', -1)"));
        m_password = GeneratePassword();
        try {
            admin.execute(QStringLiteral("CREATE USER :name@:host IDENTIFIED BY :password"),
                          {{QStringLiteral("name"), m_name},
                           {QStringLiteral("host"), m_host},
                           {QStringLiteral("password"), m_password}});
        } catch (const DatabaseError&) {
            // m_made stays false, so params() keeps the restoring account's own credentials.
            return; // no right to make accounts
        }
        // Set before GRANT so that a failed grant still drops the account just made.
        m_made = true;
        try {
            // The one database, no pattern; its name quoted as it is (a colon in it is no
            // parameter).
            admin.execute(
                "GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, INDEX, ALTER,"
                " LOCK TABLES, REFERENCES ON " +
                QuoteIdentifier(exactGrantName(database)) + ".* " +
                admin.bind(QStringLiteral("TO :name@:host"),
                           {{QStringLiteral("name"), m_name}, {QStringLiteral("host"), m_host}}));
        } catch (const DatabaseError&) {
            // No right to grant: the restoring account loads.
            drop();
        }
    }
    // The account lives only as long as this object, which RestoreDatabase scopes to the load.
    ~LoaderAccount() { drop(); }
    void drop()
    {
        if (!m_made)
            return;
        // Cleared before the DROP so the destructor after an explicit drop() does nothing, even
        // when the DROP failed.
        m_made = false;
        try {
            m_admin.execute(QStringLiteral("DROP USER IF EXISTS :name@:host"),
                            {{QStringLiteral("name"), m_name}, {QStringLiteral("host"), m_host}});
        } catch (const DatabaseError&) {
            // Dropped with the other leftovers at the private server's next start.
        }
    }
    LoaderAccount(const LoaderAccount&) = delete;
    LoaderAccount& operator=(const LoaderAccount&) = delete;

    // How the loading client connects: as this account when it was made.
    ConnectionParams params(ConnectionParams restoring) const
    {
        if (m_made) {
            restoring.user = m_name;
            restoring.password = m_password;
        }
        return restoring;
    }

private:
    Connection& m_admin;
    QString m_name;
    QString m_host;
    QString m_password;
    bool m_made = false;
};

// Errors are swallowed so cleanup inside a catch block does not replace the exception being
// rethrown.
void dropQuietly(Connection& admin, const QString& database)
{
    try {
        admin.execute("DROP DATABASE IF EXISTS " + QuoteIdentifier(database));
    } catch (const DatabaseError&) {
        // The first error is the one to tell; the next start of the private server drops it.
    }
}

// With no callback there is no cancel point; a callback returning false throws BackupCancelled.
void report(const TBackupProgress& progress, qint64 done, qint64 total, const QString& stage)
{
    if (progress && !progress(done, total, stage))
        throw BackupCancelled();
}

// Opens a backup file for reading; anything that is not gzip is no backup of ours.
void openBackupFile(QFile& in)
{
    if (!in.open(QIODevice::ReadOnly))
        throw BackupError(
            BackupText(backup_messages::FileNotOpened).arg(in.fileName(), in.errorString()));
    // peek leaves the read position at the start, so the gzip reader still sees the magic bytes.
    if (!in.peek(2).startsWith("\x1f\x8b"))
        throw BackupError(BackupText(backup_messages::NotABackup));
}

// The start of a backup up to the end of its header (at most 4 KiB).
QByteArray readHeaderStart(GzipReader& reader)
{
    QByteArray start;
    // Stops at 4096 bytes, at the end of the data, or once the header's closing "--" line is in;
    // each read asks only for the room left.
    while (start.size() < 4096 && !reader.atEnd() && !start.contains("\n--\n"))
        start += reader.read(4096 - start.size());
    return start;
}

} // namespace

// The header data, the engine check, the view list and the size estimate come from one connection,
// closed before the dump starts.
TBackupHeader BackupDatabase(const ConnectionParams& params, const QString& file,
                             const TBackupProgress& progress, const TProgramVersion& program)
{
    TBackupHeader header;
    header.ProgramVersion = FormatVersion(program);
    header.Database = params.database;
    header.Created = QDateTime::currentDateTimeUtc();
    qint64 total = 0;
    bool transactional = true;
    QStringList skipped;
    {
        Connection connection;
        connection.open(params);
        try {
            // An empty DatabaseVersion makes RestoreDatabase skip its version comparison.
            header.DatabaseVersion = QString::fromUtf8(
                connection.queryValue("SELECT majorversion FROM administration LIMIT 1"));
        } catch (const DatabaseError&) {
            // A database without the table has no recorded version.
        }
        const auto rows = connection.queryRows(
            QStringLiteral("SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME"
                           " FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :name"),
            {{QStringLiteral("name"), params.database}});
        if (!rows.isEmpty()) {
            header.CharacterSet = QString::fromUtf8(rows.first().value(0));
            header.Collation = QString::fromUtf8(rows.first().value(1));
        }
        // --single-transaction gives one snapshot of transactional tables only; older
        // databases may still hold MyISAM ones, which are then read under a read lock.
        transactional =
            connection
                .queryValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES"
                                           " WHERE TABLE_SCHEMA = :db AND"
                                           " TABLE_TYPE = 'BASE TABLE' AND ENGINE <> 'InnoDB'"),
                            {{QStringLiteral("db"), params.database}})
                .toLongLong() == 0;
        // Views are left out one by one with --ignore-table, and a restore refuses a database
        // holding views anyway.
        for (const QString& view : tablesOf(connection, params.database, "VIEW"))
            skipped << QStringLiteral("--ignore-table=%1.%2").arg(params.database, view);
        // The sum of DATA_LENGTH is only an estimate of the dump's size; BackupTask caps the
        // percent at 100.
        total =
            connection
                .queryValue(QStringLiteral("SELECT COALESCE(SUM(DATA_LENGTH), 0) FROM"
                                           " information_schema.TABLES WHERE TABLE_SCHEMA = :db"),
                            {{QStringLiteral("db"), params.database}})
                .toLongLong();
    }

    const QString program_ = DumpTools::dumpProgram();
    if (program_.isEmpty())
        throw BackupError(BackupText(backup_messages::DumpProgramMissing));

    // QSaveFile writes elsewhere and replaces the file only on commit(); cancelWriting() leaves
    // any older file at that path as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw BackupError(BackupText(backup_messages::FileNotCreated).arg(file, out.errorString()));
    // The copy holds the shop's clients and the users' password hashes.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    GzipWriter packed(out);
    packed.write(FormatBackupHeader(header));

    DumpTools tools(params);
    QProcess dump;
    DumpTools::prepare(dump);
    // "--" ends the options, so the database name is never read as an option.
    dump.start(program_, tools.connectionArguments() +
                             QStringList{transactional ? QStringLiteral("--single-transaction")
                                                       : QStringLiteral("--lock-tables"),
                                         QStringLiteral("--quick"), QStringLiteral("--hex-blob"),
                                         // Tables and their rows only: what a restore loads.
                                         QStringLiteral("--skip-triggers")} +
                             skipped + QStringList{QStringLiteral("--"), params.database});
    if (!dump.waitForStarted(-1))
        throw BackupError(
            BackupText(backup_messages::ProgramNotStarted).arg(program_, dump.errorString()));

    const QString stage = backup_messages::CopyingStage.toString();
    qint64 done = 0;
    QByteArray tail;
    try {
        report(progress, 0, total, stage);
        for (;;) {
            const QByteArray chunk = dump.readAllStandardOutput();
            // No data yet: leave once the process has ended, otherwise wait up to 200 ms and poll
            // again.
            if (chunk.isEmpty()) {
                if (dump.state() == QProcess::NotRunning)
                    break;
                dump.waitForReadyRead(200);
                continue;
            }
            packed.write(chunk);
            keepTail(tail, chunk);
            done += chunk.size();
            report(progress, done, total, stage);
        }
    } catch (...) {
        // A cancel or a write failure kills the dump and discards the partial file.
        stopProcess(dump);
        out.cancelWriting();
        throw;
    }
    dump.waitForFinished(-1);
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        out.cancelWriting();
        throw BackupError(processError(dump, QStringLiteral("mariadb-dump")));
    }
    // A dump that exits 0 but lacks its closing line is still treated as unfinished.
    if (!tail.contains("-- Dump completed")) {
        out.cancelWriting();
        throw BackupError(BackupText(backup_messages::DumpUnfinished));
    }
    // The end line written after the dump is what a restore requires at the end of the file to
    // tell it was not cut.
    packed.write(QByteArray("\n") + BackupEndLine + '\n');
    packed.finish();
    if (!out.commit())
        throw BackupError(BackupText(backup_messages::FileNotWritten).arg(file, out.errorString()));
    return header;
}

// Opens without a default database so the check works when the named database does not exist.
bool DatabaseExists(const ConnectionParams& server, const QString& name)
{
    ConnectionParams params = server;
    params.database.clear();
    Connection admin;
    admin.open(params);
    return databaseExists(admin, name);
}

TBackupHeader ReadBackupHeader(const QString& file)
{
    QFile in(file);
    openBackupFile(in);
    GzipReader reader(in);
    const QByteArray start = readHeaderStart(reader);
    return ParseBackupHeader(start);
}

TRestoreResult RestoreDatabase(const ConnectionParams& server, const QString& file,
                               const TRestoreOptions& options, const TBackupProgress& progress,
                               const TProgramVersion& program)
{
    const QString target = options.Database;
    // Empty names and names longer than the server's 64 characters are refused before the file is
    // read.
    if (target.isEmpty() || target.size() > 64)
        throw BackupError(BackupText(backup_messages::BadDatabaseName).arg(target));

    QFile in(file);
    openBackupFile(in);
    const qint64 fileSize = in.size();
    TRestoreResult result;
    {
        // Every statement is checked before anything changes; a truncated file is told here.
        GzipReader reader(in);
        const QByteArray start = readHeaderStart(reader);
        qsizetype headerLength = 0;
        result.Header = ParseBackupHeader(start, &headerLength);
        // A backup from a newer database version is refused before any statement is checked.
        if (!result.Header.DatabaseVersion.isEmpty() &&
            CompareVersions(ParseVersion(result.Header.DatabaseVersion), program) > 0)
            throw BackupError(BackupText(backup_messages::NewerDatabaseVersions)
                                  .arg(result.Header.DatabaseVersion, FormatVersion(program)));
        const QString stage = backup_messages::CheckingStage.toString();
        BackupStatementCheck check;
        // A damaged file is told as damaged, though its garbage may be refused before.
        std::optional<BackupError> refused;
        QByteArray tail;
        // The check starts right after the header, with the bytes that readHeaderStart already
        // took.
        QByteArray chunk = start.mid(headerLength);
        for (;;) {
            try {
                if (!refused)
                    check.feed(chunk);
            } catch (const BackupError& error) {
                refused = error;
            }
            keepTail(tail, chunk);
            // Progress is measured in packed bytes, so it compares with the file's size on disk.
            report(progress, reader.packedBytesRead(), fileSize, stage);
            if (reader.atEnd())
                break;
            chunk = reader.read();
        }
        if (refused)
            throw *refused;
        check.finish();
        if (!tail.endsWith(QByteArray(BackupEndLine) + '\n'))
            throw BackupError(BackupText(backup_messages::FileCut));
    }
    // The header is parsed again only to learn its length; the first pass already kept its fields.
    in.seek(0);
    GzipReader reader(in);
    const QByteArray start = readHeaderStart(reader);
    qsizetype headerLength = 0;
    ParseBackupHeader(start, &headerLength);

    const QString client = DumpTools::clientProgram();
    if (client.isEmpty())
        throw BackupError(BackupText(backup_messages::ClientProgramMissing));

    ConnectionParams adminParams = server;
    adminParams.database.clear();
    Connection admin;
    admin.open(adminParams);
    result.Replaced = databaseExists(admin, target);
    if (result.Replaced && !options.ReplaceExisting)
        throw BackupError(BackupText(backup_messages::DatabaseExists).arg(target));

    const QString random = randomPart();
    const QString temporary = temporaryName(random, target);
    // The temporary database takes the backup's character set and collation, so the load reads
    // texts as the dump wrote them.
    admin.execute(createDatabaseSql(temporary, result.Header));
    QProcess loader;
    try {
        // The account name uses the same random part as the temporary database, so both carry the
        // prefix.
        const LoaderAccount account(admin, QLatin1String(RestorePrefix) + random, temporary);
        DumpTools tools(account.params(adminParams));
        DumpTools::prepare(loader);
        loader.setProcessChannelMode(QProcess::SeparateChannels);
        // The temporary name as the last argument is the client's default database; --one-database
        // keeps the client on it.
        loader.start(client,
                     tools.connectionArguments() +
                         // The client's own commands (\! runs a shell) are refused.
                         QStringList{QStringLiteral("--binary-mode"), QStringLiteral("--sandbox"),
                                     QStringLiteral("--one-database"), temporary});
        if (!loader.waitForStarted(-1))
            throw BackupError(
                BackupText(backup_messages::ProgramNotStarted).arg(client, loader.errorString()));

        const QString stage = backup_messages::LoadingStage.toString();
        // Checked again as it goes in: the file may have changed since the first reading.
        BackupStatementCheck check;
        QByteArray tail;
        QByteArray chunk = start.mid(headerLength);
        for (;;) {
            if (!chunk.isEmpty()) {
                // The chunk is checked before it is written, so a refusal thrown by feed keeps
                // those bytes from the client.
                check.feed(chunk);
                keepTail(tail, chunk);
                loader.write(chunk);
                while (loader.bytesToWrite() > PendingInputLimit &&
                       loader.state() == QProcess::Running)
                    loader.waitForBytesWritten(200);
                // A client that exited early is told by its own error rather than as a failed
                // write.
                if (loader.state() != QProcess::Running)
                    throw BackupError(processError(loader, QStringLiteral("mariadb")));
            }
            report(progress, reader.packedBytesRead(), fileSize, stage);
            if (reader.atEnd())
                break;
            chunk = reader.read();
        }
        // finish() and the end line are checked before the write channel closes. A throw here
        // reaches the catch and kills the client without ever sending it end of input.
        check.finish();
        if (!tail.endsWith(QByteArray(BackupEndLine) + '\n'))
            throw BackupError(BackupText(backup_messages::FileCut));
        loader.closeWriteChannel();
        loader.waitForFinished(-1);
        if (loader.exitStatus() != QProcess::NormalExit || loader.exitCode() != 0)
            throw BackupError(processError(loader, QStringLiteral("mariadb")));
    } catch (...) {
        // By now the account has been dropped by its destructor, since the try block's locals are
        // destroyed before this handler runs.
        stopProcess(loader);
        dropQuietly(admin, temporary);
        throw;
    }

    try {
        {
            ConnectionParams restoredParams = adminParams;
            restoredParams.database = temporary;
            Connection restored;
            restored.open(restoredParams);
            const TSchemaUpgrade upgrade =
                UpgradeSchema(restored, program, false, [&](const QString& step) {
                    report(progress, fileSize, fileSize, step);
                });
            if (!upgrade.Allowed)
                throw BackupError(BackupText(backup_messages::NewerDatabase));
            result.MigrationSteps = upgrade.Steps;
        }

        // The last cancel point: from here on the move is one statement.
        report(progress, fileSize, fileSize, backup_messages::MovingStage.toString());
        // The moves list only base tables, so a view would be left behind in the temporary
        // database.
        if (!tablesOf(admin, temporary, "VIEW").isEmpty())
            throw BackupError(BackupText(backup_messages::HasViews));
        QList<QByteArray> moves;
        for (const QString& table : tablesOf(admin, temporary, "BASE TABLE"))
            moves << QuoteIdentifier(temporary) + '.' + QuoteIdentifier(table) + " TO " +
                         QuoteIdentifier(target) + '.' + QuoteIdentifier(table);
        // Both lists go into one statement with the old tables first, so each target name is free
        // before its new table arrives. For example, target.t1 TO old.t1 comes before temp.t1 TO
        // target.t1.
        if (result.Replaced) {
            // The replaced tables go to a database of the same prefix, dropped afterwards.
            const QString old = temporaryName(randomPart(), QStringLiteral("old"));
            admin.execute(createDatabaseSql(old, {}));
            QList<QByteArray> away;
            // Every base table of the target moves away, so the target ends with exactly the
            // backup's tables.
            for (const QString& table : tablesOf(admin, target, "BASE TABLE"))
                away << QuoteIdentifier(target) + '.' + QuoteIdentifier(table) + " TO " +
                            QuoteIdentifier(old) + '.' + QuoteIdentifier(table);
            try {
                // Skipped when both lists are empty, since RENAME TABLE needs at least one pair.
                if (!moves.isEmpty() || !away.isEmpty())
                    admin.execute("RENAME TABLE " + (away + moves).join(", "));
            } catch (...) {
                dropQuietly(admin, old);
                throw;
            }
            admin.execute("DROP DATABASE IF EXISTS " + QuoteIdentifier(old));
        } else {
            // Without a database to replace, the target is made here with the backup's character
            // set and collation.
            admin.execute(createDatabaseSql(target, result.Header));
            try {
                if (!moves.isEmpty())
                    admin.execute("RENAME TABLE " + moves.join(", "));
            } catch (...) {
                // Drops the target just made, leaving no empty database behind after a failed
                // move.
                dropQuietly(admin, target);
                throw;
            }
        }
        admin.execute("DROP DATABASE IF EXISTS " + QuoteIdentifier(temporary));
    } catch (...) {
        // The temporary database is dropped on any failure after the load; its rows are not kept.
        dropQuietly(admin, temporary);
        throw;
    }
    return result;
}

QStringList DropAbandonedRestores(Connection& admin)
{
    QStringList dropped;
    // The escaped underscores match only literal underscores; an unescaped _ in LIKE would match
    // any single character.
    const QString pattern = QStringLiteral("mendora\\_restore\\_%");
    for (const auto& row :
         admin.queryRows(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"
                                        " WHERE SCHEMA_NAME LIKE :pattern"),
                         {{QStringLiteral("pattern"), pattern}})) {
        const QString name = QString::fromUtf8(row.value(0));
        admin.execute("DROP DATABASE IF EXISTS " + QuoteIdentifier(name));
        dropped << name;
    }
    // The loading accounts of those restores.
    for (const auto& row : admin.queryRows(
             QStringLiteral("SELECT User, Host FROM mysql.user WHERE User LIKE :pattern"),
             {{QStringLiteral("pattern"), pattern}})) {
        admin.execute(QStringLiteral("DROP USER IF EXISTS :name@:host"),
                      {{QStringLiteral("name"), QString::fromUtf8(row.value(0))},
                       {QStringLiteral("host"), QString::fromUtf8(row.value(1))}});
        dropped << QString::fromUtf8(row.value(0) + '@' + row.value(1));
    }
    return dropped;
}

} // namespace mendora
