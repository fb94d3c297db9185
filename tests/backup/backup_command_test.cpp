/*
 * Runs the built program as a child process to back up and restore without its window, and to
 * check the backup it makes when stopped by a signal. runProgram gives every child its own config
 * and data homes under a temporary directory, passes the database password only through
 * MENDORA_DB_PASSWORD, and collects the exit code and both output streams. AdministratorAccount
 * creates a server user for the TCP runs and drops it in its destructor. The tests match outputs
 * against message fragments in Ukrainian and English, check that the password never appears in any
 * output, and drop the restored databases at the end.
 */
#include "data/connection.h"
#include "settings/settings_store.h"
#include "support/test_server.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <unistd.h>

using namespace mendora;

namespace {

// exitCode stays -1 unless the child exits normally, so a crashed child never reads as success.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 120 seconds for the child; the streams are read only afterwards, so each holds
// everything the child wrote.
ProgramRun runProgram(const QString& home, const QStringList& arguments, const QString& password)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child finds its settings under config and its data under data, both beneath home, and
    // the user's own files stay untouched.
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    environment.insert("XDG_DATA_HOME", home + "/data");
    environment.insert("MENDORA_DB_PASSWORD", password);
    process.setProcessEnvironment(environment);
    // MENDORA_PROGRAM is a string macro naming the program to run.
    process.start(QStringLiteral(MENDORA_PROGRAM), arguments);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// An administrator account over TCP with a password that an option file must carry intact.
class AdministratorAccount
{
public:
    // The name is bk followed by the process id, so parallel test processes use different
    // accounts; CREATE OR REPLACE clears one left behind by an earlier run with the same id.
    explicit AdministratorAccount(const QString& password)
        : m_name(QStringLiteral("bk%1").arg(getpid()).toUtf8())
    {
        m_admin.open(test::serverParams());
        m_admin.execute("CREATE OR REPLACE USER '" + m_name + "'@'127.0.0.1' IDENTIFIED BY " +
                        m_admin.quote(password.toUtf8()));
        m_admin.execute("GRANT ALL ON *.* TO '" + m_name + "'@'127.0.0.1'");
    }
    // Runs even when an assertion ends the test early, so the account does not outlive the test.
    ~AdministratorAccount() { m_admin.execute("DROP USER IF EXISTS '" + m_name + "'@'127.0.0.1'"); }
    QString name() const { return QString::fromUtf8(m_name); }
    Connection& admin() { return m_admin; }

private:
    QByteArray m_name;
    Connection m_admin;
};

} // namespace

TEST(BackupCommand, BacksUpAndRestoresWithoutAWindow)
{
    test::ScratchDatabase db;
    db.connection().execute("INSERT INTO clientsnames (name) VALUES ('Клієнт')");
    // Holds both quote kinds, a backslash, a space, a hash and a semicolon; the login succeeds
    // only if every one of them reaches the server unchanged.
    const QString password = "Pa\"ss\\w ord#1;'";
    AdministratorAccount account(password);
    QTemporaryDir home;
    const QString file = home.filePath("shop.mbk");
    const QStringList server{"--host", "127.0.0.1",
                             "--port", QString::number(test::serverParams().port),
                             "--user", account.name()};
    // Named after the process id so that parallel runs restore into different databases.
    const QString target = QStringLiteral("cli%1").arg(getpid());

    const ProgramRun backup = runProgram(
        home.path(), QStringList{"--backup", file, "--database", db.name()} + server, password);
    EXPECT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    EXPECT_TRUE(backup.out.contains("Резервну копію записано")) << backup.out.toStdString();

    const QStringList restoreArguments =
        QStringList{"--restore", file, "--database", target} + server;
    const ProgramRun restore = runProgram(home.path(), restoreArguments, password);
    EXPECT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.out.contains("Завантаження копії")) << restore.out.toStdString();
    // Reads through the administrator connection, which shows the row came through the backup file
    // into the new database.
    EXPECT_EQ(account.admin().queryValue("SELECT name FROM `" + target.toUtf8() + "`.clientsnames"),
              "Клієнт");

    // The target now exists, and without --replace-existing the restore must refuse it.
    const ProgramRun again = runProgram(home.path(), restoreArguments, password);
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("вже існує")) << again.err.toStdString();

    const ProgramRun denied =
        runProgram(home.path(), restoreArguments + QStringList{"--replace-existing"}, "wrong");
    EXPECT_NE(denied.exitCode, 0);
    EXPECT_TRUE(denied.err.contains("Access denied")) << denied.err.toStdString();
    // No run may echo the password, whether it succeeded or failed.
    for (const ProgramRun& run : {backup, restore, again, denied})
        EXPECT_FALSE((run.out + run.err).contains(password));

    // Through the server's socket as its administrator (as for the private instance): the
    // second confirmation replaces the database.
    const ConnectionParams local = test::serverParams();
    // Passes an empty password; the socket login as the server's administrator is expected to work
    // with it.
    const ProgramRun replaced =
        runProgram(home.path(),
                   {"--restore", file, "--database", target, "--replace-existing", "--socket",
                    local.socket, "--user", local.user},
                   "");
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_TRUE(replaced.out.contains("замість попередньої")) << replaced.out.toStdString();
    // EXPECT failures do not stop the test, so this cleanup still runs after a failed check above.
    account.admin().execute("DROP DATABASE IF EXISTS `" + target.toUtf8() + '`');
}

// A desk set to English is answered in English: the stages, the backup written, the restore and
// the refusal of a database that exists.
TEST(BackupCommand, AnEnglishDeskIsAnsweredInEnglish)
{
    test::ScratchDatabase db;
    const QString password = "English-Pass-3";
    AdministratorAccount account(password);
    QTemporaryDir home;
    {
        // The file sits beneath the config home that runProgram gives the child; the block ends
        // before the child starts, so the store is closed by then.
        SettingsStore store(home.filePath("config/Mendora/Mendora.conf"),
                            SecretStore(home.filePath("data/mendora/settings.key")));
        // 1033 is the Windows locale id for US English.
        store.writeText("User", "LCID", "1033");
        ASSERT_TRUE(store.sync());
    }
    const QString file = home.filePath("shop.mbk");
    const QStringList server{"--host", "127.0.0.1",
                             "--port", QString::number(test::serverParams().port),
                             "--user", account.name()};
    const QString target = QStringLiteral("en%1").arg(getpid());
    const QStringList restoreArguments =
        QStringList{"--restore", file, "--database", target} + server;

    const ProgramRun backup = runProgram(
        home.path(), QStringList{"--backup", file, "--database", db.name()} + server, password);
    EXPECT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    EXPECT_TRUE(backup.out.contains("Copying the database")) << backup.out.toStdString();
    EXPECT_TRUE(backup.out.contains("The backup has been written: " + file))
        << backup.out.toStdString();
    const ProgramRun restore = runProgram(home.path(), restoreArguments, password);
    EXPECT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.out.contains("has been restored into the database \"" + target + '"'))
        << restore.out.toStdString();
    const ProgramRun again = runProgram(home.path(), restoreArguments, password);
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains("already exists")) << again.err.toStdString();

    // The Cyrillic block, U+0400 to U+04FF; any letter from it would mean a Ukrainian text slipped
    // into the English output.
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const ProgramRun& run : {backup, restore, again})
        EXPECT_FALSE((run.out + run.err).contains(cyrillic)) << (run.out + run.err).toStdString();
    account.admin().execute("DROP DATABASE IF EXISTS `" + target.toUtf8() + '`');
}

// The desk on its private server stopped by a TERM to its whole process group (a closed
// terminal, the session's end) still makes its exit backup: the server is not in that group.
TEST(BackupCommand, TheExitBackupIsMadeWhenTheProgramIsStoppedBySignal)
{
    // QTemporaryDir replaces the six X characters with random ones.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/mdt-XXXXXX"));
    ASSERT_TRUE(home.isValid());
    QProcess desk;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    // The state home receives the desk's log, which the test reads below.
    environment.insert("XDG_STATE_HOME", home.filePath("state"));
    // The offscreen platform lets the window open with no display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // No password is set, so the desk must reach its private server without one.
    environment.remove("MENDORA_DB_PASSWORD");
    desk.setProcessEnvironment(environment);
    // A process group of its own, as a desk started from a terminal has.
    desk.setChildProcessModifier([] { ::setpgid(0, 0); });
    desk.start(QStringLiteral(MENDORA_PROGRAM), {});
    ASSERT_TRUE(desk.waitForStarted());
    const QString server = home.filePath("data/mendora/server");
    // Waits up to 1200 times 100 ms, that is two minutes, for the private server to write its pid
    // file.
    for (int i = 0; i < 1200 && !QFile::exists(server + "/mariadbd.pid"); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(QFile::exists(server + "/mariadbd.pid"))
        << desk.readAllStandardError().toStdString();
    // Stopped once its server is ready (its log says so), however slow the machine.
    const auto serverReady = [&] {
        QFile log(home.filePath("state/mendora/mendora.log"));
        return log.open(QIODevice::ReadOnly) &&
               QString::fromUtf8(log.readAll())
                   .contains(QStringLiteral("Сервер бази даних готовий"));
    };
    for (int i = 0; i < 1200 && !serverReady(); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(serverReady()) << desk.readAllStandardError().toStdString();
    // A short pause after readiness before the signal is sent.
    QThread::msleep(500);
    ::kill(-static_cast<pid_t>(desk.processId()), SIGTERM);
    // Allows up to three minutes, since the desk makes its backup before it exits.
    ASSERT_TRUE(desk.waitForFinished(180000));
    const QString log = QString::fromUtf8(desk.readAllStandardError());
    EXPECT_TRUE(log.contains("Резервну копію записано")) << log.toStdString();
    // Exactly one backup file matching the automatic name pattern must exist.
    EXPECT_EQ(QDir(home.filePath("data/mendora/backups"))
                  .entryList({"mendora-*.mbk"}, QDir::Files)
                  .size(),
              1)
        << log.toStdString();
    // The owner stopped its server at the end.
    QFile pid(server + "/mariadbd.pid");
    // A pid file that is gone counts as a stopped server; one that is still there must name a
    // process that ends within 60 seconds.
    if (pid.open(QIODevice::ReadOnly)) {
        const pid_t serverPid = pid.readAll().trimmed().toInt();
        for (int i = 0; i < 600 && serverPid > 0 && ::kill(serverPid, 0) == 0; ++i)
            QThread::msleep(100);
        // kill with signal 0 sends nothing and fails once the process no longer exists.
        EXPECT_NE(::kill(serverPid, 0), 0);
    }
}
