/*
 * Checks that RestoreDatabase refuses a backup file carrying statements that a one-database backup
 * would not hold, loads tricky texts literally, loads under a short-lived account confined to its
 * temporary database, and ignores the user's client option file. Each test backs up a scratch
 * database with BackupDatabase, unpacks it, and splices extra text in just before BackupEndLine.
 * It then gzips the result again and restores it into a database named with the process id.
 * serverState takes a snapshot of what a bad file could touch, so every refused restore is
 * compared with the state before it.
 */
#include "backup/database_backup.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>
#include <zlib.h>

using namespace mendora;

namespace {

// Reads the whole decompressed content chunk by chunk through GzipReader until atEnd. An open
// failure is recorded with EXPECT, because ASSERT may only be used in functions returning void.
QByteArray unpacked(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    GzipReader reader(file);
    QByteArray all;
    while (!reader.atEnd())
        all += reader.read();
    return all;
}

// Writes the text as a single gzip stream. A failed ASSERT here ends only this helper, so the
// calling test carries on with whatever file exists.
void writeGzipped(const QString& path, const QByteArray& text)
{
    const QByteArray name = QFile::encodeName(path);
    gzFile out = gzopen(name.constData(), "wb");
    ASSERT_NE(out, nullptr);
    // gzwrite returns the count of uncompressed bytes it took, so a short write shows up as a
    // mismatch.
    ASSERT_EQ(gzwrite(out, text.constData(), unsigned(text.size())), int(text.size()));
    ASSERT_EQ(gzclose(out), Z_OK);
}

// What a crafted file could harm: another database, the server's accounts, a file the shell
// would make; and what a refused restore could leave: its temporary database.
struct ServerState
{
    // The victim's worker logins in id order, joined into one value; any deleted, added or altered
    // row changes it.
    QByteArray victimRows;
    // Rows for the 'evil' account and for root: a crafted CREATE USER or GRANT adds rows, and a
    // privilege update changes Priv.
    QList<QList<QByteArray>> accounts;
    // Schemas whose names end with the restore target, so a temporary database built around that
    // name is caught too.
    QList<QList<QByteArray>> temporary;
    // The defaulted comparison compares all three members, so any one difference fails the check.
    bool operator==(const ServerState&) const = default;
};

// The target is bound as a LIKE parameter with a leading %, which matches the target itself and
// any prefixed temporary name ending with it.
ServerState serverState(Connection& admin, const QString& victim, const QString& target)
{
    return {admin.queryValue("SELECT GROUP_CONCAT(login ORDER BY id) FROM `" + victim.toUtf8() +
                             "`.workers"),
            admin.queryRows("SELECT User, Host, Priv FROM mysql.global_priv WHERE User = 'evil'"
                            " OR User = 'root' ORDER BY User, Host"),
            admin.queryRows(QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"
                                           " WHERE SCHEMA_NAME LIKE :name"),
                            {{"name", "%" + target}})};
}

// Only the database name is set; every other option keeps the default that TRestoreOptions gives
// it.
TRestoreOptions into(const QString& name)
{
    TRestoreOptions options;
    options.Database = name;
    return options;
}

} // namespace

// A file with the header and end line of a backup can carry anything between them: each
// statement that a backup of one database does not hold is refused before anything changes.
TEST(RestoreSafety, CraftedFilesAreRefusedAndTheServerIsUnchanged)
{
    // Two separate scratch databases: one supplies a genuine backup, the other is what a crafted
    // statement aims at.
    test::ScratchDatabase source;
    test::ScratchDatabase victim;
    Connection admin;
    admin.open(test::serverParams());
    QTemporaryDir dir;
    const QString good = dir.filePath("good.mbk");
    BackupDatabase(source.params(), good);
    const QByteArray whole = unpacked(good);
    // The splice point is the last end line, so the added text lands inside the body. A positive
    // index also shows that something, namely the header, comes before it.
    const qsizetype end = whole.lastIndexOf(BackupEndLine);
    ASSERT_GT(end, 0);
    const QByteArray other = victim.name().toUtf8();
    const QString marker = dir.filePath("shell-ran");

    // Each case holds a label for the trace, the text spliced in, and a piece that the error must
    // quote, compared case-insensitively. The sql_mode case relies on the backslash losing its
    // escaping role, so the text would close early and the DROP would run. Under gbk, a multibyte
    // character can absorb the backslash in front of a quote.
    const struct
    {
        const char* name;
        QByteArray statement;
        QByteArray shown;
    } cases[] = {
        {"drop another database", "DROP DATABASE `" + other + "`;", "DROP DATABASE"},
        {"grant on everything", "GRANT ALL ON *.* TO 'evil'@'%' IDENTIFIED BY 'x';", "GRANT"},
        {"create a user", "CREATE USER 'evil'@'%';", "CREATE USER"},
        {"a shell command of the client", "\\! touch " + QFile::encodeName(marker) + "\n", "\\!"},
        {"another file read by the client", "\\. /etc/hostname\n", "\\."},
        {"use another database", "USE `" + other + "`;\nDELETE FROM workers;", "USE"},
        {"a table of another database", "DELETE FROM `" + other + "`.workers;", other},
        {"the server's accounts", "UPDATE mysql.global_priv SET Priv = '{}';", "mysql.global_priv"},
        {"a qualified name in a table's rows",
         "INSERT INTO `" + other + "` . `workers` (login) VALUES ('x');", other},
        {"hidden in a versioned comment", "/*!40000 DROP DATABASE `" + other + "` */;", "DROP"},
        {"a function in the data", "INSERT INTO clientsnames (name) VALUES (LOAD_FILE('/x'));",
         "LOAD_FILE"},
        {"a mode that changes how texts are read",
         "SET sql_mode = 'NO_BACKSLASH_ESCAPES';\n"
         "INSERT INTO clientsnames (name) VALUES ('\\'); DROP DATABASE `" +
             other + "`; -- ');",
         "sql_mode"},
        {"a character set that hides a quote", "SET NAMES gbk;", "NAMES"},
        {"a routine", "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN DROP DATABASE x; END;;\n",
         "DELIMITER"},
        {"an unfinished statement at the end", "DROP TABLE IF EXISTS workers", "DROP TABLE"},
    };
    // One target, named with the process id, serves every case, so a wrongly accepted restore is
    // dropped before the next case runs.
    const QString target = QStringLiteral("crafted%1").arg(getpid());
    const ServerState before = serverState(admin, victim.name(), target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath("crafted.mbk");
        // The header and body up to the end line, then the crafted text on its own line, then the
        // end line and anything after it.
        writeGzipped(file, whole.left(end) + c.statement + '\n' + whole.mid(end));
        try {
            RestoreDatabase(test::serverParams(), file, into(target));
            // Reaching this line means the file was accepted: the failure is recorded and the
            // target is dropped so that the next case starts clean.
            ADD_FAILURE() << "restored";
            admin.execute("DROP DATABASE IF EXISTS `" + target.toUtf8() + '`');
        } catch (const BackupError& error) {
            // The message must say the file is not a backup of one database and also quote the
            // offending part.
            EXPECT_TRUE(error.message().contains("не є резервною копією однієї бази даних"))
                << error.what();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.shown), Qt::CaseInsensitive))
                << error.what();
        }
        // The check runs after every case, so the trace names the case that changed something; the
        // marker shows whether the client's shell escape ran.
        EXPECT_EQ(serverState(admin, victim.name(), target), before);
        EXPECT_FALSE(QFile::exists(marker));
    }
}

// Texts that hold what looks like statements, comments and escapes load as the texts they are.
TEST(RestoreSafety, TextsThatLookLikeStatementsLoadAsTexts)
{
    test::ScratchDatabase source;
    QTemporaryDir dir;
    const QString good = dir.filePath("good.mbk");
    BackupDatabase(source.params(), good);
    const QByteArray whole = unpacked(good);
    const qsizetype end = whole.lastIndexOf(BackupEndLine);
    // The values mix quotes, semicolons, comment markers, backslash escapes, a charset introducer
    // and a hex literal. They are followed by comment lines that look like statements. A loader
    // that split or scanned naively would cut these statements or refuse the comments.
    const QByteArray rows = "INSERT INTO `clientsnames` (`name`, `fullname`) VALUES\n"
                            "('a;b', 'x'';DROP DATABASE mysql;--'),\n"
                            "('c\\';\\\\', \"d\\\" -- /* e */ ;\"),\n"
                            "(_utf8mb4'ґ', 0x3b),\n"
                            "('mysql.user', '\\\\! ls');\n"
                            "-- DROP DATABASE mysql;\n# GRANT ALL ON *.*\n/* USE mysql; */\n";
    const QString file = dir.filePath("texts.mbk");
    writeGzipped(file, whole.left(end) + rows + whole.mid(end));
    const QString target = QStringLiteral("texts%1").arg(getpid());
    // This restore must succeed: nothing spliced here is a statement of its own.
    RestoreDatabase(test::serverParams(), file, into(target));
    Connection admin;
    admin.open(test::serverParams());
    const auto loaded = admin.queryRows("SELECT name, fullname FROM `" + target.toUtf8() +
                                        "`.clientsnames ORDER BY id");
    admin.execute("DROP DATABASE `" + target.toUtf8() + '`');
    // The escapes are undone as the server reads them: 'x'';DROP…' loads as x';DROP…, 'c\';\\' as
    // c';\, _utf8mb4'ґ' as ґ, and 0x3b as a semicolon.
    const QList<QList<QByteArray>> expected{{"a;b", "x';DROP DATABASE mysql;--"},
                                            {"c';\\", "d\" -- /* e */ ;"},
                                            {"ґ", ";"},
                                            {"mysql.user", "\\! ls"}};
    EXPECT_EQ(loaded, expected);
}

// A restore loads under an account of its own that can reach the temporary database only, and
// leaves neither that account nor a temporary database behind, also for the longest name.
TEST(RestoreSafety, LoadsUnderAnAccountOfItsOwnAndLeavesNothingBehind)
{
    test::ScratchDatabase source;
    QTemporaryDir dir;
    const QString file = dir.filePath("copy.mbk");
    BackupDatabase(source.params(), file);
    Connection admin;
    admin.open(test::serverParams());
    // A name padded with x to 64 characters, the server's identifier limit, so that the temporary
    // name built from it must still fit within that limit.
    const QString longest = QStringLiteral("l%1_").arg(getpid()).leftJustified(64, u'x');
    // Temporary databases are found by the escaped prefix followed, somewhere, by the first 20
    // characters of the target.
    const QString temporaryLike = QStringLiteral("mendora\\_restore\\_%") + longest.left(20) + '%';
    QByteArray temporary;
    QByteArray loader;
    // The progress callback returns true on every call. Only on its first call in the load stage,
    // while loader is still empty, does it look up the temporary database and its loader account,
    // while both still exist.
    RestoreDatabase(
        test::serverParams(), file, into(longest), [&](qint64, qint64, const QString& stage) {
            if (stage != QStringLiteral("Завантаження копії") || !loader.isEmpty())
                return true;
            temporary = admin.queryValue(
                QStringLiteral("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"
                               " WHERE SCHEMA_NAME LIKE :name"),
                {{"name", temporaryLike}});
            EXPECT_LE(temporary.size(), 64);
            // Granted on the one database: its name's wildcards escaped.
            const QString granted = QString::fromUtf8(temporary).replace("_", "\\_");
            loader = admin.queryValue(QStringLiteral("SELECT User FROM mysql.db"
                                                     " WHERE Db = :db"),
                                      {{"db", granted}});
            EXPECT_TRUE(loader.startsWith("mendora_restore_"));
            // Rights on that database only, none on the server.
            EXPECT_EQ(admin.queryValue(QStringLiteral("SELECT GROUP_CONCAT(Db) FROM mysql.db"
                                                      " WHERE User = :user"),
                                       {{"user", QString::fromUtf8(loader)}}),
                      granted.toUtf8());
            // Each flag is Y or N, so NNNN means the account has none of the super, grant,
            // create-user or file rights.
            EXPECT_EQ(admin.queryValue(QStringLiteral("SELECT CONCAT(Super_priv, Grant_priv,"
                                                      " Create_user_priv, File_priv) FROM"
                                                      " mysql.user WHERE User = :user"),
                                       {{"user", QString::fromUtf8(loader)}}),
                      "NNNN");
            return true;
        });
    // An empty loader means the load stage was never reported, so none of the checks inside the
    // callback ran.
    ASSERT_FALSE(loader.isEmpty());
    // After the restore, both the loader account and the temporary database must be gone.
    EXPECT_TRUE(admin
                    .queryRows(QStringLiteral("SELECT 1 FROM mysql.user WHERE User = :user"),
                               {{"user", QString::fromUtf8(loader)}})
                    .isEmpty());
    EXPECT_TRUE(admin
                    .queryRows(QStringLiteral("SELECT 1 FROM information_schema.SCHEMATA WHERE"
                                              " SCHEMA_NAME = :db"),
                               {{"db", QString::fromUtf8(temporary)}})
                    .isEmpty());
    // All 20 tables of the backup must reach the target under its full 64-character name.
    EXPECT_EQ(admin.queryValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES"
                                              " WHERE TABLE_SCHEMA = :db"),
                               {{"db", longest}}),
              "20");
    admin.execute("DROP DATABASE `" + longest.toUtf8() + '`');
}

// The dump and load programs read the program's option file only: a ~/.my.cnf that names
// another server does not move the backup there.
TEST(RestoreSafety, TheUsersOptionFileDoesNotRedirectTheBackup)
{
    test::ScratchDatabase db;
    db.connection().execute("INSERT INTO clientsnames (name) VALUES ('тутешній')");
    QTemporaryDir home;
    QFile cnf(home.filePath(".my.cnf"));
    ASSERT_TRUE(cnf.open(QIODevice::WriteOnly));
    // Both the general client group and the dump tool's group point host, port, socket and account
    // at places that do not work. A dump or load program that read this file could not reach the
    // scratch server.
    cnf.write("[client]\nhost=192.0.2.1\nport=1\nprotocol=TCP\nsocket=/nonexistent.sock\n"
              "user=nobody\npassword=wrong\n[mariadb-dump]\nhost=192.0.2.1\n");
    cnf.close();
    const QByteArray oldHome = qgetenv("HOME");
    // The client looks for the per-user option file under HOME, and MYSQL_UNIX_PORT sets its
    // default socket; both are pointed away.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("MYSQL_UNIX_PORT", "/nonexistent.sock");
    const QString file = home.filePath("copy.mbk");
    const QString target = QStringLiteral("cnf%1").arg(getpid());
    // Errors are caught rather than left to end the test, so that HOME is put back before anything
    // else runs.
    try {
        BackupDatabase(db.params(), file);
        RestoreDatabase(test::serverParams(), file, into(target));
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();
    }
    qputenv("HOME", oldHome);
    qunsetenv("MYSQL_UNIX_PORT");
    Connection admin;
    admin.open(test::serverParams());
    // The row appears only if both the dump and the load reached the scratch server.
    EXPECT_EQ(QString::fromUtf8(admin.queryValue("SELECT GROUP_CONCAT(name) FROM `" +
                                                 target.toUtf8() + "`.clientsnames")),
              QStringLiteral("тутешній"));
    admin.execute("DROP DATABASE IF EXISTS `" + target.toUtf8() + '`');
}
