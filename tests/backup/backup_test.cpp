/*
 * Backs up scratch databases with BackupDatabase into gzip files, restores them with
 * RestoreDatabase into fresh databases, and compares every table by CHECKSUM TABLE. The helpers
 * share one administrator connection (admin) for reading server metadata, hand out unique restore
 * targets (restoredName) and drop those targets when a test ends (DroppedAfterwards). Cases cover
 * a plain round trip, MyISAM tables, an old latin1 database that needs migrations, refusal of an
 * existing target unless replacing, damaged or foreign files, and cancellation. After a failed or
 * cancelled restore the tests check that no database named after the target was left, temporary
 * ones included.
 */
#include "backup/database_backup.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "support/old_database.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <zlib.h>

using namespace mendora;

namespace {

// A function-local static, opened on first use and reused by every test in the process; it is
// reopened if it was closed.
Connection& admin()
{
    static Connection connection;
    if (!connection.isOpen())
        connection.open(test::serverParams());
    return connection;
}

// The databases whose names contain `part`: the target of a restore and the temporary ones
// named after it (other tests make and drop databases of their own meanwhile).
QStringList databases(const QString& part)
{
    QStringList names;
    // The names are filtered here rather than in SQL, and the ORDER BY keeps the list sorted so it
    // can be compared.
    for (const auto& row : admin().queryRows("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"
                                             " ORDER BY SCHEMA_NAME"))
        if (QString::fromUtf8(row.value(0)).contains(part))
            names << QString::fromUtf8(row.value(0));
    return names;
}

// Every table of a database with its CHECKSUM TABLE value.
QMap<QString, QByteArray> checksums(const QString& database)
{
    // Keyed by table name, so comparing two maps checks both the set of tables and each checksum.
    QMap<QString, QByteArray> sums;
    const auto tables = admin().queryRows(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db"),
        {{"db", database}});
    for (const auto& table : tables) {
        const QByteArray name = table.value(0);
        const auto row =
            admin().queryRows("CHECKSUM TABLE `" + database.toUtf8() + "`.`" + name + '`');
        // CHECKSUM TABLE returns one row holding the table name and the checksum; the second
        // column is the checksum.
        sums.insert(QString::fromUtf8(name), row.value(0).value(1));
    }
    return sums;
}

// Drops the database a test restored into, also when the test fails.
struct DroppedAfterwards
{
    QString name;
    // IF EXISTS makes this harmless when the restore never created the database.
    ~DroppedAfterwards() { admin().execute("DROP DATABASE IF EXISTS `" + name.toUtf8() + '`'); }
};

QString restoredName()
{
    // The counter is shared across tests, so each call gives a new name: with pid 4242 the names
    // are r4242_0_t, then r4242_1_t. The trailing _t keeps one name from being contained in
    // another, so r4242_1_t does not match inside r4242_11_t in the substring search of
    // databases().
    static int counter = 0;
    return QStringLiteral("r%1_%2_t").arg(getpid()).arg(counter++);
}

void seedOrders(Connection& c)
{
    // Escaped double quotes and a backslash, an apostrophe, a NULL and an empty string, all of
    // which the dump's quoting must carry through.
    c.execute(
        "INSERT INTO clientsnames (name, fullname, contacts) VALUES"
        " ('Петренко', 'Петро Петренко \"ТОВ\" \\\\ ґ', '+380 50 000'), ('O''Brien', NULL, '')");
    // Fifty orders whose client text holds a newline and a tab and whose cost has a fraction, for
    // example 3 × 1.25 = 3.75.
    for (int i = 1; i <= 50; ++i)
        c.execute(QStringLiteral("INSERT INTO maindatabase (docnum, client, devicename, cost1,"
                                 " daterec) VALUES (:n, :client, :device, :cost, '2026-01-02')"),
                  {{"n", i},
                   {"client", QStringLiteral("Клієнт №%1\nрядок\tдва").arg(i)},
                   {"device", QStringLiteral("Nokia 3310 ✓")},
                   {"cost", i * 1.25}});
}

QByteArray everyByte()
{
    QByteArray all;
    // Byte values 0 to 255 in order, 256 bytes in all.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The open result is not checked, so an unreadable file gives an empty array.
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE in a void helper ends only this function, not the test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray gzipped(const QByteArray& text)
{
    // compressBound covers zlib's own format, and the extra 64 bytes cover the gzip header and
    // trailer, so a single deflate call with Z_FINISH fits.
    QByteArray out(compressBound(text.size()) + 64, 0);
    z_stream stream{};
    // Level 6 and memLevel 8 are zlib's defaults; windowBits 31 is 15 plus 16, which asks for a
    // gzip wrapper instead of a zlib one.
    deflateInit2(&stream, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = text.size();
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = out.size();
    deflate(&stream, Z_FINISH);
    // total_out is the number of bytes deflate produced.
    out.truncate(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TRestoreOptions into(const QString& name, bool replace = false)
{
    TRestoreOptions options;
    options.Database = name;
    options.ReplaceExisting = replace;
    return options;
}

} // namespace

TEST(Backup, RoundTripGivesEqualChecksumsForEveryTable)
{
    test::ScratchDatabase db;
    seedOrders(db.connection());
    QTemporaryDir dir;
    const QString file = dir.filePath("copy.mbk");
    QList<qint64> progress;
    const TBackupHeader header =
        BackupDatabase(db.params(), file, [&](qint64 done, qint64, const QString&) {
            progress << done;
            return true;
        });
    // The header reports the version stored in administration.majorversion.
    EXPECT_EQ(header.DatabaseVersion, QString::fromUtf8(db.connection().queryValue(
                                          "SELECT majorversion FROM administration")));
    EXPECT_FALSE(progress.isEmpty());

    // The file is one gzip stream that starts with the magic line and the versions.
    const TBackupHeader read = ReadBackupHeader(file);
    EXPECT_EQ(read.ProgramVersion, FormatVersion(ProgramVersion()));
    EXPECT_EQ(read.DatabaseVersion, header.DatabaseVersion);
    EXPECT_EQ(read.Database, db.name());

    DroppedAfterwards restored{restoredName()};
    const TRestoreResult result = RestoreDatabase(test::serverParams(), file, into(restored.name));
    // The backup carries the current version, so the restore runs no migration steps.
    EXPECT_TRUE(result.MigrationSteps.isEmpty()) << result.MigrationSteps.join('\n').toStdString();
    EXPECT_FALSE(result.Replaced);
    const auto original = checksums(db.name());
    // The scratch schema has 20 tables, and equal maps mean the restore created exactly those
    // tables.
    EXPECT_EQ(original.size(), 20);
    EXPECT_EQ(checksums(restored.name), original);
    // No temporary database is left behind.
    EXPECT_EQ(databases(restored.name), QStringList{restored.name});
}

TEST(Backup, MyIsamTablesOfOldDatabasesRoundTripToo)
{
    test::ScratchDatabase db;
    seedOrders(db.connection());
    // The table is converted so the dump must also handle a non-default engine.
    db.connection().execute("ALTER TABLE maindatabase ENGINE = MyISAM");
    QTemporaryDir dir;
    const QString file = dir.filePath("myisam.mbk");
    // Called without a callback, so the progress argument is optional.
    BackupDatabase(db.params(), file);
    DroppedAfterwards restored{restoredName()};
    RestoreDatabase(test::serverParams(), file, into(restored.name));
    EXPECT_EQ(checksums(restored.name), checksums(db.name()));
}

TEST(Backup, OldDeskDatabaseKeepsItsBytesAndIsBroughtUpToDate)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    test::MakeOldDatabase(c, "0.9.0.0");
    for (const char* table : {"maindatabase", "clientsnames", "workers"})
        c.execute(QByteArray("ALTER TABLE ") + table + " CONVERT TO CHARACTER SET latin1");
    // Windows-1251 "Їжак ґанок" and every byte value, stored as the old desks stored them.
    const QByteArray name("\xAF\xE6\xE0\xEA \xB4\xE0\xED\xEE\xEA");
    // UNHEX puts the raw bytes into the columns with no character set conversion from the client.
    c.execute(QStringLiteral("INSERT INTO workers (name, login, memo, rights) VALUES"
                             " (UNHEX(:name), 'old', UNHEX(:memo), 3)"),
              {{"name", QString::fromLatin1(name.toHex())},
               {"memo", QString::fromLatin1(everyByte().toHex())}});
    c.execute(QStringLiteral("INSERT INTO maindatabase (client) VALUES (UNHEX(:client))"),
              {{"client", QString::fromLatin1(name.toHex())}});
    QTemporaryDir dir;
    const QString file = dir.filePath("old.mbk");
    // The version comes from the source database, not from the program.
    EXPECT_EQ(BackupDatabase(db.params(), file).DatabaseVersion, "0.9.0.0");

    DroppedAfterwards restored{restoredName()};
    const TRestoreResult result = RestoreDatabase(test::serverParams(), file, into(restored.name));
    // The old version makes the restore run migrations on the restored copy.
    EXPECT_FALSE(result.MigrationSteps.isEmpty());
    const QByteArray prefix = '`' + restored.name.toUtf8() + "`.";
    const auto worker =
        admin().queryRows("SELECT CAST(name AS BINARY), CAST(memo AS BINARY), userrole FROM " +
                          prefix + "workers WHERE login = 'old'");
    ASSERT_EQ(worker.size(), 1);
    EXPECT_EQ(worker[0][0], name);
    EXPECT_EQ(worker[0][1], everyByte());
    EXPECT_FALSE(worker[0][2].isNull()) << "the migrations ran on the restored database";
    EXPECT_EQ(admin().queryValue("SELECT CAST(client AS BINARY) FROM " + prefix + "maindatabase"),
              name);
    // The column keeps its character set through the restore and the migrations.
    EXPECT_EQ(admin().queryValue(
                  QStringLiteral("SELECT CHARACTER_SET_NAME FROM information_schema.COLUMNS WHERE"
                                 " TABLE_SCHEMA = :db AND TABLE_NAME = 'workers' AND"
                                 " COLUMN_NAME = 'memo'"),
                  {{"db", restored.name}}),
              "latin1");
    // The source is untouched by the backup.
    EXPECT_EQ(c.queryValue("SELECT majorversion FROM administration"), "0.9.0.0");
}

TEST(Backup, RestoreRefusesAnExistingDatabaseUnlessConfirmedTwice)
{
    test::ScratchDatabase source;
    seedOrders(source.connection());
    test::ScratchDatabase existing;
    // The existing database gets a row and an extra table of its own, so any write to it would
    // change the checksums.
    existing.connection().execute("INSERT INTO clientsnames (name) VALUES ('лише тут')");
    existing.connection().execute("CREATE TABLE extra (id INT)");
    QTemporaryDir dir;
    const QString file = dir.filePath("copy.mbk");
    BackupDatabase(source.params(), file);
    const auto before = checksums(existing.name());
    const QStringList databasesBefore{existing.name()};

    try {
        // Without replace, the restore must throw before it touches anything.
        RestoreDatabase(test::serverParams(), file, into(existing.name()));
        FAIL() << "restored over an existing database";
    } catch (const BackupError& error) {
        // The error names the database and contains the refusal wording.
        EXPECT_TRUE(error.message().contains(existing.name())) << error.what();
        EXPECT_TRUE(error.message().contains("вже існує")) << error.what();
    }
    EXPECT_EQ(checksums(existing.name()), before);
    // No temporary database named after it remains either.
    EXPECT_EQ(databases(existing.name()), databasesBefore);

    const TRestoreResult result =
        RestoreDatabase(test::serverParams(), file, into(existing.name(), true));
    EXPECT_TRUE(result.Replaced);
    // After replacing, the extra table is gone and the contents equal the source.
    EXPECT_EQ(checksums(existing.name()), checksums(source.name()));
    EXPECT_EQ(databases(existing.name()), databasesBefore);
}

TEST(Backup, ADamagedOrForeignFileChangesNothing)
{
    test::ScratchDatabase source;
    seedOrders(source.connection());
    QTemporaryDir dir;
    const QString good = dir.filePath("good.mbk");
    BackupDatabase(source.params(), good);
    const QByteArray bytes = readFile(good);
    // A file this large makes every cut and flip below land inside the compressed data.
    ASSERT_GT(bytes.size(), 1000);
    QByteArray flipped = bytes;
    // XOR with 0x55 changes the byte two thirds of the way into the file: in a 3000-byte file,
    // index 2000.
    flipped[flipped.size() * 2 / 3] = char(flipped[flipped.size() * 2 / 3] ^ 0x55);
    QByteArray unpacked;
    {
        // The whole dump, unpacked, without its end line: a file cut at a statement boundary.
        QFile file(good);
        file.open(QIODevice::ReadOnly);
        // GzipReader hands out decompressed chunks until atEnd.
        GzipReader reader(file);
        while (!reader.atEnd())
            unpacked += reader.read();
    }
    // left() stops just before the last BackupEndLine, so the dump is complete except for its end
    // marker.
    const QByteArray withoutEnd = unpacked.left(unpacked.lastIndexOf(BackupEndLine));
    // If the marker were missing, lastIndexOf would give -1 and left(-1) would return everything,
    // which this check rejects.
    ASSERT_LT(withoutEnd.size(), unpacked.size());

    const struct
    {
        const char* name;
        QByteArray content;
        const char* reason;
    } cases[] = {
        {"truncated in the middle", bytes.left(bytes.size() / 2), "обрізано"},
        {"truncated by the last byte", bytes.left(bytes.size() - 1), "обрізано"},
        {"cut after a whole statement", gzipped(withoutEnd), "обрізано"},
        {"damaged byte", flipped, "пошкоджено"},
        {"another program's gzip", gzipped("-- MySQL dump 10.19\nDROP TABLE workers;\n"),
         "не є резервною копією Mendora"},
        {"plain SQL", "-- Mendora backup 1\nCREATE TABLE x (id INT);\n",
         "не є резервною копією Mendora"},
        {"empty file", "", "не є резервною копією Mendora"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath("bad.mbk");
        writeFile(file, c.content);
        const QString target = restoredName();
        try {
            RestoreDatabase(test::serverParams(), file, into(target));
            // Reached only if the restore succeeded; the unnamed temporary is destroyed at the end
            // of its statement and drops the target at once.
            ADD_FAILURE() << "restored";
            DroppedAfterwards{target};
        } catch (const BackupError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.reason))) << error.what();
        }
        // Not even a temporary database named after the target may remain.
        EXPECT_EQ(databases(target), QStringList());
    }
}

TEST(Backup, CancelLeavesNoFileAndNoDatabase)
{
    test::ScratchDatabase source;
    QTemporaryDir dir;
    const QString file = dir.filePath("copy.mbk");
    EXPECT_THROW(
        BackupDatabase(source.params(), file, [](qint64, qint64, const QString&) { return false; }),
        BackupCancelled);
    // The cancelled backup leaves no partial file.
    EXPECT_FALSE(QFile::exists(file));

    BackupDatabase(source.params(), file);
    const QString target = restoredName();
    int calls = 0;
    EXPECT_THROW(RestoreDatabase(test::serverParams(), file, into(target),
                                 [&](qint64, qint64, const QString&) { return ++calls < 2; }),
                 BackupCancelled);
    EXPECT_EQ(databases(target), QStringList());
}
