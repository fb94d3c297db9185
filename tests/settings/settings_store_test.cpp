/*
 * Tests SettingsStore reading and writing of the user's settings file, mostly through the settings
 * steps that use it. Values are stored as text and parsed on reading, and a missing, empty or
 * unparsable value gives the default. Passwords are protected with the SecretStore key file, and
 * window positions are only read. A store may also have a shared file beneath the user's own:
 * values missing from the user's file are read from it, and saving unchanged shared values leaves
 * them out of the user's file. ChooseServerSource picks a stored, private or unavailable server
 * depending on whether that shared file exists and can be read.
 */
#include "locale/locales.h"
#include "settings/settings_steps.h"
#include "settings/settings_store.h"
#include "settings_test_support.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <sys/wait.h>
#include <unistd.h>

using namespace mendora;

TEST(SettingsStore, ANewUserGetsTheDefaults)
{
    ScratchSettings scratch;
    auto store = scratch.open();
    TLocales locales;
    TApplicationSettings settings;
    // These fields are first set away from their defaults, so the checks below prove that
    // LoadSettings overwrites each of them.
    settings.LCID = 0;
    settings.CheckUncompletedDocuments = false;
    settings.TermTimeLeftViewMode = true;
    TLoginSettings shown;
    // Only showLoginSettings is given, so LoadSettings must get through with the other hooks
    // unset.
    TSettingsWindowHooks windows;
    windows.showLoginSettings = [&shown](const TLoginSettings& login) { shown = login; };
    LoadSettings(*store, locales, settings, windows);

    EXPECT_EQ(settings.LCID, 1058);
    EXPECT_EQ(locales.CurrentLanguage(), 1058);
    EXPECT_TRUE(settings.CheckUncompletedDocuments);
    EXPECT_FALSE(settings.TermTimeLeftViewMode);
    EXPECT_EQ(shown.Login, QString());
    EXPECT_FALSE(shown.Logout);
    EXPECT_EQ(shown.LogoutTimeIndex, 0);
    EXPECT_EQ(shown.Host, QStringLiteral("localhost"));
    EXPECT_EQ(shown.Port, QStringLiteral("3306"));
    EXPECT_EQ(shown.Database, QStringLiteral("servicecenter"));
    EXPECT_EQ(shown.User, QStringLiteral("root"));
    // No built-in password of the server's account.
    EXPECT_EQ(shown.Password, QString());
    // MainForm has no stored position, so the given default comes back.
    EXPECT_EQ(ReadFormPosition(*store, QStringLiteral("MainForm"), {12, 34}), QPoint(12, 34));
    // Loading only reads. The settings file stays empty or absent, and fileContent gives an empty
    // array in both cases.
    EXPECT_TRUE(scratch.fileContent().isEmpty()) << "reading creates nothing";
}

TEST(SettingsStore, ReadsTextsAsTheirTypes)
{
    struct Case
    {
        QString key;
        QString stored;
        int asInteger; // read with default 1058
        bool asTrue;   // read as boolean with default true
        bool asFalse;  // read as boolean with default false
    };
    // Rows reuse one key per name and overwrite it each time. readInteger takes a whole number
    // after trimming spaces (" 1049 " gives 1049) and rejects "10.5" and "True". readBoolean is
    // true for any nonzero integer, including -7 and 2, false for 0, and returns its default when
    // the text is not an integer.
    const Case cases[] = {
        {QStringLiteral("LCID"), QStringLiteral("1033"), 1033, true, true},
        {QStringLiteral("LCID"), QStringLiteral("abc"), 1058, true, false},
        {QStringLiteral("LCID"), QString(), 1058, true, false}, // empty behaves as missing
        {QStringLiteral("LCID"), QStringLiteral("-7"), -7, true, true},
        {QStringLiteral("LCID"), QStringLiteral(" 1049 "), 1049, true, true},
        {QStringLiteral("LCID"), QStringLiteral("10.5"), 1058, true, false},
        {QStringLiteral("Logout"), QStringLiteral("2"), 2, true, true},
        {QStringLiteral("Logout"), QStringLiteral("1"), 1, true, true},
        {QStringLiteral("Logout"), QStringLiteral("0"), 0, false, false},
        {QStringLiteral("Logout"), QStringLiteral("True"), 1058, true, false},
    };
    ScratchSettings scratch;
    auto store = scratch.open();
    for (const Case& c : cases) {
        store->writeText(QStringLiteral("User"), c.key, c.stored);
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(store->readInteger(QStringLiteral("User"), c.key, 1058), c.asInteger);
        EXPECT_EQ(store->readBoolean(QStringLiteral("User"), c.key, true), c.asTrue);
        EXPECT_EQ(store->readBoolean(QStringLiteral("User"), c.key, false), c.asFalse);
    }
    // A section that was never written gives back the default.
    EXPECT_EQ(
        store->readText(QStringLiteral("Nowhere"), QStringLiteral("Host"), QStringLiteral("x")),
        QStringLiteral("x"));
}

TEST(SettingsStore, SavesEverythingAsTextAndThePasswordProtected)
{
    ScratchSettings scratch;
    TLocales locales;
    locales.SetLanguage(1049);
    TApplicationSettings settings;
    settings.CheckUncompletedDocuments = false;
    settings.TermTimeLeftViewMode = true;
    TLoginSettings login;
    login.Login = QStringLiteral("оператор");
    login.Logout = true;
    login.LogoutTimeIndex = 2;
    login.Host = QStringLiteral("db.local");
    login.Port = QStringLiteral("3307");
    login.Database = QStringLiteral("sc2, branch"); // a comma must survive the INI format
    login.User = QStringLiteral("desk");
    login.Password = QStringLiteral("таємниця");
    {
        auto store = scratch.open();
        ASSERT_TRUE(SaveSettings(*store, settings, locales, login));
        ASSERT_TRUE(SaveLanguageSetting(*store, locales));
    }

    const QByteArray file = scratch.fileContent();
    // Booleans are written as 0 and 1 and numbers as their digits, each on a plain text line.
    for (const char* line : {"LCID=1049", "CheckUncompletedDocuments=0", "TermTimeLeftViewMode=1",
                             "Logout=1", "LogoutTimeIndex=2", "Port=3307"})
        EXPECT_TRUE(file.contains(line)) << line << "\n" << file.constData();
    // The password must not appear anywhere in the file as its UTF-8 bytes.
    EXPECT_FALSE(file.contains(login.Password.toUtf8()));
    EXPECT_FALSE(file.contains("[Settings]")) << "window positions are never written";

    auto store = scratch.open();
    // Reading the raw text without unprotecting shows that the stored form is the protected one.
    // ReadLoginSettings then turns it back into the original.
    EXPECT_TRUE(SecretStore::isProtected(
        store->readText(QStringLiteral("Connection"), QStringLiteral("Password"), {})));
    const TLoginSettings read = ReadLoginSettings(*store);
    EXPECT_EQ(read.Login, login.Login);
    EXPECT_TRUE(read.Logout);
    EXPECT_EQ(read.LogoutTimeIndex, 2);
    EXPECT_EQ(read.Host, login.Host);
    EXPECT_EQ(read.Port, login.Port);
    EXPECT_EQ(read.Database, login.Database);
    EXPECT_EQ(read.User, login.User);
    EXPECT_EQ(read.Password, login.Password);
}

TEST(SettingsStore, APlainPasswordIsReadAndProtectedAtTheNextSave)
{
    ScratchSettings scratch;
    auto store = scratch.open();
    // A password written as plain text, without protection, is read as it stands.
    store->writeText(QStringLiteral("Connection"), QStringLiteral("Password"),
                     QStringLiteral("old-plain"));
    TLoginSettings login = ReadLoginSettings(*store);
    EXPECT_EQ(login.Password, QStringLiteral("old-plain"));

    // The next save rewrites it in protected form, and a fresh store still reads the plain text
    // back.
    ASSERT_TRUE(SaveSettings(*store, TApplicationSettings(), TLocales(), login));
    EXPECT_FALSE(scratch.fileContent().contains("old-plain"));
    EXPECT_EQ(ReadLoginSettings(*scratch.open()).Password, QStringLiteral("old-plain"));
}

TEST(SettingsStore, AConnectionChosenForOneRunIsNotSaved)
{
    ScratchSettings scratch;
    auto store = scratch.open();
    // An empty store holds no connection.
    EXPECT_FALSE(HasStoredConnection(*store));
    TLoginSettings login;
    login.Login = QStringLiteral("olena");
    login.Host = QStringLiteral("127.0.0.1");
    login.Port = QStringLiteral("41234");
    // The final false makes SaveSettings keep the login name but drop the connection, so the port
    // reads as the default 3306 and HasStoredConnection stays false. Without that argument the
    // next save stores host and port.
    ASSERT_TRUE(SaveSettings(*store, TApplicationSettings(), TLocales(), login, false));
    store = scratch.open();
    EXPECT_FALSE(HasStoredConnection(*store));
    EXPECT_EQ(ReadLoginSettings(*store).Login, QStringLiteral("olena"));
    EXPECT_EQ(ReadLoginSettings(*store).Port, QStringLiteral("3306"));

    ASSERT_TRUE(SaveSettings(*store, TApplicationSettings(), TLocales(), login));
    EXPECT_TRUE(HasStoredConnection(*scratch.open()));
    EXPECT_EQ(ReadLoginSettings(*scratch.open()).Port, QStringLiteral("41234"));
}

TEST(SettingsStore, APasswordThatDoesNotOpenIsEmpty)
{
    ScratchSettings scratch;
    auto store = scratch.open();
    ASSERT_TRUE(store->writeSecret(QStringLiteral("Connection"), QStringLiteral("Password"),
                                   QStringLiteral("k7vq")));
    store->sync();
    // Without the key file the protected password cannot be opened, and ReadLoginSettings gives an
    // empty password instead of the protected text.
    QFile::remove(scratch.keyFile());
    EXPECT_EQ(ReadLoginSettings(*scratch.open()).Password, QString());
}

TEST(SettingsStore, APlainInitialAdministratorPasswordIsProtectedOnFirstRead)
{
    ScratchSettings scratch;
    auto store = scratch.open();
    // With nothing stored, the initial administrator password is empty.
    EXPECT_EQ(ReadInitialAdministratorPassword(*store), QString());
    store->writeText(QStringLiteral("Settings"), QStringLiteral("InitialAdministratorPassword"),
                     QStringLiteral("Start-1"));
    store->sync();

    // The first read returns the plain value and rewrites it in protected form in the file, as the
    // fileContent check shows. A new store still reads the same text.
    EXPECT_EQ(ReadInitialAdministratorPassword(*store), QStringLiteral("Start-1"));
    EXPECT_FALSE(scratch.fileContent().contains("Start-1"));
    EXPECT_EQ(ReadInitialAdministratorPassword(*scratch.open()), QStringLiteral("Start-1"));
}

TEST(SettingsStore, IdleTimeIndexOutsideTheListReadsAsTheFirst)
{
    // Indices up to 3 are kept, while 4, -1 and a non-number all read as 0.
    const std::pair<QString, int> cases[] = {{QStringLiteral("3"), 3},
                                             {QStringLiteral("4"), 0},
                                             {QStringLiteral("-1"), 0},
                                             {QStringLiteral("x"), 0}};
    ScratchSettings scratch;
    auto store = scratch.open();
    for (const auto& [stored, index] : cases) {
        store->writeText(QStringLiteral("User"), QStringLiteral("LogoutTimeIndex"), stored);
        EXPECT_EQ(ReadLoginSettings(*store).LogoutTimeIndex, index) << stored.toStdString();
    }
}

TEST(SettingsStore, PresetWindowPositionIsHonouredNotWritten)
{
    ScratchSettings scratch;
    auto store = scratch.open();
    // Left and Top are parsed independently: -40 is a valid integer and is kept, while Top "abc"
    // falls back to the default 200.
    store->writeText(QStringLiteral("Settings"), QStringLiteral("MainForm.Left"),
                     QStringLiteral("-40"));
    store->writeText(QStringLiteral("Settings"), QStringLiteral("MainForm.Top"),
                     QStringLiteral("abc"));
    EXPECT_EQ(ReadFormPosition(*store, QStringLiteral("MainForm"), {100, 200}), QPoint(-40, 200));
}

TEST(SettingsStore, LivesInTheUsersConfigurationFolder)
{
    QTemporaryDir dir;
    // XDG_CONFIG_HOME points at a temporary folder only while this object lives, and its earlier
    // state is restored on return.
    ScopedEnvironment config("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    EXPECT_EQ(SettingsStore::defaultFilePath(),
              dir.path() + QStringLiteral("/Mendora/Mendora.conf"));
}

// The computer's shared file (written by an installation as root) lies beneath the user's.
TEST(SettingsStore, TheSharedConnectionIsReadBeneathTheUsersOwnAndStaysShared)
{
    ScratchSettings scratch;
    const QString shared = scratch.folder() + QStringLiteral("/etc/xdg/Mendora/Mendora.conf");
    QDir().mkpath(QFileInfo(shared).absolutePath());
    {
        QFile file(shared);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The shared file holds an LCID and a full connection with a plain password.
        file.write("[User]\nLCID=1049\n[Connection]\nHost=shop-server\nPort=3306\n"
                   "Database=servicecenter\nUser=mendora\nPassword=Shared-Secret\n"
                   "TlsCaFile=/etc/xdg/Mendora/server-ca.pem\n");
    }
    // The third argument is the shared file that is read beneath the user's own.
    SettingsStore store(scratch.settingsFile(), SecretStore(scratch.keyFile()), shared);
    // A readable shared file with a connection makes the stored settings the server source.
    EXPECT_EQ(ChooseServerSource(store), ServerSource::Stored);
    TLoginSettings login = ReadLoginSettings(store);
    EXPECT_EQ(login.Host, QStringLiteral("shop-server"));
    // A plain password in the shared file is read as it stands.
    EXPECT_EQ(login.Password, QStringLiteral("Shared-Secret"));
    EXPECT_EQ(login.TlsCaFile, QStringLiteral("/etc/xdg/Mendora/server-ca.pem"));
    EXPECT_EQ(store.readInteger("User", "LCID", 0), 1049);

    // Saved unchanged at exit, it stays in the shared file only: a later change by the
    // administrator reaches this user too.
    TLocales locales;
    ASSERT_TRUE(SaveSettings(store, ApplicationSettings(), locales, login));
    EXPECT_FALSE(scratch.fileContent().contains("Shared-Secret"));
    EXPECT_FALSE(scratch.fileContent().contains("shop-server"));
    // The user's own choice wins over the shared one.
    login.Host = QStringLiteral("other-server");
    ASSERT_TRUE(SaveSettings(store, ApplicationSettings(), locales, login));
    // The changed host lands in the user's file and wins whether that file is read alone or with
    // the shared file beneath it.
    EXPECT_EQ(ReadLoginSettings(*scratch.open()).Host, QStringLiteral("other-server"));
    EXPECT_EQ(ReadLoginSettings(
                  SettingsStore(scratch.settingsFile(), SecretStore(scratch.keyFile()), shared))
                  .Host,
              QStringLiteral("other-server"));
}

TEST(SettingsStore, ASharedConnectionThatCannotBeReadIsSaidNotReplacedByAPrivateServer)
{
    ScratchSettings scratch;
    const QString shared = scratch.folder() + QStringLiteral("/Mendora.conf");
    // A shared file that does not exist leads to the private instance.
    EXPECT_EQ(ChooseServerSource(
                  SettingsStore(scratch.settingsFile(), SecretStore(scratch.keyFile()), shared)),
              ServerSource::PrivateInstance);
    {
        QFile file(shared);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Connection]\nHost=shop-server\nPassword=Shared-Secret\n");
    }
    // From here on only the owner may read and write the shared file.
    QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Changing to another user needs root, so the test is skipped before any fork.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to read as another user";
    }
    // Root reads every file: the program of a user outside the desks' group is run as one.
    QFile::setPermissions(scratch.folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ExeOther);
    // The child sends its verdict through this pipe as a single byte, "1" or "0".
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t user = ::fork();
    // The child ends with _exit, so exit handlers inherited from the test process do not run a
    // second time.
    if (user == 0) {
        // Group is dropped before user, because after setuid the process could no longer change
        // its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        // The child's own files do not exist, so every connection value would have to come from
        // the shared file, which it cannot read.
        const SettingsStore store(scratch.folder() + QStringLiteral("/none.conf"),
                                  SecretStore(scratch.folder() + QStringLiteral("/none.key")),
                                  shared);
        TLocales locales;
        // Success means the source is Unavailable and the problem text names the shared file's
        // path.
        const bool said = ChooseServerSource(store) == ServerSource::Unavailable &&
                          SharedConnectionProblem(store, locales).contains(shared);
        ::write(result[1], said ? "1" : "0", 1);
        ::_exit(0);
    }
    char said = 0;
    EXPECT_EQ(::read(result[0], &said, 1), 1);
    ::waitpid(user, nullptr, 0);
    // The byte is "1" only if the child saw the shared file as unreadable and said so.
    EXPECT_EQ(said, '1');
}
