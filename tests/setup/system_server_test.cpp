// The installation on a computer with a system database server (a server laid out as a
// package lays it out, in a folder of the test's own).
#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "settings/settings_steps.h"
#include "settings/settings_store.h"
#include "setup/installation.h"
#include "setup/setup_run.h"
#include "support/system_style_server.h"

#include <gtest/gtest.h>
#include <mysql.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace mendora;
using namespace mendora::setup;

namespace {

// Creates the parent folders first. On a failed open, ASSERT_TRUE returns only from this helper,
// while the test is still marked failed.
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Yields an empty string for a file that cannot be opened, so a missing file compares as empty.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Reports whether the parameters open a connection. Only DatabaseError counts as a refusal; any
// other exception propagates.
bool logsIn(const ConnectionParams& params)
{
    try {
        Connection connection;
        connection.open(params);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

// A computer with a system server, installed on as root (or, with `asRoot` false, by a user);
// the medium holds a stand-in for the program.
struct ShopComputer
{
    test::SystemStyleServer server;
    // Every path of the test computer lies under this folder. QTemporaryDir fills in the XXXXXX
    // and removes the folder when the object goes.
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/mendora-shop-XXXXXX")};
    // Where the unattended run writes settings, keys, desktop entries and, as root, the shared
    // files; passed to RunUnattended by install.
    InstallationPlaces places;
    // The text the last run wrote to its output and error streams. Each install clears both first.
    QString output;
    QString errors;

    // As root, the constructor sets the shared settings file, the certificate and announcement
    // folders, and a restart hook. Without root those places stay at their defaults and
    // serverFromPackages is false.
    explicit ShopComputer(bool asRoot = true)
    {
        places.settingsFile = path("root/config/Mendora/Mendora.conf");
        places.secretKeyFile = path("root/data/mendora/settings.key");
        places.applicationsFolder = path("share/applications");
        places.serverFromPackages = asRoot;
        places.serverLocations = server.locations();
        if (asRoot) {
            places.sharedSettingsFile = path("etc/xdg/Mendora/Mendora.conf");
            places.certificateFolder = path("etc/mendora/tls");
            places.announcementFolder = path("etc/avahi/services");
            QDir().mkpath(places.announcementFolder);
            // The hook captures this and so restarts this computer's own server.
            places.restartServer = [this] { return server.restart(); };
        }
        write(path("medium/Source/bin/mendora"), "#!/bin/sh\n");
        for (const char* language : {"0x0422", "0x0409"}) {
            for (int number = 1; number <= 4; ++number)
                write(root.filePath(QStringLiteral("medium/Source/share/mendora/Templates/%1/"
                                                   "document_%2.html")
                                        .arg(QLatin1String(language))
                                        .arg(number, 2, 10, QLatin1Char('0'))),
                      "<p></p>");
        }
    }
    QString path(const char* relative) const { return root.filePath(QString::fromUtf8(relative)); }

    // Prefixes setup --unattended, parses the line, and runs it with the shipped setup.ini and the
    // medium's Source folder. The streams are flushed before returning so that output and errors
    // hold every line, and the exit code is returned.
    int install(const QStringList& arguments)
    {
        output.clear();
        errors.clear();
        QTextStream out(&output);
        QTextStream err(&errors);
        const int code =
            RunUnattended(ParseSetupCommandLine(QStringList{"setup", "--unattended"} + arguments),
                          IniFile::load(QStringLiteral(MENDORA_SETUP_INI)), path("medium/Source"),
                          places, out, err);
        out.flush();
        err.flush();
        return code;
    }

    // What the program of a desk user (neither root nor the installer) reads.
    SettingsStore deskUserSettings(const QTemporaryDir& home) const
    {
        // The user's own file and key lie in the given home. The shared settings file is passed
        // alongside, and the root test expects the connection and language to be found through it.
        return SettingsStore(home.filePath("Mendora.conf"), SecretStore(home.filePath("key")),
                             places.sharedSettingsFile);
    }
    ConnectionParams storedConnection(const SettingsStore& store) const
    {
        // Turns the stored login into connection parameters. A port text that is not a number
        // gives 0 through toUShort.
        const TLoginSettings login = ReadLoginSettings(store);
        ConnectionParams params;
        params.host = login.Host;
        params.port = login.Port.toUShort();
        params.user = login.User;
        params.password = login.Password;
        params.database = login.Database;
        params.tlsCaFile = login.TlsCaFile;
        return params;
    }
};

// Lists the grants of the mendora account at the given host, as the administrator, one grant per
// line. The host is bound as a query parameter.
QString grantsOf(const QString& host, test::SystemStyleServer& server)
{
    Connection admin;
    admin.open(server.administrator());
    QStringList lines;
    for (const auto& row : admin.queryRows(QStringLiteral("SHOW GRANTS FOR 'mendora'@:host"),
                                           {{QStringLiteral("host"), host}}))
        lines << QString::fromUtf8(row.value(0));
    return lines.join(u'\n');
}

} // namespace

// Checks that a root installation serves every user and that reruns keep the account, its password
// and the shop's own grants.
TEST(SystemServer, AnInstallationAsRootServesEveryUserAndKeepsTheProgramAccount)
{
    ShopComputer shop;
    ASSERT_TRUE(shop.server.ok()) << shop.server.problem().toStdString();
    const QStringList arguments = {"--features",       "client,server",
                                   "--program-folder", shop.path("opt/mendora"),
                                   "--language",       "0x0422"};
    ASSERT_EQ(shop.install(arguments), 0) << shop.errors.toStdString();

    // Every user's program finds the connection and the language in the shared file, which
    // holds the password and so is closed to others.
    const QFileInfo shared(shop.places.sharedSettingsFile);
    // The shared file holds the password, so it must be neither readable nor writable by others,
    // and the per-user file must not contain it.
    EXPECT_FALSE(shared.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther));
    EXPECT_FALSE(readText(shop.places.settingsFile).contains(QStringLiteral("Password")));
    QTemporaryDir deskUser;
    const SettingsStore desk = shop.deskUserSettings(deskUser);
    EXPECT_EQ(ChooseServerSource(desk), ServerSource::Stored);
    // 1058 is the decimal value of 0x0422, the language chosen on the command line.
    EXPECT_EQ(desk.readInteger("User", "LCID", 0), 1058);
    const ConnectionParams account = shop.storedConnection(desk);
    EXPECT_EQ(account.user, QStringLiteral("mendora"));
    ASSERT_TRUE(logsIn(account));

    // The shop's own grant, and the account's password, survive a second run.
    {
        // The shop adds its own database and grant between runs, and the second run must leave the
        // grant in place.
        Connection admin;
        admin.open(shop.server.administrator());
        admin.execute("CREATE DATABASE shopreports");
        admin.execute("GRANT SELECT ON shopreports.* TO 'mendora'@'localhost'");
    }
    ASSERT_EQ(shop.install(arguments), 0) << shop.errors.toStdString();
    EXPECT_EQ(shop.storedConnection(shop.deskUserSettings(deskUser)).password, account.password);
    EXPECT_TRUE(logsIn(account));
    EXPECT_TRUE(grantsOf("localhost", shop.server).contains(QStringLiteral("`shopreports`")));

    // A stored password that no longer logs in: the account is kept, the run says how to reset.
    const QString sharedText = readText(shop.places.sharedSettingsFile);
    // Replaces the stored password with one that no longer logs in. The run must fail with code 1,
    // name the reset option, and leave the server account untouched, so the old password still
    // works.
    write(shop.places.sharedSettingsFile,
          QString(sharedText).replace(account.password, QStringLiteral("forgotten")).toUtf8());
    EXPECT_EQ(shop.install(arguments), 1);
    EXPECT_TRUE(shop.errors.contains(QStringLiteral("--reset-server-account")))
        << shop.errors.toStdString();
    EXPECT_TRUE(logsIn(account));

    // With the reset option, the account gets a new password that works, and the old one stops
    // working.
    ASSERT_EQ(shop.install(arguments + QStringList{"--reset-server-account"}), 0)
        << shop.errors.toStdString();
    const ConnectionParams renewed = shop.storedConnection(shop.deskUserSettings(deskUser));
    EXPECT_NE(renewed.password, account.password);
    EXPECT_TRUE(logsIn(renewed));
    EXPECT_FALSE(logsIn(account));
}

// Checks that a database for several desks can be reached only over TLS verified against the
// medium's authority, and that the desk account's grants are narrow.
TEST(SystemServer, ADatabaseForSeveralDesksIsReachedOnlyEncryptedAndVerified)
{
    ShopComputer shop;
    ASSERT_TRUE(shop.server.ok()) << shop.server.problem().toStdString();
    // 127.0.0.2 stands in for another computer of the shop.
    ASSERT_EQ(shop.install({"--features", "server", "--several-desks", "--server-address",
                            "127.0.0.1", "--desk-network", "127.0.0.2", "--language", "0x0409"}),
              0)
        << shop.errors.toStdString();
    QTemporaryDir deskUser;
    // The stored connection must name a CA file whose content equals the authority written to the
    // medium.
    const ConnectionParams local = shop.storedConnection(shop.deskUserSettings(deskUser));
    ASSERT_FALSE(local.tlsCaFile.isEmpty());
    const QString authority = shop.path("medium/mendora-ca.pem");
    EXPECT_EQ(readText(authority), readText(local.tlsCaFile));
    // The announcement file advertises the server's actual port.
    EXPECT_TRUE(readText(shop.path("etc/avahi/services/mendora.service"))
                    .contains(QStringLiteral("<port>%1</port>").arg(shop.server.port())));

    ConnectionParams desk = local;
    desk.bindAddress = QStringLiteral("127.0.0.2");
    desk.tlsCaFile = authority;
    {
        Connection connection;
        ASSERT_NO_THROW(connection.open(desk));
        EXPECT_TRUE(connection.isEncrypted());
        EXPECT_EQ(connection.queryValue("SELECT CURRENT_USER()"), "mendora@127.0.0.2");
    }
    // Refused without TLS.
    {
        // The raw client connects with no TLS option at all, and a null return means the server
        // refused it.
        MYSQL* handle = mysql_init(nullptr);
        mysql_optionsv(handle, MYSQL_OPT_BIND, "127.0.0.2");
        const QByteArray password = desk.password.toUtf8();
        EXPECT_EQ(mysql_real_connect(handle, "127.0.0.1", "mendora", password.constData(),
                                     "servicecenter", shop.server.port(), nullptr, 0),
                  nullptr);
        mysql_close(handle);
    }
    // Refused when the server's certificate is not signed by the authority the desk trusts.
    {
        const QString other = shop.path("other-ca.pem");
        // Makes an unrelated self-signed authority valid for one day and waits up to a minute for
        // openssl to finish.
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                       "/CN=Not the shop", "-keyout", shop.path("other-ca.key"), "-out", other});
        ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
        ConnectionParams stranger = desk;
        stranger.tlsCaFile = other;
        EXPECT_FALSE(logsIn(stranger));
    }
    // The desks' account holds the shop's database and nothing else (but the temporary
    // databases a restore loads a backup into).
    const QString grants = grantsOf("127.0.0.2", shop.server);
    // Every grant line must be the USAGE line, the servicecenter database, or the restore pattern
    // whose escaped underscores are literal. No line may carry GRANT OPTION.
    for (const QString& line : grants.split(u'\n')) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("GRANT USAGE ON *.*")) ||
                    line.contains(QStringLiteral("ON `servicecenter`.*")) ||
                    line.contains(QStringLiteral("ON `mendora\\_restore\\_%`.*")))
            << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("GRANT OPTION"))) << line.toStdString();
    }
    EXPECT_TRUE(grants.contains(QStringLiteral("REQUIRE SSL"))) << grants.toStdString();

    // A desk with "Client" only names the server once and trusts the medium's authority.
    QTemporaryDir deskHome;
    InstallationPlaces deskPlaces;
    deskPlaces.settingsFile = deskHome.filePath("config/Mendora/Mendora.conf");
    deskPlaces.secretKeyFile = deskHome.filePath("data/settings.key");
    deskPlaces.applicationsFolder = deskHome.filePath("applications");
    // The swap lets the same helper install into the desk's home, and the second swap restores the
    // shop's places. The password goes through the environment, which is unset right after so that
    // later runs do not see it.
    std::swap(shop.places, deskPlaces);
    qputenv("MENDORA_DB_PASSWORD", local.password.toUtf8());
    const int code = shop.install(
        {"--features", "client", "--program-folder", deskHome.filePath("opt"), "--server-address",
         QStringLiteral("127.0.0.1:%1").arg(shop.server.port()), "--language", "0x0409"});
    qunsetenv("MENDORA_DB_PASSWORD");
    std::swap(shop.places, deskPlaces);
    ASSERT_EQ(code, 0) << shop.errors.toStdString();
    const ConnectionParams stored = shop.storedConnection(
        SettingsStore(deskPlaces.settingsFile, SecretStore(deskPlaces.secretKeyFile)));
    // The client keeps its own copy of the authority inside the desk's home.
    EXPECT_TRUE(stored.tlsCaFile.startsWith(deskHome.path()));
    Connection connection;
    ASSERT_NO_THROW(connection.open(stored));
    EXPECT_TRUE(connection.isEncrypted());
}

// Checks that a user without root gets a private server in a chosen folder.
TEST(SystemServer, AUserWithoutRootGetsAPrivateServerOfHisOwn)
{
    ShopComputer shop(/*asRoot*/ false);
    ASSERT_TRUE(shop.server.ok()) << shop.server.problem().toStdString();
    // Before the run, no server is found in the chosen folder.
    EXPECT_FALSE(FindServer(shop.places, shop.path("server")).installed);
    ASSERT_EQ(shop.install({"--features", "server", "--server-folder", shop.path("server"),
                            "--language", "0x0409"}),
              0)
        << shop.errors.toStdString();
    // The run's output names the new server folder, the folder is a server folder, and the user's
    // settings record it as ServerFolder.
    EXPECT_TRUE(shop.output.contains(shop.path("server"))) << shop.output.toStdString();
    EXPECT_TRUE(EmbeddedServer::isServerFolder(shop.path("server")));
    EXPECT_EQ(SettingsStore(shop.places.settingsFile).readText("Settings", "ServerFolder", {}),
              shop.path("server"));
}
