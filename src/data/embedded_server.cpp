/*
 * Runs a private MariaDB server for one system user inside a base folder. start first marks and
 * claims that folder, then takes a lock file inside it. A process that misses the lock shares the
 * running server. The lock holder creates the data folder on the first start and then either
 * adopts a server still answering on the socket or launches mariadbd. It waits until an admin
 * login over the unix socket works and provisions the program's database and account. The account
 * password is kept in protected form in a file inside the folder. stop ends the launched or
 * adopted server and releases the lock.
 */
#include "data/embedded_server.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/initial_database.h"
#include "data/program_account.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/program_messages.h"
#include "settings/settings_store.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace mendora {

namespace {

// The same name also appears as a literal in the schema query in provision, so the two change
// together.
const char kDatabaseName[] = "servicecenter";
const char kAccountName[] = "mendora";
const char kAccountFile[] = "account.secret";
// Written into a server folder when it is made: only such a folder is ever changed.
const char kMarkerFile[] = ".mendora-server";

// Looks the message up in the current locale and fills its single placeholder with the value.
QString translated(QStringView message, const QString& value)
{
    return FormatMessage(Locales().TranslateMessage(message), {value});
}

// A folder of this user only: made 0700 when missing; one that is someone else's, a link or
// open to others is refused.
bool isPrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // EEXIST is accepted so that an existing folder goes through the same checks below; any other
    // mkdir failure, such as a missing parent, refuses the folder.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status
    {
    };
    // lstat examines the path itself, so a symbolic link is not followed and fails S_ISDIR; any
    // group or other permission bit also refuses the folder.
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString runAndCollect(QProcess& process)
{
    // Standard error comes before standard output; the joined text ends up in the message of a
    // DatabaseError.
    return QString::fromLocal8Bit(process.readAllStandardError() + process.readAllStandardOutput())
        .trimmed();
}

} // namespace

QString CurrentSystemUser()
{
    // With no password entry for the effective uid, the name falls back to "root".
    if (const passwd* entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QStringLiteral("root");
}

QString GeneratePassword()
{
    // 56 characters; sizeof counts the terminating NUL, hence the minus one, so bounded gives an
    // index from 0 to 55.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 32; ++i)
        password +=
            QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
    return password;
}

quint16 findFreeLoopbackPort()
{
    // Binding to port 0 makes the kernel choose a free port, which getsockname then reads back.
    // The socket is closed before the port is returned, and any failure gives 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    quint16 port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

QString findServerProgram(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    // The sbin folders are searched as well because the user's PATH may lack them.
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                   QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin")});
    return found;
}

EmbeddedServer::EmbeddedServer(QString baseDir, SecretStore secrets)
    : m_baseDir(std::move(baseDir)), m_secrets(std::move(secrets))
{}

EmbeddedServer::~EmbeddedServer()
{
    // For a process that only shares the server, nothing runs and no lock is held, so stop changes
    // nothing.
    stop();
}

QString EmbeddedServer::defaultBaseDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/mendora/server");
}

QString EmbeddedServer::configuredBaseDir(const SettingsStore& store)
{
    const QString chosen =
        store.readText(QStringLiteral("Settings"), QStringLiteral("ServerFolder"), QString());
    // An empty or missing setting gives the default folder.
    return chosen.isEmpty() ? defaultBaseDir() : chosen;
}

QString EmbeddedServer::dataDir() const
{
    return m_baseDir + QStringLiteral("/data");
}

QString EmbeddedServer::socketPath() const
{
    // A unix socket path is limited to about 100 bytes; a deep server folder puts the socket,
    // named after the folder, into a folder that only this user can enter.
    const QString inside = m_baseDir + QStringLiteral("/mariadb.sock");
    // Example: when the base folder path is too long, the socket gets a fixed name made from the
    // first 16 hex digits of the path's SHA-256. The same folder therefore always maps to the same
    // socket.
    if (QFile::encodeName(inside).size() < 100)
        return inside;
    const QString name =
        QStringLiteral("/mendora-%1.sock")
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(QFile::encodeName(m_baseDir), QCryptographicHash::Sha256)
                    .toHex()
                    .left(16)));
    return PrivateSocketFolder() + name;
}

QString PrivateSocketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder must itself pass the ownership and permission checks before the subfolder
    // inside it is tried.
    if (!runtime.isEmpty() && isPrivateFolder(runtime)) {
        const QString folder = runtime + QStringLiteral("/mendora");
        if (isPrivateFolder(folder))
            return folder;
    }
    // The fallback folder carries the numeric uid, so users sharing one temporary folder each get
    // their own.
    const QString folder = QDir::tempPath() + QStringLiteral("/mendora-%1").arg(::geteuid());
    if (!isPrivateFolder(folder))
        throw DatabaseError(translated(messages::ForeignServerSocket, folder));
    return folder;
}

SocketPeer PeerOfSocket(const QString& socket)
{
    const QByteArray path = QFile::encodeName(socket);
    sockaddr_un address{};
    // The path needs room for a terminating NUL; the address was zero-initialised, so the byte
    // after the copy is already NUL.
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return SocketPeer::None;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    // SOCK_CLOEXEC keeps this probe descriptor from being inherited by any process started while
    // it is open.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return SocketPeer::None;
    SocketPeer peer = SocketPeer::None;
    // A failed connect, such as a stale socket file with no server behind it, leaves None. A peer
    // whose credentials cannot be read counts as OtherUser.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ucred credentials{};
        socklen_t size = sizeof credentials;
        peer = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
                       credentials.uid == ::geteuid()
                   ? SocketPeer::ThisUser
                   : SocketPeer::OtherUser;
    }
    ::close(fd);
    return peer;
}

bool EmbeddedServer::isServerFolder(const QString& folder)
{
    return QFileInfo(QDir(folder).filePath(QLatin1String(kMarkerFile))).isFile();
}

void EmbeddedServer::prepareFolder()
{
    const QFileInfo folder(m_baseDir);
    const QString marker = QDir(m_baseDir).filePath(QLatin1String(kMarkerFile));
    // Only an unmarked folder that already exists is inspected; a marked one or a missing one goes
    // straight on.
    if (folder.exists() && !isServerFolder(m_baseDir)) {
        const bool empty =
            folder.isDir() && QDir(m_baseDir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                      QDir::Hidden | QDir::System);
        // A server folder made before folders were marked holds the program's account file.
        const bool earlierServer =
            folder.isDir() &&
            QFileInfo::exists(QDir(m_baseDir).filePath(QLatin1String(kAccountFile))) &&
            QFileInfo(dataDir() + QStringLiteral("/mysql")).isDir();
        if (!empty && !earlierServer)
            throw DatabaseError(translated(messages::NotAServerFolder, m_baseDir));
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_baseDir))
        throw DatabaseError(QStringLiteral("Cannot create the folder %1").arg(m_baseDir));
    if (!isServerFolder(m_baseDir)) {
        QFile file(marker);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write("Mendora's private database server\n") < 0 || !file.flush())
            throw DatabaseError(QStringLiteral("Cannot write %1").arg(marker));
    }
    // Owner read, write and execute only, which drops any group and other access a reused folder
    // had.
    QFile::setPermissions(m_baseDir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool EmbeddedServer::isRunning() const
{
    // A process that only shares another owner's server has neither a child nor an adopted pid, so
    // it reports false.
    return m_server.state() != QProcess::NotRunning || m_adoptedPid != 0;
}

ConnectionParams EmbeddedServer::adminParams() const
{
    // The instance's administrator is the system user who owns it (unix socket login).
    ConnectionParams admin;
    admin.socket = socketPath();
    admin.user = CurrentSystemUser();
    // No database is selected, because on a first start the program's database does not exist yet.
    admin.database.clear();
    return admin;
}

bool EmbeddedServer::serverAnswers() const
{
    // Whatever answers on the socket must be this user's own server.
    switch (PeerOfSocket(socketPath())) {
    case SocketPeer::None:
        return false;
    case SocketPeer::OtherUser:
        throw DatabaseError(translated(messages::ForeignServerSocket, socketPath()));
    case SocketPeer::ThisUser:
        break;
    }
    // A failed admin login counts as not answering yet, so the waiting loop tries again.
    try {
        Connection probe;
        probe.open(adminParams());
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

ConnectionParams EmbeddedServer::start(const QString& programVersion,
                                       const ProgressHandler& progress)
{
    // The folder must exist and be marked before the lock file is created inside it.
    prepareFolder();
    m_lock = std::make_unique<QLockFile>(m_baseDir + QStringLiteral("/instance.lock"));
    // tryLock(0) does not wait: whoever holds the lock runs the server, and everyone else shares
    // it.
    const bool owner = m_lock->tryLock(0);
    if (!owner) {
        // Another Mendora of this user runs the server: share it.
        m_lock.reset();
        // This process launched nothing, so waitUntilReady only polls; it also learns the port the
        // owner's server listens on.
        waitUntilReady();
        return accountParams();
    }
    // The presence of the server's mysql system folder decides the first start.
    const bool firstStart = !QFileInfo::exists(dataDir() + QStringLiteral("/mysql"));
    if (firstStart)
        initialiseDataDir(progress);
    if (serverAnswers()) {
        // Left running by a Mendora that did not end cleanly: take it over.
        QFile pidFile(m_baseDir + QStringLiteral("/mariadbd.pid"));
        if (pidFile.open(QIODevice::ReadOnly))
            m_adoptedPid = pidFile.readAll().trimmed().toLongLong();
    } else {
        if (progress)
            progress(server_steps::StartingServer.toString());
        launch();
    }
    // Both branches meet here, and the port is read from the running server in either case.
    waitUntilReady();
    // This runs before readAccountPassword below, so an old plain text file is rewritten in
    // protected form first.
    protectStoredPassword();
    // An empty password means a missing file or a value that no longer unprotects; provisioning
    // then replaces the account's password.
    if (firstStart || readAccountPassword().isEmpty())
        provision(programVersion, progress);
    return accountParams();
}

void EmbeddedServer::protectStoredPassword() const
{
    QFile file(m_baseDir + QLatin1Char('/') + QLatin1String(kAccountFile));
    if (file.open(QIODevice::ReadOnly) &&
        !SecretStore::isProtected(QString::fromUtf8(file.readAll()).trimmed())) {
        // The file is closed before writeAccountPassword removes and recreates it.
        file.close();
        writeAccountPassword(readAccountPassword());
    }
}

void EmbeddedServer::initialiseDataDir(const ProgressHandler& progress)
{
    if (progress)
        progress(server_steps::CreatingDatabase.toString());
    const QString installer = findServerProgram(QStringLiteral("mariadb-install-db"));
    if (installer.isEmpty())
        throw DatabaseError(QStringLiteral("mariadb-install-db is not installed"));
    // Only a data folder that this start makes is removed again when the making fails.
    const QDir data(dataDir());
    // A non-empty data folder is refused, so the removal on failure below only ever deletes what
    // this run created.
    if (data.exists() &&
        !data.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throw DatabaseError(translated(messages::NotAServerFolder, dataDir()));
    // A temporary folder of the instance's own, as the server below has: a server starting
    // elsewhere removes the temporary files it finds in /tmp, which would break this one.
    QDir().mkpath(m_baseDir + QStringLiteral("/tmp"));
    // --no-defaults keeps system option files out. Socket authentication for root is what makes
    // the owner's login in adminParams work without a password.
    QStringList arguments = {QStringLiteral("--no-defaults"),
                             QStringLiteral("--datadir=") + dataDir(),
                             QStringLiteral("--tmpdir=") + m_baseDir + QStringLiteral("/tmp"),
                             QStringLiteral("--auth-root-authentication-method=socket"),
                             QStringLiteral("--skip-test-db")};
    // When run as root, the server tools are told to run as root.
    if (geteuid() == 0)
        arguments << QStringLiteral("--user=root");
    QProcess process;
    process.start(installer, arguments);
    // Allows three minutes; a timeout or a non-zero exit removes the half-made data folder and
    // reports the tool's output.
    if (!process.waitForFinished(180000) || process.exitCode() != 0) {
        const QString output = runAndCollect(process);
        QDir(dataDir()).removeRecursively();
        throw DatabaseError(QStringLiteral("Cannot create the server data folder: %1").arg(output));
    }
}

void EmbeddedServer::launch()
{
    const QString server = findServerProgram(QStringLiteral("mariadbd"));
    if (server.isEmpty())
        throw DatabaseError(QStringLiteral("mariadbd is not installed"));
    const quint16 port = findFreeLoopbackPort();
    // The pid file is read by start to adopt a leftover server, and the error log by
    // waitUntilReady when the server dies. The TCP listener is bound to loopback only.
    QStringList arguments = {
        QStringLiteral("--no-defaults"),
        QStringLiteral("--datadir=") + dataDir(),
        QStringLiteral("--bind-address=127.0.0.1"),
        QStringLiteral("--port=%1").arg(port),
        QStringLiteral("--socket=") + socketPath(),
        QStringLiteral("--pid-file=") + m_baseDir + QStringLiteral("/mariadbd.pid"),
        QStringLiteral("--log-error=") + m_baseDir + QStringLiteral("/error.log"),
        QStringLiteral("--tmpdir=") + m_baseDir + QStringLiteral("/tmp"),
        QStringLiteral("--skip-name-resolve"),
        QStringLiteral("--character-set-server=utf8mb4"),
        QStringLiteral("--collation-server=utf8mb4_uca1400_as_ci")};
    if (geteuid() == 0)
        arguments << QStringLiteral("--user=root");
    // The server writes its own log file; what it prints before opening it is noise.
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(QProcess::nullDevice());
    // A session of its own: a signal to the desk's process group (a closed terminal, Ctrl+C, a
    // TERM to the group) must not stop the server under the exit backup; the owner stops it.
    m_server.setChildProcessModifier([] { ::setsid(); });
    m_server.start(server, arguments);
    // waitForStarted only confirms that the process was spawned; readiness is checked by
    // waitUntilReady.
    if (!m_server.waitForStarted(10000))
        throw DatabaseError(
            QStringLiteral("Cannot start %1: %2").arg(server, m_server.errorString()));
}

void EmbeddedServer::waitUntilReady()
{
    // Taken once: only a server launched by this process can be seen to exit, and its death ends
    // the wait at once.
    const bool launched = m_server.state() != QProcess::NotRunning;
    // 600 attempts 100 ms apart give the server about a minute.
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (launched && m_server.state() == QProcess::NotRunning) {
            QFile log(m_baseDir + QStringLiteral("/error.log"));
            QString tail;
            if (log.open(QIODevice::ReadOnly))
                tail = QString::fromLocal8Bit(log.readAll().right(600));
            throw DatabaseError(QStringLiteral("The database server stopped: %1").arg(tail));
        }
        if (serverAnswers()) {
            try {
                Connection probe;
                probe.open(adminParams());
                // The port is read back from the server itself, so sharing and adopting processes
                // learn it too.
                m_port = probe.queryValue("SELECT @@port").toUShort();
                return;
            } catch (const DatabaseError&) {
            }
        }
        QThread::msleep(100);
    }
    // On a timeout a launched server is stopped and the lock is released before the error is
    // thrown.
    stop();
    throw DatabaseError(QStringLiteral("The database server did not answer in time"));
}

void EmbeddedServer::provision(const QString& programVersion, const ProgressHandler& progress)
{
    if (progress)
        progress(server_steps::LoadingInitialData.toString());
    Connection connection;
    connection.open(adminParams());
    const auto exists = connection.queryRows(
        "SELECT 1 FROM information_schema.schemata WHERE schema_name = 'servicecenter'");
    // The database is created only when missing, so provisioning again after a lost key keeps the
    // existing data.
    if (exists.isEmpty())
        InitialDatabase::create(connection, QString::fromLatin1(kDatabaseName), programVersion);

    // The program's own account, for loopback only; the password is generated here and
    // kept protected in a file that only the owner of the instance can read.
    const QString password = GeneratePassword();
    ProgramAccount::create(connection, ProgramAccount::loopbackHosts(), password);
    writeAccountPassword(password);
}

ConnectionParams EmbeddedServer::accountParams() const
{
    ConnectionParams params;
    // TCP on loopback with the port learned in waitUntilReady; the password is read afresh from
    // the file on each call.
    params.host = QStringLiteral("127.0.0.1");
    params.port = m_port;
    params.database = QString::fromLatin1(kDatabaseName);
    params.user = QString::fromLatin1(kAccountName);
    params.password = readAccountPassword();
    return params;
}

QString EmbeddedServer::readAccountPassword() const
{
    QFile file(m_baseDir + QLatin1Char('/') + QLatin1String(kAccountFile));
    // A missing file gives an empty password, which makes start provision again.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A value that no longer opens (a lost key) reads as empty: the account is then set up anew.
    return m_secrets.unprotect(QString::fromUtf8(file.readAll()).trimmed()).value_or(QString());
}

void EmbeddedServer::writeAccountPassword(const QString& password) const
{
    const std::optional<QString> stored = m_secrets.protect(password);
    // The error is thrown before the file is touched, so the previous stored value stays in place.
    if (!stored)
        throw DatabaseError(QStringLiteral("Cannot protect the password: no key file %1")
                                .arg(m_secrets.keyFilePath()));
    const QString path = m_baseDir + QLatin1Char('/') + QLatin1String(kAccountFile);
    QFile file(path);
    // The old file is removed first because O_EXCL fails on any existing path, a symbolic link
    // included.
    file.remove();
    // Created with owner-only permissions before anything is written into it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // QFile takes over the descriptor and closes it itself.
    if (fd < 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(path));
    file.write(stored->toUtf8());
}

void EmbeddedServer::stop()
{
    // A child of this process gets SIGTERM and up to a minute to shut down, then SIGKILL with five
    // more seconds.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate(); // SIGTERM: the server shuts down cleanly
        if (!m_server.waitForFinished(60000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    } else if (m_adoptedPid > 0) {
        ::kill(static_cast<pid_t>(m_adoptedPid), SIGTERM);
        for (int i = 0; i < 600 && ::kill(static_cast<pid_t>(m_adoptedPid), 0) == 0; ++i)
            QThread::msleep(100);
    }
    m_adoptedPid = 0;
    // Releasing the lock lets the next start, in this process or another, become the owner.
    m_lock.reset();
}

} // namespace mendora
