/*
 * Tests the --migrate command at two levels. MigrationTarget merges stored connection settings,
 * command-line overrides and an optional environment password into one connection.
 * RunMigrateCommand, or the whole program started as a child process, runs against a scratch
 * database built to look old. Each child run gets its own config and data homes inside a temporary
 * folder, where a SettingsStore first writes the Connection section and sometimes the language.
 * Results are read from the exit code, the stdout and stderr text, and values queried back from
 * the database, including that neither password shows up in any output.
 */
#include "app/migrate_command.h"
#include "data/connection.h"
#include "settings/settings_store.h"
#include "support/desk_account.h"
#include "support/old_database.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace mendora;

TEST(MigrateCommand, TargetIsTheStoredConnectionWithTheCommandLineOverIt)
{
    // Port is stored as text, so MigrationTarget has to parse it.
    TLoginSettings stored;
    stored.Host = "db.local";
    stored.Port = "3307";
    stored.User = "desk";
    stored.Database = "sc";
    stored.Password = "stored-secret";
    QString error;

    // With no overrides and no environment password, every field comes from the stored settings.
    const auto plain = MigrationTarget(stored, {}, std::nullopt, error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->host, "db.local");
    EXPECT_EQ(plain->port, 3307);
    EXPECT_EQ(plain->user, "desk");
    EXPECT_EQ(plain->database, "sc");
    EXPECT_EQ(plain->password, "stored-secret");

    // Each given override replaces its stored value, and the environment password replaces the
    // stored one.
    const auto named =
        MigrationTarget(stored, {"other", 3308, "admin", "sc2"}, "env-secret", error);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->host, "other");
    EXPECT_EQ(named->port, 3308);
    EXPECT_EQ(named->user, "admin");
    EXPECT_EQ(named->database, "sc2");
    EXPECT_EQ(named->password, "env-secret");
    // Set but empty is still the environment's word.
    EXPECT_EQ(MigrationTarget(stored, {}, QString(""), error)->password, "");

    // A stored port that does not parse makes the call fail, and the error quotes the bad text.
    // When a port override is given, the bad stored value is ignored and the call succeeds.
    stored.Port = "33o7";
    EXPECT_FALSE(MigrationTarget(stored, {}, std::nullopt, error));
    EXPECT_TRUE(error.contains("33o7"));
    EXPECT_TRUE(MigrationTarget(stored, {std::nullopt, 3306, std::nullopt, std::nullopt},
                                std::nullopt, error));
}

namespace {

// The captured result of one child run; exitCode stays -1 when the process did not exit normally.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program as an administrator would, with its own settings folder.
ProgramRun runProgram(const QString& home, const QStringList& arguments, const QString* password)
{
    QProcess process;
    // The child starts from the current environment, but its config and data homes point into the
    // test folder, so it reads the settings written by the test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    environment.insert("XDG_DATA_HOME", home + "/data");
    // A password inherited from the surrounding shell is removed first, so only the one given
    // here, or none, reaches the child.
    environment.remove("MENDORA_DB_PASSWORD");
    if (password)
        environment.insert("MENDORA_DB_PASSWORD", *password);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MENDORA_PROGRAM), arguments);
    // The wait is bounded at 120 seconds.
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(MigrateCommand, UpgradesTheStoredDatabaseWithoutAWindow)
{
    test::ScratchDatabase db(false);
    test::MakeOldDatabase(db.connection(), "0.9.0.0");
    db.connection().execute("INSERT INTO workers (login, rights) VALUES ('old', 3)");
    const QString password = "Migrate-Pass-9";
    const QString storedPassword = "Stored-Pass-5";
    // The server login's password is the one later handed to the program through the environment.
    test::DeskAccount desk(db.name(), password);

    // The stored settings name this server; the database and the password come from the
    // command line and the environment.
    QTemporaryDir home;
    {
        SettingsStore store(home.filePath("config/Mendora/Mendora.conf"),
                            SecretStore(home.filePath("data/mendora/settings.key")));
        store.writeText("Connection", "Host", test::DeskAccount::host());
        store.writeText("Connection", "Port", QString::number(test::DeskAccount::port()));
        store.writeText("Connection", "User", desk.name());
        // The stored database name is a different one, so a successful upgrade shows that
        // --database took its place.
        store.writeText("Connection", "Database", "elsewhere");
        // The stored password does not match the login; the run without the environment password
        // relies on that.
        ASSERT_TRUE(store.writeSecret("Connection", "Password", storedPassword));
        ASSERT_TRUE(store.sync());
    }
    const QStringList arguments{"--migrate", "--database", db.name()};

    // The first run upgrades the database: its output names the old version and the column step,
    // and the recorded version becomes this program's.
    const ProgramRun first = runProgram(home.path(), arguments, &password);
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("0.9.0.0")) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains("workers.userrole")) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains("Записано версію")) << first.out.toStdString();
    EXPECT_EQ(db.connection().queryValue("SELECT userrole FROM workers WHERE login = 'old'"),
              "454658");
    EXPECT_EQ(db.connection().queryValue("SELECT majorversion FROM administration"),
              FormatVersion(ProgramVersion()).toUtf8());

    // A second run on the upgraded database finds nothing to change and still exits with 0.
    const ProgramRun second = runProgram(home.path(), arguments, &password);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains("змін не потрібно")) << second.out.toStdString();

    // Without the environment the stored (protected) password is used: here a wrong one.
    const ProgramRun denied = runProgram(home.path(), arguments, nullptr);
    EXPECT_NE(denied.exitCode, 0);
    EXPECT_TRUE(denied.err.contains("Access denied")) << denied.err.toStdString();
    // Neither password may appear on stdout or stderr in any of the three runs.
    for (const ProgramRun& run : {first, second, denied}) {
        EXPECT_FALSE((run.out + run.err).contains(password));
        EXPECT_FALSE((run.out + run.err).contains(storedPassword));
    }
}

// A desk set to English is answered in English: the steps, the version written, and the run
// that finds nothing to do.
TEST(MigrateCommand, AnEnglishDeskIsAnsweredInEnglish)
{
    test::ScratchDatabase db(false);
    test::MakeOldDatabase(db.connection(), "0.9.0.0");
    const QString password = "Migrate-Pass-9";
    test::DeskAccount desk(db.name(), password);
    QTemporaryDir home;
    {
        SettingsStore store(home.filePath("config/Mendora/Mendora.conf"),
                            SecretStore(home.filePath("data/mendora/settings.key")));
        // LCID 1033 in the User section is what makes this desk answer in English.
        store.writeText("User", "LCID", "1033");
        store.writeText("Connection", "Host", test::DeskAccount::host());
        store.writeText("Connection", "Port", QString::number(test::DeskAccount::port()));
        store.writeText("Connection", "User", desk.name());
        store.writeText("Connection", "Database", db.name());
        ASSERT_TRUE(store.sync());
    }
    // Matches any character of the Cyrillic block, so a single untranslated word fails the check.
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

    const ProgramRun first = runProgram(home.path(), {"--migrate"}, &password);
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("recorded (was 0.9.0.0)")) << first.out.toStdString();
    const ProgramRun second = runProgram(home.path(), {"--migrate"}, &password);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains("no changes needed")) << second.out.toStdString();
    for (const ProgramRun& run : {first, second})
        EXPECT_FALSE((run.out + run.err).contains(cyrillic)) << (run.out + run.err).toStdString();
}

TEST(MigrateCommand, RefusesADatabaseOfANewerProgram)
{
    test::ScratchDatabase db(false);
    // A recorded version above this program's own.
    db.connection().execute("INSERT INTO administration (majorversion) VALUES ('255.0.0.0')");
    const QString password = "Migrate-Pass-9";
    test::DeskAccount desk(db.name(), password);
    QTemporaryDir home;
    // With no stored settings, the whole connection comes from the command line.
    const ProgramRun run = runProgram(home.path(),
                                      {"--migrate", "--host", test::DeskAccount::host(), "--port",
                                       QString::number(test::DeskAccount::port()), "--user",
                                       desk.name(), "--database", db.name()},
                                      &password);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("255.0.0.0")) << run.err.toStdString();
    // The refusal leaves the recorded version unchanged.
    EXPECT_EQ(db.connection().queryValue("SELECT majorversion FROM administration"), "255.0.0.0");
}

TEST(MigrateCommand, AFailedStepShowsWhatWentBeforeAndTheServersError)
{
    test::ScratchDatabase db(false);
    test::MakeOldDatabase(db.connection(), "0.9.0.0");
    // Both spellings of the deadline: the rename collides with the column already there.
    db.connection().execute("ALTER TABLE maindatabase ADD COLUMN dateterm date NULL");
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // The in-process run returns 1 when a step fails.
    EXPECT_EQ(RunMigrateCommand(db.params(), outStream, errStream, {1, 0, 2, 3}), 1);
    // Steps before the failure are still printed, but the line that records the version is not,
    // and the stored version stays at 0.9.0.0.
    EXPECT_TRUE(out.contains("workers.userrole")) << out.toStdString();
    EXPECT_FALSE(out.contains("Записано")) << out.toStdString();
    EXPECT_TRUE(err.contains("Duplicate column name 'dateterm'")) << err.toStdString();
    EXPECT_EQ(db.connection().queryValue("SELECT majorversion FROM administration"), "0.9.0.0");
}

// The old desks record their own version; this program's is above every one of theirs.
TEST(MigrateCommand, UpgradesADatabaseThatAnOldDeskRecorded)
{
    test::ScratchDatabase db(false);
    test::MakeOldDatabase(db.connection(), "1.0.2.3");
    db.connection().execute("ALTER TABLE workers CONVERT TO CHARACTER SET latin1");
    db.connection().execute("INSERT INTO workers (login, rights) VALUES ('old', 16)");
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // The in-process upgrade with the default arguments succeeds and turns the old rights value
    // into the new userrole value.
    EXPECT_EQ(RunMigrateCommand(db.params(), outStream, errStream), 0) << err.toStdString();
    EXPECT_TRUE(out.contains("1.0.2.3")) << out.toStdString();
    EXPECT_TRUE(out.contains("workers.strongpasswordhash")) << out.toStdString();
    EXPECT_EQ(db.connection().queryValue("SELECT userrole FROM workers WHERE login = 'old'"),
              "262146");
    EXPECT_EQ(db.connection().queryValue("SELECT majorversion FROM administration"),
              FormatVersion(ProgramVersion()).toUtf8());
}
