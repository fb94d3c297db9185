/*
 * Carries out what the setup wizard asked for. Installer runs the client steps first (copying the
 * program, the company file, the locale setting, the templates and the launchers, or connecting a
 * desk to the shop's server) and then the server steps: a private instance, or a system server
 * that root may install, with the database, the program's account, TLS for the shop's network and
 * the connection settings. Any step that fails throws StepFailed carrying its localized reason.
 * RunInstallation catches that, and also DatabaseError, returns the reason, and returns an empty
 * string on success. Free functions build .desktop entries, detect the server and change one ini
 * value in place.
 */
#include "setup/installation.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "data/initial_database.h"
#include "data/program_account.h"
#include "settings/secret_store.h"
#include "settings/settings_store.h"
#include "setup/shop_network.h"
#include "setup/wizard_texts.h"

#include <algorithm>
#include <grp.h>
#include <pwd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

namespace mendora::setup {

namespace {

// placeDatabase's query spells out the same name literally, so the two must change together.
const QString kDatabase = QStringLiteral("servicecenter");
const QString kAccount = QStringLiteral("mendora");

// A failed step: its reason in the chosen language.
struct StepFailed
{
    QString reason;
};

// Joins a folder and a name with exactly one separator.
QString joined(const QString& folder, const QString& name)
{
    // cleanPath collapses duplicate separators: "/opt/" and "bin" give "/opt//bin", which becomes
    // "/opt/bin".
    return QDir::cleanPath(folder + u'/' + name);
}

class Installer
{
public:
    // Both inputs are held by reference, so an Installer must not outlive the arguments of its
    // creator.
    Installer(const InstallationInputs& inputs, const std::function<void(const QString&)>& status)
        : m_in(inputs), m_status(status)
    {}

    // Ends with an empty status, which is sent only when no step threw.
    void run()
    {
        if (m_in.client)
            installClient();
        if (m_in.server)
            installServer();
        say(QString());
    }

private:
    QString text(int entry) const { return m_in.messages.value(entry); }
    void say(const QString& status) const
    {
        if (m_status)
            m_status(status);
    }
    // Each non-null argument fills the lowest remaining %-placeholder in turn while the text still
    // contains a '%'. A null argument is skipped, while an empty but non-null one still fills a
    // placeholder. For example, "%1 → %2: %3" with three arguments gets all three filled.
    [[noreturn]] void fail(int entry, const QString& a = {}, const QString& b = {},
                           const QString& c = {}) const
    {
        QString reason = text(entry);
        for (const QString& value : {a, b, c})
            if (!value.isNull() && reason.contains(u'%'))
                reason = reason.arg(value);
        throw StepFailed{reason};
    }

    QString source(const QString& path) const { return joined(m_in.sourceFolder, path); }
    QString program(const QString& path) const { return joined(m_in.programFolder, path); }

    void makeFolder(const QString& folder) const
    {
        // mkpath also succeeds when the folder already exists; the isDir check catches a file of
        // that name.
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
            fail(message::CannotWrite, folder, QStringLiteral("not a folder that can be made"));
    }

    void copyFile(const QString& from, const QString& to) const
    {
        makeFolder(QFileInfo(to).absolutePath());
        if (QFileInfo(to).isDir())
            fail(message::CannotCopy, from, to, QStringLiteral("a folder is in the way"));
        // Removed first: a running program keeps its old file, the new one takes the name.
        QFile::remove(to);
        QFile file(from);
        // QFile::copy does not overwrite an existing target, which is why the old file is removed
        // just above.
        if (!file.copy(to))
            fail(message::CannotCopy, from, to, file.errorString());
    }

    // Copies a folder's files into another, overwriting and creating folders; `skip` names
    // subfolders (relative) that are left out.
    void copyFolder(const QString& from, const QString& to, const QStringList& skip = {}) const
    {
        makeFolder(to);
        const QDir base(from);
        // Only files are iterated, hidden ones included. Folders arise through copyFile's
        // makeFolder, so an empty folder on the medium is not copied.
        QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString relative = base.relativeFilePath(file);
            // Matches on a path prefix plus '/': "bin/Templates/a.html" is skipped for
            // "bin/Templates", but "bin/TemplatesX" is not.
            if (std::any_of(skip.begin(), skip.end(), [&](const QString& folder) {
                    return relative.startsWith(folder + u'/');
                }))
                continue;
            // The shop's company details stay when the wizard runs again over an installation.
            if (relative == QStringLiteral("bin/Mendora.ini") &&
                QFileInfo::exists(joined(to, relative)))
                continue;
            copyFile(file, joined(to, relative));
        }
    }

    void writeFile(const QString& path, const QByteArray& content,
                   QFileDevice::Permissions permissions) const
    {
        makeFolder(QFileInfo(path).absolutePath());
        // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves
        // any old file untouched.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
            !file.commit())
            fail(message::CannotWrite, path, file.errorString());
        // Permissions are set after the commit, on the renamed file.
        if (!QFile::setPermissions(path, permissions))
            fail(message::CannotWrite, path, QStringLiteral("permissions"));
    }

    void installClient()
    {
        say(text(message::CopyingProgram));
        const QString programFile = source(QStringLiteral("bin/mendora"));
        // Checking for the program itself stops a wrong or incomplete medium before anything is
        // copied.
        if (!QFileInfo(programFile).isFile())
            fail(message::MissingFromMedium, programFile);
        // Everything but the templates, which follow in the chosen language.
        copyFolder(m_in.sourceFolder, m_in.programFolder,
                   {QStringLiteral("share/mendora/Templates"), QStringLiteral("bin/Templates")});

        // The company file beside the program, from the medium's example; the shop's own
        // details stay when the wizard runs again over an installation.
        const QString companyFile = program(QStringLiteral("bin/Mendora.ini"));
        const QString example = source(QStringLiteral("share/mendora/Mendora.ini"));
        // The example is copied only when no company file exists yet. The LocaleID below is
        // written in either case; WriteIniValue creates the file if it is still missing.
        if (!QFileInfo::exists(companyFile) && QFileInfo(example).isFile())
            copyFile(example, companyFile);
        if (!WriteIniValue(companyFile, QStringLiteral("Settings"), QStringLiteral("LocaleID"),
                           m_in.localeId))
            fail(message::CannotWrite, companyFile, QStringLiteral("write error"));

        // Stores the locale's LCID, in the user's settings or in the shared file when running as
        // root.
        writeSettings([&](SettingsStore& store, bool) {
            store.writeInteger(QStringLiteral("User"), QStringLiteral("LCID"),
                               LcidOf(m_in.localeId));
        });
        // A desk connects to a shop server only when this run does not install a server and an
        // address was given.
        if (!m_in.server && !m_in.serverAddress.isEmpty())
            connectToShopServer();

        installTemplates();

        say(text(message::CreatingShortcuts));
        const QString icon = program(QStringLiteral("share/mendora/mendora.svg"));
        const QString description = text(message::ShortcutDescription);
        // The same text serves the applications menu and the desktop launcher. The icon is left
        // out when it is not installed.
        const QByteArray entry =
            DesktopEntryText(QStringLiteral("Mendora"), program(QStringLiteral("bin/mendora")),
                             program(QStringLiteral("bin")), description, m_in.descriptions,
                             QFileInfo(icon).isFile() ? icon : QString())
                .toUtf8();
        const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther;
        writeFile(joined(m_in.places.applicationsFolder, QStringLiteral("mendora.desktop")), entry,
                  readable);
        if (!m_in.places.desktopFolder.isEmpty())
            // Executable, so that the desktop trusts a launcher placed on it.
            writeFile(joined(m_in.places.desktopFolder, QStringLiteral("mendora.desktop")), entry,
                      readable | QFileDevice::ExeOwner);
        const QString templaro = program(QStringLiteral("bin/templaro"));
        // Templaro gets a menu entry, without translations, only when its program was installed
        // and is executable.
        if (QFileInfo(templaro).isExecutable())
            writeFile(joined(m_in.places.applicationsFolder, QStringLiteral("templaro.desktop")),
                      DesktopEntryText(QStringLiteral("Templaro"), templaro,
                                       program(QStringLiteral("bin")),
                                       text(message::TemplaroDescription), {}, QString())
                          .toUtf8(),
                      readable);
    }

    // The document templates of the chosen language; the step fails unless all four are there.
    void installTemplates() const
    {
        const QString templates =
            source(QStringLiteral("share/mendora/Templates/") + m_in.localeId);
        if (!QFileInfo(templates).isDir())
            fail(message::MissingFromMedium, templates);
        copyFolder(templates, program(QStringLiteral("bin/Templates")));
        for (int number = 1; number <= 4; ++number) {
            // Two-digit padding: number 3 gives document_03.html, so the names checked run from 01
            // to 04.
            const QString name = QStringLiteral("bin/Templates/document_%1.html")
                                     .arg(number, 2, 10, QLatin1Char('0'));
            if (!QFileInfo(program(name)).isFile())
                fail(message::MissingFromMedium,
                     source(QStringLiteral("share/mendora/Templates/%1/%2")
                                .arg(m_in.localeId, QFileInfo(name).fileName())));
        }
    }

    void installServer()
    {
        // Detection is given the wizard's private folder, so an existing private instance is found
        // before any system server.
        ServerInstallation found = DetectServer(whereForPrivate());
        // serverFromPackages is true only for root (see forThisUser), and only root may share a
        // server with the shop's network.
        if (m_in.sharedServer && !m_in.places.serverFromPackages)
            fail(message::SharedNeedsRoot);
        if (found.kind == ServerInstallation::System && !m_in.places.serverFromPackages) {
            // Only root administers the system's server: this user gets a private one.
            say(text(message::UsingPrivateServer).arg(m_in.serverFolder));
            placeOnPrivateInstance(m_in.serverFolder);
            return;
        }
        // When no server exists, root installs the package and detects again. Other users fall
        // through to a new private instance in serverFolder.
        if (!found.installed()) {
            say(text(message::InstallingServer));
            if (m_in.places.serverFromPackages) {
                installServerPackage();
                // Detects again with the plain system locations, without the private folder, so
                // that only a service counts as success.
                found = DetectServer(m_in.places.serverLocations);
                if (found.kind != ServerInstallation::System)
                    fail(message::CannotInstallServer,
                         QStringLiteral("no server service after the installation"));
            }
        }
        say(text(message::CopyingDataTables));
        if (found.kind == ServerInstallation::System)
            placeOnSystemServer(found);
        else
            placeOnPrivateInstance(found.installed() ? found.folder : m_in.serverFolder);
    }

    ServerLocations whereForPrivate() const
    {
        // A copy of the system locations with the wizard's private folder filled in.
        ServerLocations where = m_in.places.serverLocations;
        where.privateInstance = m_in.serverFolder;
        return where;
    }

    void runCommand(const QStringList& command, int failureEntry) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Keeps apt from stopping to ask questions during an unattended install.
        environment.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
        process.setProcessEnvironment(environment);
        // Merged channels let the reason quote error output and normal output together. Only the
        // last 600 bytes are kept.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The first element is the program, and the list must not be empty.
        process.start(command.first(), command.mid(1));
        if (!process.waitForStarted())
            fail(failureEntry, command.join(u' ') + QStringLiteral(": ") + process.errorString());
        // No timeout: package installation can take arbitrarily long.
        process.waitForFinished(-1);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            fail(failureEntry, command.join(u' ') + QStringLiteral(": ") +
                                   QString::fromLocal8Bit(process.readAll().right(600)).trimmed());
    }

    void installServerPackage() const
    {
        const QString apt = QStandardPaths::findExecutable(QStringLiteral("apt-get"));
        const QString dnf = QStandardPaths::findExecutable(QStringLiteral("dnf"));
        // apt-get is tried before dnf; with neither available the step fails.
        if (!apt.isEmpty()) {
            runCommand({apt, QStringLiteral("update"), QStringLiteral("-qq")},
                       message::CannotInstallServer);
            runCommand({apt, QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("-qq"),
                        QStringLiteral("--no-install-recommends"),
                        QStringLiteral("mariadb-server")},
                       message::CannotInstallServer);
        } else if (!dnf.isEmpty()) {
            runCommand({dnf, QStringLiteral("install"), QStringLiteral("-y"),
                        QStringLiteral("mariadb-server")},
                       message::CannotInstallServer);
        } else {
            fail(message::CannotInstallServer, QStringLiteral("no package manager (apt-get, dnf)"));
        }
        const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
        // /run/systemd/system exists only when systemd is the running service manager.
        if (systemctl.isEmpty() || !QDir(QStringLiteral("/run/systemd/system")).exists())
            fail(message::CannotStartServer, QStringLiteral("no service manager (systemd)"));
        // "enable --now" starts the server at once and again at every boot.
        runCommand({systemctl, QStringLiteral("enable"), QStringLiteral("--now"),
                    QStringLiteral("mariadb")},
                   message::CannotStartServer);
    }

    // Creates the database when it is missing (a second run keeps it) and checks it loaded.
    void placeDatabase(Connection& admin) const
    {
        // An existing database is kept as it is, so running the wizard again does not overwrite
        // the shop's data.
        const auto exists = admin.queryRows(
            "SELECT 1 FROM information_schema.schemata WHERE schema_name = 'servicecenter'");
        if (exists.isEmpty())
            InitialDatabase::create(admin, kDatabase, m_in.programVersion);
    }

    void checkAccount(const ConnectionParams& account) const
    {
        // A StepFailed thrown from inside the try passes through unchanged; only DatabaseError is
        // turned into CannotCreateDatabase.
        try {
            Connection connection;
            connection.open(account);
            // Logging in as the account and finding at least one row in administration shows that
            // the database was created and the account can read it.
            if (connection.queryRows("SELECT 1 FROM administration").isEmpty())
                fail(message::CannotCreateDatabase,
                     QStringLiteral("the table administration is empty"));
        } catch (const DatabaseError& error) {
            fail(message::CannotCreateDatabase, error.message());
        }
    }

    // Unlike checkAccount, this only tests that the account can log in and reports the result
    // instead of failing.
    static bool logsIn(const ConnectionParams& account)
    {
        try {
            Connection connection;
            connection.open(account);
            return true;
        } catch (const DatabaseError&) {
            return false;
        }
    }

    // The server is started only to create the instance and verify its account, and it is stopped
    // before the folder is recorded. Settings are written only when both succeeded.
    void placeOnPrivateInstance(const QString& folder)
    {
        SettingsStore store(m_in.places.settingsFile, SecretStore(m_in.places.secretKeyFile));
        ConnectionParams account;
        {
            EmbeddedServer server(folder, SecretStore(m_in.places.secretKeyFile));
            try {
                // start returns the account that the private instance made for the program.
                account = server.start(m_in.programVersion);
            } catch (const DatabaseError& error) {
                fail(message::CannotStartServer, error.message());
            }
            checkAccount(account);
            server.stop();
        }
        // The program starts this instance when no other server is configured.
        store.writeText(QStringLiteral("Settings"), QStringLiteral("ServerFolder"), folder);
        if (!store.sync())
            fail(message::CannotWrite, store.filePath(), store.lastWriteProblem().toString());
    }

    void openAdministrator(const ServerInstallation& found, Connection& connection) const
    {
        // Connects through the socket as the operating-system user running the wizard, with no
        // password and no database selected.
        ConnectionParams admin;
        admin.socket = found.socket;
        admin.user = CurrentSystemUser();
        admin.database.clear();
        // A server that was just restarted takes a moment to answer.
        for (int attempt = 0;; ++attempt) {
            try {
                connection.open(admin);
                return;
            } catch (const DatabaseError& error) {
                // A shared server was restarted just before this by serveTheNetwork, so it gets
                // 300 retries 100 ms apart (about 30 s). Otherwise the first failure ends the
                // step.
                if (attempt >= (m_in.sharedServer ? 300 : 0))
                    fail(message::ServerNotReachable, error.message());
                QThread::msleep(100);
            }
        }
    }

    // The settings that hold the program's connection: for every user of the computer when
    // installing as root, the user's own otherwise.
    bool sharedSettings() const { return !m_in.places.sharedSettingsFile.isEmpty(); }

    SettingsStore readableSettings() const
    {
        // Reads through both files, the user's own and the shared one, so values written as root
        // are found as well.
        return SettingsStore(m_in.places.settingsFile, SecretStore(m_in.places.secretKeyFile),
                             m_in.places.sharedSettingsFile);
    }

    // Writes values into the settings of the program: the user's own, or as root the shared
    // file, which only root and the desks' group may read (it holds the account's password).
    void writeSettings(const std::function<void(SettingsStore&, bool shared)>& fill) const
    {
        // Without a shared file, everything goes to the user's own settings, where secrets are
        // protected with the user's key.
        if (!sharedSettings()) {
            SettingsStore store(m_in.places.settingsFile, SecretStore(m_in.places.secretKeyFile));
            fill(store, false);
            if (!store.sync())
                fail(message::CannotWrite, store.filePath(), store.lastWriteProblem().toString());
            return;
        }
        const QString path = m_in.places.sharedSettingsFile;
        makeFolder(QFileInfo(path).absolutePath());
        const group* desks = nullptr;
        if (!m_in.places.sharedSettingsGroup.isEmpty()) {
            const QByteArray name = m_in.places.sharedSettingsGroup.toLocal8Bit();
            // The group is created when missing and looked up again, so desks stays null only if
            // creating it did not take effect.
            if (!::getgrnam(name.constData()))
                runCommand({QStringLiteral("groupadd"), QStringLiteral("--system"),
                            m_in.places.sharedSettingsGroup},
                           message::CannotWrite);
            desks = ::getgrnam(name.constData());
            // The user who ran the wizard through sudo works at this desk too.
            const QString invoker = qEnvironmentVariable("SUDO_USER");
            // Adding the sudo user to the group lets them read the shared file at their own desk.
            if (desks && !invoker.isEmpty() && invoker != QStringLiteral("root") &&
                ::getpwnam(invoker.toLocal8Bit().constData()))
                runCommand({QStringLiteral("usermod"), QStringLiteral("-aG"),
                            m_in.places.sharedSettingsGroup, invoker},
                           message::CannotWrite);
        }
        // Never readable by others, not even while it is written.
        const mode_t previous = ::umask(027);
        // The store lives in this block so it is closed while the 027 mask still applies: group
        // write and every permission for others are removed from any file it creates.
        bool written = false;
        QString problem;
        {
            SettingsStore store(path, SecretStore(m_in.places.secretKeyFile));
            fill(store, true);
            written = store.sync();
            problem = store.lastWriteProblem().toString();
        }
        ::umask(previous);
        if (!written)
            fail(message::CannotWrite, path, problem);
        // The file is handed to the desks' group (this is skipped when there is no group) and then
        // set to owner read-write, group read, which makes it 0640.
        if ((desks &&
             ::chown(QFile::encodeName(path).constData(), ::geteuid(), desks->gr_gid) != 0) ||
            !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup))
            fail(message::CannotWrite, path, QStringLiteral("permissions"));
    }

    void writeConnection(const ConnectionParams& account, const QString& caFile) const
    {
        // Writes all connection fields into the Connection section, in the user's own file or in
        // the shared one.
        writeSettings([&](SettingsStore& store, bool shared) {
            const QString section = QStringLiteral("Connection");
            store.writeText(section, QStringLiteral("Host"), account.host);
            store.writeText(section, QStringLiteral("Port"), QString::number(account.port));
            store.writeText(section, QStringLiteral("Database"), account.database);
            store.writeText(section, QStringLiteral("User"), account.user);
            store.writeText(section, QStringLiteral("TlsCaFile"), caFile);
            // With an empty password, nothing is written for the password.
            if (account.password.isEmpty())
                return;
            // Every user opens the shared file with their own key: it cannot hold a value
            // protected with root's. The file itself is closed to others.
            if (shared)
                store.writeText(section, QStringLiteral("Password"), account.password);
            else if (!store.writeSecret(section, QStringLiteral("Password"), account.password))
                fail(message::CannotWrite, store.secrets().keyFilePath(), QStringLiteral("no key"));
        });
    }

    // The program's account of a system server, made once: an existing one is kept when it
    // logs in with the stored password, and given a new password only when that is asked.
    // Returns the account's password.
    QString ensureAccount(Connection& admin, const QList<ProgramAccount::Host>& hosts,
                          const ConnectionParams& local) const
    {
        bool exists = false;
        // The account counts as existing if it is present under any loopback host pattern.
        for (const ProgramAccount::Host& host : ProgramAccount::loopbackHosts())
            exists = exists || ProgramAccount::exists(admin, host.pattern);
        // A missing account, or an explicit reset, gets a freshly generated password and is
        // created for every host pattern.
        if (!exists || m_in.resetServerAccount) {
            const QString password = GeneratePassword();
            ProgramAccount::create(admin, hosts, password);
            return password;
        }
        const SettingsStore stored = readableSettings();
        ConnectionParams account = local;
        // The stored password is used only when the stored settings name the program's account.
        if (stored.readText(QStringLiteral("Connection"), QStringLiteral("User"), QString()) ==
            ProgramAccount::Name)
            account.password =
                stored.readSecret(QStringLiteral("Connection"), QStringLiteral("Password"), {});
        if (account.password.isEmpty() || !logsIn(account))
            fail(message::AccountPasswordUnknown, ProgramAccount::Name);
        // Only host patterns the account still lacks are added, for example the shop's network on
        // a later shared run, and they use the password already known.
        QList<ProgramAccount::Host> missing;
        for (const ProgramAccount::Host& host : hosts)
            if (!ProgramAccount::exists(admin, host.pattern))
                missing << host;
        ProgramAccount::create(admin, missing, account.password);
        return account.password;
    }

    // Makes the server listen on the shop's network with TLS required; returns the authority
    // of its certificate.
    QString serveTheNetwork(const ServerInstallation& found, const QString& address)
    {
        // These places are filled in only for root (see forThisUser), so without them sharing
        // cannot proceed.
        if (m_in.places.certificateFolder.isEmpty() || found.optionFolder.isEmpty() ||
            !m_in.places.restartServer)
            fail(message::SharedNeedsRoot);
        say(text(message::MakingCertificate));
        const ServerCertificates files{m_in.places.certificateFolder};
        const QString failure = MakeServerCertificates(files, address, found.serverGroup);
        if (!failure.isEmpty())
            fail(message::CannotWrite, files.folder, failure);
        // The options file goes into the last folder the service's configuration includes. It can
        // be read by everyone, the server included.
        writeFile(joined(found.optionFolder, QStringLiteral("90-mendora.cnf")),
                  NetworkServerOptions(address, files).toUtf8(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther);
        // The server must restart for the new listening and TLS options to take effect. A
        // non-empty result is the error text.
        const QString restarted = m_in.places.restartServer();
        if (!restarted.isEmpty())
            fail(message::CannotStartServer, restarted);
        return files.caFile();
    }

    void placeOnSystemServer(const ServerInstallation& found)
    {
        QString address;
        // The loopback hosts are always granted. A shared server also gets the desks' network
        // pattern.
        QList<ProgramAccount::Host> hosts = ProgramAccount::loopbackHosts();
        if (m_in.sharedServer) {
            // Without an address from the wizard, the machine's own address is used, and the
            // desks' network is proposed from that address.
            address = m_in.serverAddress.isEmpty() ? MachineAddress() : m_in.serverAddress;
            const QString network =
                m_in.deskNetwork.isEmpty() ? ProposedDeskNetwork(address) : m_in.deskNetwork;
            if (address.isEmpty() || !ProgramAccount::isValidHostPattern(network))
                fail(message::BadDeskNetwork, network.isEmpty() ? address : network);
            hosts << ProgramAccount::Host{network, true};
        }
        QString caFile;
        // This runs before openAdministrator because it restarts the server, which is what the
        // retry loop there waits out.
        if (m_in.sharedServer)
            caFile = serveTheNetwork(found, address);
        Connection admin;
        openAdministrator(found, admin);
        ConnectionParams account;
        // The program reaches the server by TCP on the loopback address, with the port read from
        // the server itself below.
        account.host = QStringLiteral("127.0.0.1");
        account.user = ProgramAccount::Name;
        account.database = kDatabase;
        account.tlsCaFile = caFile;
        // Database errors from these steps are reported as CannotCreateDatabase, while StepFailed
        // thrown by ensureAccount passes through.
        try {
            placeDatabase(admin);
            account.port = admin.queryValue("SELECT @@port").toUShort();
            account.password = ensureAccount(admin, hosts, account);
        } catch (const DatabaseError& error) {
            fail(message::CannotCreateDatabase, error.message());
        }
        checkAccount(account);
        writeConnection(account, caFile);
        if (m_in.sharedServer)
            tellTheDesks(address, account.port, caFile);
    }

    // The desks find the server announced on the network, and their installation finds the
    // authority of its certificate on the medium.
    void tellTheDesks(const QString& address, quint16 port, const QString& caFile) const
    {
        const QString announcements = m_in.places.announcementFolder;
        // The service file is written only where the announcement folder already exists.
        if (!announcements.isEmpty() && QFileInfo(announcements).isDir())
            writeFile(joined(announcements, QStringLiteral("mendora.service")),
                      AnnouncementText(port).toUtf8(),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther);
        if (!m_in.sourceFolder.isEmpty()) {
            // The authority goes beside the source folder, the place where connectToShopServer on
            // a desk looks for it by default.
            const QString onMedium = joined(QFileInfo(m_in.sourceFolder).absolutePath(),
                                            QStringLiteral("mendora-ca.pem"));
            QFile::remove(onMedium);
            QFile::copy(caFile, onMedium); // a medium that cannot be written is not a failure
        }
        say(text(message::DesksConnect)
                .arg(port == 3306 ? address : address + u':' + QString::number(port),
                     sharedSettings() ? m_in.places.sharedSettingsFile : m_in.places.settingsFile));
    }

    // A desk of the shop: the connection to the shop's server, verified with its authority.
    void connectToShopServer()
    {
        ConnectionParams account;
        // A malformed address fails here, before anything is copied.
        if (!SplitServerAddress(m_in.serverAddress, account.host, account.port))
            fail(message::BadDeskNetwork, m_in.serverAddress);
        QString authority = m_in.serverCaFile;
        // Without an explicit file, the authority is taken from beside the medium's source folder.
        if (authority.isEmpty())
            authority = joined(QFileInfo(m_in.sourceFolder).absolutePath(),
                               QStringLiteral("mendora-ca.pem"));
        if (!QFileInfo(authority).isFile())
            fail(message::MissingFromMedium, authority);
        const QString settingsFolder =
            QFileInfo(sharedSettings() ? m_in.places.sharedSettingsFile : m_in.places.settingsFile)
                .absolutePath();
        const QString caFile = joined(settingsFolder, QStringLiteral("server-ca.pem"));
        // The copy is skipped when the authority already sits at its destination beside the
        // settings, since removing the target there would delete the source.
        if (QFileInfo(authority).absoluteFilePath() != QFileInfo(caFile).absoluteFilePath())
            copyFile(authority, caFile);
        // A certificate authority is public data, so the copy may be readable by everyone.
        QFile::setPermissions(caFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
        account.user = ProgramAccount::Name;
        account.database = kDatabase;
        account.password = m_in.serverPassword;
        account.tlsCaFile = caFile;
        // Without a password, the connection is written without being verified.
        if (!account.password.isEmpty())
            checkAccount(account);
        writeConnection(account, caFile);
    }

    const InstallationInputs& m_in;
    const std::function<void(const QString&)>& m_status;
};

// A value of a .desktop file: backslashes and line breaks escaped.
QString desktopValue(QString value)
{
    // Backslashes are escaped first, so the backslashes added for line breaks and tabs are not
    // doubled again: "a<newline>b" becomes "a\nb".
    return value.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\t', QStringLiteral("\\t"));
}

// One argument of the Exec key, quoted when it holds a reserved character.
QString execArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (QChar c : argument)
        quote = quote || reserved.contains(c);
    QString escaped = argument;
    // '%' starts an Exec field code, so it is always doubled: "100%" gives "100%%".
    escaped.replace(u'%', QStringLiteral("%%"));
    if (!quote)
        return escaped;
    QString inner;
    for (QChar c : escaped) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            inner += u'\\';
        inner += c;
    }
    return u'"' + inner + u'"';
}

} // namespace

ServerInstallation DetectServer(const ServerLocations& where)
{
    ServerInstallation found;
    // A folder counts as a private instance when the server recognises it or it holds a data/mysql
    // folder. This check comes before any system service.
    if (!where.privateInstance.isEmpty() &&
        (EmbeddedServer::isServerFolder(where.privateInstance) ||
         QFileInfo(QDir(where.privateInstance).filePath(QStringLiteral("data/mysql"))).isDir())) {
        found.kind = ServerInstallation::Private;
        found.folder = QDir::cleanPath(where.privateInstance);
        return found;
    }
    if (!MySQLServiceExists(where))
        return found;
    // mariadbd is preferred, with mysqld as the fallback. A service without a server program
    // counts as nothing installed.
    QString serverProgram = findServerProgram(QStringLiteral("mariadbd"));
    if (serverProgram.isEmpty())
        serverProgram = findServerProgram(QStringLiteral("mysqld"));
    if (serverProgram.isEmpty())
        return found;
    found.kind = ServerInstallation::System;
    // The parent of the folder holding the program: /usr/sbin/mariadbd gives /usr.
    found.folder = QFileInfo(QFileInfo(serverProgram).absolutePath()).absolutePath();
    const QStringList optionFiles = ServiceOptionFiles(where);
    found.socket = ServerOption(optionFiles, QStringLiteral("socket"));
    // Without a socket option, the usual Debian path is assumed.
    if (found.socket.isEmpty())
        found.socket = QStringLiteral("/run/mysqld/mysqld.sock");
    const QStringList folders = IncludedOptionFolders(optionFiles);
    // The last included folder receives the program's option file.
    if (!folders.isEmpty())
        found.optionFolder = folders.last();
    const QString user = ServerOption(optionFiles, QStringLiteral("user"));
    found.serverGroup = user.isEmpty() ? QStringLiteral("mysql") : user;
    return found;
}

InstallationPlaces InstallationPlaces::forThisUser()
{
    InstallationPlaces places;
    places.settingsFile = SettingsStore::defaultFilePath();
    places.secretKeyFile = SecretStore::defaultKeyFilePath();
    // Root is judged by the effective user id, so a run through sudo counts as root.
    places.serverFromPackages = geteuid() == 0;
    places.serverLocations = ServerLocations::system(QString());
    if (places.serverFromPackages) {
        places.sharedSettingsFile = SettingsStore::defaultSharedFilePath();
        places.sharedSettingsGroup = QStringLiteral("mendora");
        places.certificateFolder = QStringLiteral("/etc/mendora/tls");
        places.announcementFolder = QStringLiteral("/etc/avahi/services");
        // Returns an empty string on success. Otherwise it returns the command's output, including
        // when it does not finish within three minutes.
        places.restartServer = [] {
            const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
            if (systemctl.isEmpty() || !QDir(QStringLiteral("/run/systemd/system")).exists())
                return QStringLiteral("no service manager (systemd)");
            QProcess process;
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(systemctl, {QStringLiteral("restart"), QStringLiteral("mariadb")});
            if (!process.waitForFinished(180000) || process.exitCode() != 0)
                return QString::fromLocal8Bit(process.readAll()).trimmed();
            return QString();
        };
        places.applicationsFolder = QStringLiteral("/usr/share/applications");
    } else {
        // A normal user's launchers go to their own menu and desktop folders.
        places.applicationsFolder =
            QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        places.desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    }
    return places;
}

QString RunInstallation(const InstallationInputs& inputs,
                        const std::function<void(const QString&)>& status)
{
    try {
        // The temporary Installer lives only for this call, so its references to the arguments
        // stay valid.
        Installer(inputs, status).run();
        return {};
    } catch (const StepFailed& failed) {
        return failed.reason;
    } catch (const DatabaseError& error) {
        // A database error that no step turned into its own failure is reported as
        // CannotCreateDatabase.
        return inputs.messages.value(message::CannotCreateDatabase).arg(error.message());
    }
}

QString DesktopEntryText(const QString& name, const QString& program, const QString& folder,
                         const QString& description, const QMap<QString, QString>& translations,
                         const QString& icon)
{
    QStringList lines = {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                         QStringLiteral("Version=1.0"),
                         QStringLiteral("Name=") + desktopValue(name),
                         QStringLiteral("Comment=") + desktopValue(description)};
    // QMap iterates in key order, so the translated comments come out sorted by language key.
    // Empty keys or texts are skipped.
    for (auto it = translations.begin(); it != translations.end(); ++it)
        if (!it.key().isEmpty() && !it.value().isEmpty())
            lines << QStringLiteral("Comment[%1]=").arg(it.key()) + desktopValue(it.value());
    // The argument is quoted for Exec first, and the result is then escaped as a value, which
    // doubles its backslashes.
    lines << QStringLiteral("Exec=") + desktopValue(execArgument(program))
          << QStringLiteral("Path=") + desktopValue(folder);
    if (!icon.isEmpty())
        lines << QStringLiteral("Icon=") + desktopValue(icon);
    lines << QStringLiteral("Terminal=false") << QStringLiteral("Categories=Office;Database;");
    return lines.join(u'\n') + u'\n';
}

bool WriteIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value)
{
    // A missing file starts from no lines. An existing file that cannot be opened makes the
    // function return false without writing.
    QStringList lines;
    {
        QFile file(path);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return false;
            lines = QString::fromUtf8(file.readAll()).split(u'\n');
            // The trailing newline would leave an empty last element; removing it keeps repeated
            // writes from adding blank lines.
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
        }
    }
    const QString entry = key + u'=' + value;
    qsizetype sectionAt = -1;
    qsizetype insertAt = -1;
    // Finds the first header matching `section` and stops at the next header. A key in the section
    // is replaced; otherwise insertAt follows the last non-empty line. For example, with
    // "[Settings]","A=1","","[Other]", the new entry lands at index 2, after A=1 and before the
    // blank line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            if (sectionAt >= 0)
                break;
            if (line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
                sectionAt = insertAt = i + 1;
            continue;
        }
        if (sectionAt < 0)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = entry;
            // -2 marks the key as replaced, so nothing is inserted below.
            insertAt = -2;
            break;
        }
        if (!line.isEmpty())
            insertAt = i + 1;
    }
    // A missing section is appended at the end, together with the entry.
    if (sectionAt < 0)
        lines << u'[' + section + u']' << entry;
    else if (insertAt >= 0)
        lines.insert(insertAt, entry);
    // The file is rewritten through QSaveFile, so a failed write leaves the old file intact.
    QSaveFile file(path);
    const QByteArray content = (lines.join(u'\n') + u'\n').toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.commit();
}

} // namespace mendora::setup
