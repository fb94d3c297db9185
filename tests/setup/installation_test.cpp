// The installation into a temporary prefix, with a private server of its own.
#include "data/connection.h"
#include "data/data_module.h"
#include "data/embedded_server.h"
#include "settings/secret_store.h"
#include "settings/settings_store.h"
#include "setup/installation.h"
#include "setup/setup_run.h"
#include "users/login_check.h"
#include "users/users_module.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace mendora;
using namespace mendora::setup;

namespace {

// Makes the parent folder first. The ASSERT inside this void helper returns only from write, so a
// failed open is reported but the calling test goes on.
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A file that is missing or cannot be opened reads as an empty string.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs a program and returns its exit code, with its output in `output`.
int run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    // Standard output and error are merged into one stream. A program that fails to start, runs
    // past 120 seconds or crashes gives -1 instead of an exit code.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A desk in a temporary folder: the installation medium made by `cmake --install`, and the
// places of a user who is not root (no package manager, no system server).
struct Desk
{
    // Every place of the desk lies under this folder, which is removed when the Desk is destroyed.
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/mendora-setup-XXXXXX")};
    InstallationPlaces places;

    Desk()
    {
        places.settingsFile = path("config/Mendora/Mendora.conf");
        places.secretKeyFile = path("data/mendora/settings.key");
        places.applicationsFolder = path("data/applications");
        places.desktopFolder = path("Desktop");
        // There is no package server, and the server locations name files that are never made, so
        // the installation sees neither a packaged nor a system server.
        places.serverFromPackages = false;
        places.serverLocations.serviceUnits = {path("no/mariadb.service")};
        places.serverLocations.optionFiles = {path("no/my.cnf")};
    }
    QString path(const char* relative) const { return root.filePath(QString::fromUtf8(relative)); }

    QString makeMedium()
    {
        // The medium is the build installed by cmake into medium/Source. If cmake fails, its
        // output is shown with the failure.
        const QString source = path("medium/Source");
        QString output;
        EXPECT_EQ(run(QStringLiteral(MENDORA_CMAKE),
                      {"--install", QStringLiteral(MENDORA_BUILD_DIR), "--prefix", source},
                      &output),
                  0)
            << output.toStdString();
        // Files the build does not provide are added by hand: an ini with an empty company name,
        // and one template in each of the 0x0422 and 0x0409 folders.
        write(source + "/share/mendora/Mendora.ini", "[Company Information]\nName=\n");
        write(source + "/share/mendora/Templates/0x0422/document_01.html", "<p>Квитанція</p>");
        write(source + "/share/mendora/Templates/0x0409/document_01.html", "<p>Receipt</p>");
        return source;
    }

    int install(const QString& source, const QStringList& arguments, QString* errors = nullptr)
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // "setup" takes the program-name place before the arguments. Output and errors go into
        // strings through text streams, which must be flushed before the strings are read.
        const int code = RunUnattended(ParseSetupCommandLine(QStringList{"setup"} + arguments),
                                       IniFile::load(QStringLiteral(MENDORA_SETUP_INI)), source,
                                       places, outStream, errStream);
        outStream.flush();
        errStream.flush();
        if (errors)
            *errors = err;
        // lastOutput keeps the standard output of the latest run for the tests to check.
        lastOutput = out;
        return code;
    }
    QString lastOutput;
};

// Logs in as the built-in administrator through the program's own account of the instance.
void expectLogin(const Desk& desk, const QString& serverFolder, const char* marker = nullptr,
                 bool insertMarker = false)
{
    // The server is started from the instance folder with the desk's key file, the same one the
    // installation used.
    EmbeddedServer server(serverFolder, SecretStore(desk.places.secretKeyFile));
    const ConnectionParams params = server.start(QStringLiteral("2.0.0.0"));
    EXPECT_EQ(params.user, QStringLiteral("mendora"));
    EXPECT_EQ(params.database, QStringLiteral("servicecenter"));
    {
        TDM dm;
        UsersModule users(dm);
        Connection connection;
        connection.open(params);
        dm.AdoptConnection(connection);
        // The built-in admin must be let in with an empty password.
        const TLoginCheck check = CheckLogin(dm.connection(), QStringLiteral("admin"), QString());
        EXPECT_TRUE(check.Allowed()) << int(check.Outcome);
        Connection& c = dm.connection();
        // More than ten tables in servicecenter shows that the schema was copied, not just an
        // empty database made.
        EXPECT_GT(c.queryValue("SELECT COUNT(*) FROM information_schema.tables"
                               " WHERE table_schema = 'servicecenter'")
                      .toInt(),
                  10);
        // The marker is inserted on the first install only and counted on later calls. A count of
        // 1 after a reinstall proves the data survived and was not duplicated.
        if (marker && insertMarker)
            c.execute(QStringLiteral("INSERT INTO clientscategorys (name) VALUES (:name)"),
                      {{QStringLiteral("name"), QString::fromUtf8(marker)}});
        if (marker) {
            EXPECT_EQ(c.queryValue(QStringLiteral("SELECT COUNT(*) FROM clientscategorys"
                                                  " WHERE name = :name"),
                                   {{QStringLiteral("name"), QString::fromUtf8(marker)}})
                          .toInt(),
                      1);
        }
        // The connection is closed, and the module objects are destroyed at the end of the block,
        // before the server is stopped.
        dm.Disconnect();
    }
    server.stop();
}

TEST(Installation, ClientAndServerInstallIntoATemporaryPrefixAndTheProgramLogsIn)
{
    Desk desk;
    const QString source = desk.makeMedium();
    // A space in the folder tries the quoting of the shortcut's command.
    const QString programFolder = desk.path("My Programs/mendora");
    const QString serverFolder = desk.path("server");
    // The program folder is passed with a trailing slash, while the paths checked below join the
    // folder with a single slash.
    const QStringList arguments = {"--unattended",     "--features",        "client,server",
                                   "--program-folder", programFolder + "/", "--server-folder",
                                   serverFolder,       "--language",        "0x0422"};
    QString errors;
    ASSERT_EQ(desk.install(source, arguments, &errors), 0) << errors.toStdString();
    // The progress text appears in the language chosen with 0x0422.
    EXPECT_TRUE(desk.lastOutput.contains(QStringLiteral("Копіювання таблиць даних")));

    // The program runs from its new folder.
    const QString program = programFolder + "/bin/mendora";
    QString version;
    EXPECT_EQ(run(program, {"--version"}, &version), 0);
    EXPECT_TRUE(version.startsWith(QStringLiteral("Mendora 2."))) << version.toStdString();
    EXPECT_TRUE(QFileInfo::exists(programFolder + "/share/mendora/Locale/settings.xml"));
    // The templates of the chosen language only.
    EXPECT_EQ(readText(programFolder + "/bin/Templates/document_01.html"),
              QStringLiteral("<p>Квитанція</p>"));
    // The per-language template folders themselves are not copied.
    EXPECT_FALSE(QFileInfo::exists(programFolder + "/share/mendora/Templates"));
    // The installation appends a Settings section with the chosen LocaleID to the ini from the
    // medium.
    EXPECT_EQ(readText(programFolder + "/bin/Mendora.ini"),
              QStringLiteral("[Company Information]\nName=\n[Settings]\nLocaleID=0x0422\n"));

    const SettingsStore settings(desk.places.settingsFile);
    // 0x0422 is 1058, stored as the user's LCID in decimal.
    EXPECT_EQ(settings.readInteger("User", "LCID", 0), 1058);
    // The server folder is recorded, and EmbeddedServer finds it again from the settings alone.
    EXPECT_EQ(settings.readText("Settings", "ServerFolder", {}), serverFolder);
    EXPECT_EQ(EmbeddedServer::configuredBaseDir(settings), serverFolder);

    // Shortcuts in the applications menu and on the desktop, valid, translated, with the icon.
    for (const char* shortcut : {"data/applications/mendora.desktop", "Desktop/mendora.desktop"}) {
        SCOPED_TRACE(shortcut);
        const QString file = desk.path(shortcut);
        QString complaints;
        // desktop-file-validate must both succeed and print nothing, so warnings fail the test
        // too.
        EXPECT_EQ(run(QStringLiteral("desktop-file-validate"), {file}, &complaints), 0)
            << complaints.toStdString();
        EXPECT_TRUE(complaints.trimmed().isEmpty()) << complaints.toStdString();
        const QString entry = readText(file);
        EXPECT_TRUE(
            entry.contains(QStringLiteral("\nComment=База даних ремонту мобільних телефонів\n")));
        EXPECT_TRUE(entry.contains(
            QStringLiteral("\nComment[ru]=База данных ремонта мобильных телефонов\n")));
        EXPECT_TRUE(
            entry.contains(QStringLiteral("\nComment[en]=Database for mobilephones repair\n")));
        // Exec quotes the full program path, which contains a space.
        EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"") + program + "\"\n"));
        EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=") + programFolder +
                                   "/share/mendora/mendora.svg\n"));
    }
    // The desktop copy must also be executable.
    EXPECT_TRUE(QFileInfo(desk.path("Desktop/mendora.desktop")).isExecutable());
    // The templates editor comes with the program, with its entry in the applications menu.
    EXPECT_TRUE(QFileInfo(programFolder + "/bin/templaro").isExecutable());
    QString complaints;
    EXPECT_EQ(run(QStringLiteral("desktop-file-validate"),
                  {desk.path("data/applications/templaro.desktop")}, &complaints),
              0)
        << complaints.toStdString();

    expectLogin(desk, serverFolder, "Installed-once", /*insertMarker*/ true);

    // A second run over the installation updates it and keeps the database and the shop's
    // company details.
    ASSERT_TRUE(WriteIniValue(programFolder + "/bin/Mendora.ini", "Company Information", "Name",
                              "Сервіс на Подолі"));
    ASSERT_EQ(desk.install(source, arguments, &errors), 0) << errors.toStdString();
    // No marker is inserted this time: the one from the first install must still be there, exactly
    // once.
    expectLogin(desk, serverFolder, "Installed-once");
    const QString company = readText(programFolder + "/bin/Mendora.ini");
    EXPECT_TRUE(company.contains(QStringLiteral("Name=Сервіс на Подолі"))) << company.toStdString();
    EXPECT_TRUE(company.contains(QStringLiteral("LocaleID=0x0422")));
}

TEST(Installation, AFailingStepStopsWithItsReasonAndNeverReportsSuccess)
{
    struct Case
    {
        const char* name;
        std::function<void(Desk&, QString& source)> spoil;
        const char* reasonPart;
    };
    // Each case spoils the desk or the medium in one way and names a part of a path or file that
    // the error must mention.
    const Case cases[] = {
        {"a medium without the program",
         [](Desk& desk, QString& source) {
             source = desk.path("empty/Source");
             QDir().mkpath(source);
         },
         "bin/mendora"},
        {"a plain file where the program folder goes",
         [](Desk& desk, QString& source) {
             source = desk.path("Source");
             write(source + "/bin/mendora", "#!/bin/sh\n");
             write(desk.path("programs"), "a file, not a folder");
         },
         "programs"},
        {"a settings store that cannot be written",
         [](Desk& desk, QString& source) {
             source = desk.path("Source");
             write(source + "/bin/mendora", "#!/bin/sh\n");
             QDir().mkpath(desk.places.settingsFile); // a folder in the file's place
         },
         "Mendora.conf"},
        {"a medium without the templates of the chosen language",
         [](Desk& desk, QString& source) {
             source = desk.path("Source");
             write(source + "/bin/mendora", "#!/bin/sh\n");
             // Only the 0x0422 templates are present, but the run asks for 0x0409.
             write(source + "/share/mendora/Templates/0x0422/document_01.html", "<p></p>");
         },
         "share/mendora/Templates/0x0409"},
        {"a set of templates that lacks one",
         [](Desk& desk, QString& source) {
             source = desk.path("Source");
             write(source + "/bin/mendora", "#!/bin/sh\n");
             // document_02.html is left out of an otherwise complete set.
             for (const char* name : {"document_01.html", "document_03.html", "document_04.html"})
                 write(source + "/share/mendora/Templates/0x0409/" + name, "<p></p>");
         },
         "document_02.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        QString source;
        c.spoil(desk, source);
        QString errors;
        // Every case must end with exit code 1 and the English interruption text, since the run
        // asks for 0x0409.
        EXPECT_EQ(desk.install(source,
                               {"--unattended", "--features", "client", "--program-folder",
                                desk.path("programs"), "--language", "0x0409"},
                               &errors),
                  1);
        EXPECT_TRUE(errors.contains(QStringLiteral("The wizard was interrupted")))
            << errors.toStdString();
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.reasonPart))) << errors.toStdString();
        EXPECT_FALSE(desk.lastOutput.contains(QStringLiteral("Install Wizard Completed")));
        // The steps after the failing one did not run.
        EXPECT_FALSE(QFileInfo::exists(desk.path("data/applications/mendora.desktop")));
    }
}

TEST(Installation, AServerThatCannotStartInterruptsTheInstallation)
{
    Desk desk;
    // The instance folder cannot be made: a plain file holds its name.
    write(desk.path("server"), "in the way");
    QString errors;
    // No medium is needed because only the server feature is installed. The error is expected in
    // the language of 0x0419.
    EXPECT_EQ(desk.install(QString(),
                           {"--unattended", "--features", "server", "--server-folder",
                            desk.path("server"), "--language", "0x0419"},
                           &errors),
              1);
    EXPECT_TRUE(errors.contains(QStringLiteral("Не удалось запустить сервер базы данных")))
        << errors.toStdString();
    // A server that failed to start leaves no server folder recorded in the settings.
    EXPECT_FALSE(SettingsStore(desk.places.settingsFile)
                     .readText("Settings", "ServerFolder", {})
                     .contains(QStringLiteral("server")));
}

TEST(Installation, DesktopEntriesQuoteTheirCommand)
{
    // The program path holds a space and a percent sign, and the comment holds a newline.
    const QString entry =
        DesktopEntryText(QStringLiteral("Mendora"), QStringLiteral("/opt/a b/100%/bin/mendora"),
                         QStringLiteral("/opt/a b"), QStringLiteral("Line\none"),
                         {{QStringLiteral("uk"), QStringLiteral("Опис")}}, {});
    // Inside the quoted Exec value a percent sign is doubled.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/a b/100%%/bin/mendora\"\n")))
        << entry.toStdString();
    // A newline in the comment is written as the two characters backslash and n.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nComment=Line\\none\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nComment[uk]=Опис\n")));
    // A dollar sign in Exec gets a backslash, and that backslash is doubled again as a string
    // value, so the file shows two backslashes before it.
    EXPECT_TRUE(DesktopEntryText("M", "/opt/$HOME/m", "/", "d", {}, {})
                    .contains(QStringLiteral("\nExec=\"/opt/\\\\$HOME/m\"\n")));
}

TEST(Installation, IniValuesAreSetInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Mendora.ini");
    // A blank line separates the company section from Settings.
    write(path, "[Company Information]\nName=Сервіс\n\n[Settings]\nLocaleID=0x0409\nOther=1\n");
    ASSERT_TRUE(WriteIniValue(path, "Settings", "LocaleID", "0x0422"));
    ASSERT_TRUE(WriteIniValue(path, "Notification Messages", "Ready", "Готово"));
    // An existing key is replaced in its own line, other keys and the blank line stay, and a new
    // section is appended at the end.
    EXPECT_EQ(readText(path), QStringLiteral("[Company Information]\nName=Сервіс\n\n[Settings]\n"
                                             "LocaleID=0x0422\nOther=1\n"
                                             "[Notification Messages]\nReady=Готово\n"));
    ASSERT_TRUE(WriteIniValue(path, "Company Information", "Phone", "123"));
    // A new key in an existing section goes after that section's last key, before the blank line.
    EXPECT_TRUE(readText(path).startsWith(
        QStringLiteral("[Company Information]\nName=Сервіс\nPhone=123\n\n[Settings]")));
}

} // namespace
