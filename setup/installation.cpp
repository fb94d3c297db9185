#include "setup/installation.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "data/initial_database.h"
#include "settings/secret_store.h"
#include "settings/settings_store.h"
#include "setup/wizard_texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <unistd.h>

namespace mendora::setup {

namespace {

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
    return QDir::cleanPath(folder + u'/' + name);
}

class Installer
{
public:
    Installer(const InstallationInputs& inputs, const std::function<void(const QString&)>& status)
        : m_in(inputs), m_status(status)
    {}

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
    [[noreturn]] void fail(int entry, const QString& a, const QString& b = {},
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
        if (!file.copy(to))
            fail(message::CannotCopy, from, to, file.errorString());
    }

    // Copies a folder's files into another, overwriting and creating folders; `skip` names a
    // subfolder (relative) that is left out.
    void copyFolder(const QString& from, const QString& to, const QString& skip = {}) const
    {
        makeFolder(to);
        const QDir base(from);
        QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString relative = base.relativeFilePath(file);
            if (!skip.isEmpty() && relative.startsWith(skip + u'/'))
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
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
            !file.commit())
            fail(message::CannotWrite, path, file.errorString());
        if (!QFile::setPermissions(path, permissions))
            fail(message::CannotWrite, path, QStringLiteral("permissions"));
    }

    void installClient()
    {
        say(text(message::CopyingProgram));
        const QString programFile = source(QStringLiteral("bin/mendora"));
        if (!QFileInfo(programFile).isFile())
            fail(message::MissingFromMedium, programFile);
        // Everything but the templates of every language, which follow for the chosen one.
        copyFolder(m_in.sourceFolder, m_in.programFolder,
                   QStringLiteral("share/mendora/Templates"));

        const QString companyFile = program(QStringLiteral("bin/Mendora.ini"));
        if (!WriteIniValue(companyFile, QStringLiteral("Settings"), QStringLiteral("LocaleID"),
                           m_in.localeId))
            fail(message::CannotWrite, companyFile, QStringLiteral("write error"));

        SettingsStore store(m_in.places.settingsFile, SecretStore(m_in.places.secretKeyFile));
        store.writeInteger(QStringLiteral("User"), QStringLiteral("LCID"), LcidOf(m_in.localeId));
        if (!store.sync())
            fail(message::CannotWrite, store.filePath(), store.lastWriteProblem().toString());

        const QString templates =
            source(QStringLiteral("share/mendora/Templates/") + m_in.localeId);
        if (QFileInfo(templates).isDir())
            copyFolder(templates, program(QStringLiteral("bin/Templates")));

        say(text(message::CreatingShortcuts));
        const QString icon = program(QStringLiteral("share/mendora/mendora.svg"));
        const QString description = text(message::ShortcutDescription);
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
        if (QFileInfo(templaro).isExecutable())
            writeFile(joined(m_in.places.applicationsFolder, QStringLiteral("templaro.desktop")),
                      DesktopEntryText(QStringLiteral("Templaro"), templaro,
                                       program(QStringLiteral("bin")),
                                       text(message::TemplaroDescription), {}, QString())
                          .toUtf8(),
                      readable);
    }

    void installServer()
    {
        ServerInstallation found = DetectServer(whereForPrivate());
        if (!found.installed()) {
            say(text(message::InstallingServer));
            if (m_in.places.serverFromPackages) {
                installServerPackage();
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
        ServerLocations where = m_in.places.serverLocations;
        where.privateInstance = m_in.serverFolder;
        return where;
    }

    void runCommand(const QStringList& command, int failureEntry) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(command.first(), command.mid(1));
        if (!process.waitForStarted())
            fail(failureEntry, command.join(u' ') + QStringLiteral(": ") + process.errorString());
        process.waitForFinished(-1);
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            fail(failureEntry, command.join(u' ') + QStringLiteral(": ") +
                                   QString::fromLocal8Bit(process.readAll().right(600)).trimmed());
    }

    void installServerPackage() const
    {
        const QString apt = QStandardPaths::findExecutable(QStringLiteral("apt-get"));
        const QString dnf = QStandardPaths::findExecutable(QStringLiteral("dnf"));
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
        if (systemctl.isEmpty() || !QDir(QStringLiteral("/run/systemd/system")).exists())
            fail(message::CannotStartServer, QStringLiteral("no service manager (systemd)"));
        runCommand({systemctl, QStringLiteral("enable"), QStringLiteral("--now"),
                    QStringLiteral("mariadb")},
                   message::CannotStartServer);
    }

    // Creates the database when it is missing (a second run keeps it) and checks it loaded.
    void placeDatabase(Connection& admin) const
    {
        const auto exists = admin.queryRows(
            "SELECT 1 FROM information_schema.schemata WHERE schema_name = 'servicecenter'");
        if (exists.isEmpty())
            InitialDatabase::create(admin, kDatabase, m_in.programVersion);
    }

    void checkAccount(const ConnectionParams& account) const
    {
        try {
            Connection connection;
            connection.open(account);
            if (connection.queryRows("SELECT 1 FROM administration").isEmpty())
                fail(message::CannotCreateDatabase,
                     QStringLiteral("the table administration is empty"));
        } catch (const DatabaseError& error) {
            fail(message::CannotCreateDatabase, error.message());
        }
    }

    void placeOnPrivateInstance(const QString& folder)
    {
        SettingsStore store(m_in.places.settingsFile, SecretStore(m_in.places.secretKeyFile));
        ConnectionParams account;
        {
            EmbeddedServer server(folder, SecretStore(m_in.places.secretKeyFile));
            try {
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

    void placeOnSystemServer(const ServerInstallation& found)
    {
        ConnectionParams admin;
        admin.socket = found.socket;
        admin.user = CurrentSystemUser();
        admin.database.clear();
        Connection connection;
        try {
            connection.open(admin);
        } catch (const DatabaseError& error) {
            fail(message::ServerNotReachable, error.message());
        }
        const QString password = GeneratePassword();
        quint16 port = 3306;
        try {
            placeDatabase(connection);
            port = connection.queryValue("SELECT @@port").toUShort();
            // The program's own account, never the server's administrator.
            for (const char* host : {"localhost", "127.0.0.1"}) {
                const QByteArray name = "'mendora'@'" + QByteArray(host) + "'";
                connection.execute(QString::fromLatin1("CREATE OR REPLACE USER " + name +
                                                       " IDENTIFIED BY :password"),
                                   {{QStringLiteral("password"), password}});
                connection.execute("GRANT ALL PRIVILEGES ON `servicecenter`.* TO " + name);
            }
        } catch (const DatabaseError& error) {
            fail(message::CannotCreateDatabase, error.message());
        }
        ConnectionParams account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = port;
        account.user = kAccount;
        account.password = password;
        account.database = kDatabase;
        checkAccount(account);

        SettingsStore store(m_in.places.settingsFile, SecretStore(m_in.places.secretKeyFile));
        const QString section = QStringLiteral("Connection");
        store.writeText(section, QStringLiteral("Host"), account.host);
        store.writeText(section, QStringLiteral("Port"), QString::number(port));
        store.writeText(section, QStringLiteral("Database"), kDatabase);
        store.writeText(section, QStringLiteral("User"), kAccount);
        if (!store.writeSecret(section, QStringLiteral("Password"), password) || !store.sync())
            fail(message::CannotWrite, store.filePath(), store.lastWriteProblem().toString());
    }

    const InstallationInputs& m_in;
    const std::function<void(const QString&)>& m_status;
};

// A value of a .desktop file: backslashes and line breaks escaped.
QString desktopValue(QString value)
{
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
    if (!where.privateInstance.isEmpty() &&
        QFileInfo(QDir(where.privateInstance).filePath(QStringLiteral("data/mysql"))).isDir()) {
        found.kind = ServerInstallation::Private;
        found.folder = QDir::cleanPath(where.privateInstance);
        return found;
    }
    if (!MySQLServiceExists(where))
        return found;
    QString serverProgram = findServerProgram(QStringLiteral("mariadbd"));
    if (serverProgram.isEmpty())
        serverProgram = findServerProgram(QStringLiteral("mysqld"));
    if (serverProgram.isEmpty())
        return found;
    found.kind = ServerInstallation::System;
    // The parent of the folder holding the program: /usr/sbin/mariadbd gives /usr.
    found.folder = QFileInfo(QFileInfo(serverProgram).absolutePath()).absolutePath();
    found.socket = ServerOption(ServiceOptionFiles(where), QStringLiteral("socket"));
    if (found.socket.isEmpty())
        found.socket = QStringLiteral("/run/mysqld/mysqld.sock");
    return found;
}

InstallationPlaces InstallationPlaces::forThisUser()
{
    InstallationPlaces places;
    places.settingsFile = SettingsStore::defaultFilePath();
    places.secretKeyFile = SecretStore::defaultKeyFilePath();
    places.serverFromPackages = geteuid() == 0;
    places.serverLocations = ServerLocations::system(QString());
    if (places.serverFromPackages) {
        places.applicationsFolder = QStringLiteral("/usr/share/applications");
    } else {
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
        Installer(inputs, status).run();
        return {};
    } catch (const StepFailed& failed) {
        return failed.reason;
    } catch (const DatabaseError& error) {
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
    for (auto it = translations.begin(); it != translations.end(); ++it)
        if (!it.key().isEmpty() && !it.value().isEmpty())
            lines << QStringLiteral("Comment[%1]=").arg(it.key()) + desktopValue(it.value());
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
    QStringList lines;
    {
        QFile file(path);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return false;
            lines = QString::fromUtf8(file.readAll()).split(u'\n');
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
        }
    }
    const QString entry = key + u'=' + value;
    qsizetype sectionAt = -1;
    qsizetype insertAt = -1;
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
            insertAt = -2;
            break;
        }
        if (!line.isEmpty())
            insertAt = i + 1;
    }
    if (sectionAt < 0)
        lines << u'[' + section + u']' << entry;
    else if (insertAt >= 0)
        lines.insert(insertAt, entry);
    QSaveFile file(path);
    const QByteArray content = (lines.join(u'\n') + u'\n').toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.commit();
}

} // namespace mendora::setup
