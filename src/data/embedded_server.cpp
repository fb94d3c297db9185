#include "data/embedded_server.h"

#include "data/connection.h"
#include "data/data_messages.h"
#include "data/database_error.h"
#include "data/initial_database.h"
#include "settings/settings_store.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mendora {

namespace {

const char kDatabaseName[] = "servicecenter";
const char kAccountName[] = "mendora";
const char kAccountFile[] = "account.secret";

QString runAndCollect(QProcess& process)
{
    return QString::fromLocal8Bit(process.readAllStandardError() + process.readAllStandardOutput())
        .trimmed();
}

} // namespace

QString CurrentSystemUser()
{
    if (const passwd* entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QStringLiteral("root");
}

QString GeneratePassword()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 32; ++i)
        password +=
            QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
    return password;
}

quint16 findFreeLoopbackPort()
{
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
    return chosen.isEmpty() ? defaultBaseDir() : chosen;
}

QString EmbeddedServer::dataDir() const
{
    return m_baseDir + QStringLiteral("/data");
}

QString EmbeddedServer::socketPath() const
{
    // A unix socket path is limited to about 100 bytes; a deep data folder falls back to
    // a per-user name in the temporary folder.
    const QString inside = m_baseDir + QStringLiteral("/mariadb.sock");
    if (inside.toLocal8Bit().size() < 100)
        return inside;
    return QDir::tempPath() + QStringLiteral("/mendora-%1.sock").arg(geteuid());
}

bool EmbeddedServer::isRunning() const
{
    return m_server.state() != QProcess::NotRunning || m_adoptedPid != 0;
}

ConnectionParams EmbeddedServer::adminParams() const
{
    // The instance's administrator is the system user who owns it (unix socket login).
    ConnectionParams admin;
    admin.socket = socketPath();
    admin.user = CurrentSystemUser();
    admin.database.clear();
    return admin;
}

bool EmbeddedServer::serverAnswers() const
{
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
    if (!QDir().mkpath(m_baseDir))
        throw DatabaseError(QStringLiteral("Cannot create the folder %1").arg(m_baseDir));
    QFile::setPermissions(m_baseDir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_lock = std::make_unique<QLockFile>(m_baseDir + QStringLiteral("/instance.lock"));
    const bool owner = m_lock->tryLock(0);
    if (!owner) {
        // Another Mendora of this user runs the server: share it.
        m_lock.reset();
        waitUntilReady();
        return accountParams();
    }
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
            progress(DataText(datamessages::StartingServer));
        launch();
    }
    waitUntilReady();
    protectStoredPassword();
    if (firstStart || readAccountPassword().isEmpty())
        provision(programVersion, progress);
    return accountParams();
}

void EmbeddedServer::protectStoredPassword() const
{
    QFile file(m_baseDir + QLatin1Char('/') + QLatin1String(kAccountFile));
    if (file.open(QIODevice::ReadOnly) &&
        !SecretStore::isProtected(QString::fromUtf8(file.readAll()).trimmed())) {
        file.close();
        writeAccountPassword(readAccountPassword());
    }
}

void EmbeddedServer::initialiseDataDir(const ProgressHandler& progress)
{
    if (progress)
        progress(DataText(datamessages::CreatingDatabase));
    const QString installer = findServerProgram(QStringLiteral("mariadb-install-db"));
    if (installer.isEmpty())
        throw DatabaseError(QStringLiteral("mariadb-install-db is not installed"));
    QDir(dataDir()).removeRecursively();
    QStringList arguments = {QStringLiteral("--no-defaults"),
                             QStringLiteral("--datadir=") + dataDir(),
                             QStringLiteral("--auth-root-authentication-method=socket"),
                             QStringLiteral("--skip-test-db")};
    if (geteuid() == 0)
        arguments << QStringLiteral("--user=root");
    QProcess process;
    process.start(installer, arguments);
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
    QStringList arguments = {
        QStringLiteral("--no-defaults"),
        QStringLiteral("--datadir=") + dataDir(),
        QStringLiteral("--bind-address=127.0.0.1"),
        QStringLiteral("--port=%1").arg(port),
        QStringLiteral("--socket=") + socketPath(),
        QStringLiteral("--pid-file=") + m_baseDir + QStringLiteral("/mariadbd.pid"),
        QStringLiteral("--log-error=") + m_baseDir + QStringLiteral("/error.log"),
        QStringLiteral("--skip-name-resolve"),
        QStringLiteral("--character-set-server=utf8mb4"),
        QStringLiteral("--collation-server=utf8mb4_uca1400_as_ci")};
    if (geteuid() == 0)
        arguments << QStringLiteral("--user=root");
    // The server writes its own log file; what it prints before opening it is noise.
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(server, arguments);
    if (!m_server.waitForStarted(10000))
        throw DatabaseError(
            QStringLiteral("Cannot start %1: %2").arg(server, m_server.errorString()));
}

void EmbeddedServer::waitUntilReady()
{
    const bool launched = m_server.state() != QProcess::NotRunning;
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (launched && m_server.state() == QProcess::NotRunning) {
            QFile log(m_baseDir + QStringLiteral("/error.log"));
            QString tail;
            if (log.open(QIODevice::ReadOnly))
                tail = QString::fromLocal8Bit(log.readAll().right(600));
            throw DatabaseError(QStringLiteral("The database server stopped: %1").arg(tail));
        }
        try {
            Connection probe;
            probe.open(adminParams());
            m_port = probe.queryValue("SELECT @@port").toUShort();
            return;
        } catch (const DatabaseError&) {
            QThread::msleep(100);
        }
    }
    stop();
    throw DatabaseError(QStringLiteral("The database server did not answer in time"));
}

void EmbeddedServer::provision(const QString& programVersion, const ProgressHandler& progress)
{
    if (progress)
        progress(DataText(datamessages::LoadingInitialData));
    Connection connection;
    connection.open(adminParams());
    const auto exists = connection.queryRows(
        "SELECT 1 FROM information_schema.schemata WHERE schema_name = 'servicecenter'");
    if (exists.isEmpty())
        InitialDatabase::create(connection, QString::fromLatin1(kDatabaseName), programVersion);

    // The program's own account, for loopback only; the password is generated here and
    // kept protected in a file that only the owner of the instance can read.
    const QString password = GeneratePassword();
    for (const char* host : {"localhost", "127.0.0.1"}) {
        const QByteArray account = QByteArray("'") + kAccountName + "'@'" + host + "'";
        connection.execute(
            QString::fromLatin1("CREATE OR REPLACE USER " + account + " IDENTIFIED BY :password"),
            {{QStringLiteral("password"), password}});
        connection.execute(QByteArray("GRANT ALL PRIVILEGES ON `") + kDatabaseName + "`.* TO " +
                           account);
    }
    writeAccountPassword(password);
}

ConnectionParams EmbeddedServer::accountParams() const
{
    ConnectionParams params;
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
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A value that no longer opens (a lost key) reads as empty: the account is then set up anew.
    return m_secrets.unprotect(QString::fromUtf8(file.readAll()).trimmed()).value_or(QString());
}

void EmbeddedServer::writeAccountPassword(const QString& password) const
{
    const std::optional<QString> stored = m_secrets.protect(password);
    if (!stored)
        throw DatabaseError(QStringLiteral("Cannot protect the password: no key file %1")
                                .arg(m_secrets.keyFilePath()));
    const QString path = m_baseDir + QLatin1Char('/') + QLatin1String(kAccountFile);
    QFile file(path);
    file.remove();
    // Created with owner-only permissions before anything is written into it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        throw DatabaseError(QStringLiteral("Cannot write %1").arg(path));
    file.write(stored->toUtf8());
}

void EmbeddedServer::stop()
{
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
    m_lock.reset();
}

} // namespace mendora
