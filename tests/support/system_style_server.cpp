/*
 * Builds a private MariaDB server in a temporary folder, laid out like a packaged one. It writes
 * an option file and a service unit that names it, then initialises the data folder with
 * mariadb-install-db. It then starts mariadbd and waits until the administrator can connect
 * through the socket. The first failure is kept in m_problem and construction stops there, so ok()
 * must be checked before use. restart stops the process and starts it again with whatever option
 * files exist at that time.
 */
#include "support/system_style_server.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <unistd.h>

namespace mendora::test {

namespace {

// Creates the parent folders first. Returns false when the file cannot be opened or written.
// Opening write-only replaces any earlier content.
bool writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

SystemStyleServer::SystemStyleServer()
{
    const QString server = findServerProgram(QStringLiteral("mariadbd"));
    const QString installer = findServerProgram(QStringLiteral("mariadb-install-db"));
    // Chosen before the option file is written, since the file names it.
    m_port = findFreeLoopbackPort();
    const QString root = m_root.path();
    const QString optionFile = path(QStringLiteral("etc/my.cnf"));
    // %1 is the temporary root, so data, socket, pid file, log and temporary files all stay inside
    // it; %2 is the port. Flush mode 2 writes the log at each commit but flushes it to disk about
    // once a second.
    QString options = QStringLiteral("[mysqld]\n"
                                     "datadir = %1/data\n"
                                     "socket = %1/s.sock\n"
                                     "port = %2\n"
                                     "bind-address = 127.0.0.1\n"
                                     "pid-file = %1/server.pid\n"
                                     "log-error = %1/error.log\n"
                                     "tmpdir = %1/tmp\n"
                                     "skip-name-resolve\n"
                                     "character-set-server = utf8mb4\n"
                                     "collation-server = utf8mb4_uca1400_as_ci\n"
                                     "innodb-flush-log-at-trx-commit = 2\n")
                          .arg(root)
                          .arg(m_port);
    // mariadbd refuses to run as root unless the option file names root as its user.
    if (::geteuid() == 0)
        options += QStringLiteral("user = root\n");
    // Comes last, so option files placed later in etc/conf.d are read after these lines and their
    // settings win.
    options += QStringLiteral("!includedir %1/etc/conf.d\n").arg(root);
    QDir().mkpath(optionFolder());
    // The service unit's ExecStart gives the server program and `--defaults-file` with the option
    // file path. If either program is missing or either file cannot be written, the server is not
    // created.
    if (server.isEmpty() || installer.isEmpty() || !writeText(optionFile, options) ||
        !writeText(path(QStringLiteral("service/mariadb.service")),
                   QStringLiteral("[Service]\nExecStart=%1 --defaults-file=\"%2\"\n")
                       .arg(server, optionFile))) {
        m_problem = QStringLiteral("no server program, or the folder cannot be written");
        return;
    }
    // A temporary folder of its own: a server starting elsewhere removes the temporary
    // files it finds in its own, which would break this one's making.
    QDir().mkpath(path(QStringLiteral("tmp")));
    // `--no-defaults` keeps the installer from reading the system's option files. Root is left to
    // socket authentication, and no test database is made.
    QStringList arguments = {QStringLiteral("--no-defaults"),
                             QStringLiteral("--datadir=") + dataFolder(),
                             QStringLiteral("--tmpdir=") + path(QStringLiteral("tmp")),
                             QStringLiteral("--auth-root-authentication-method=socket"),
                             QStringLiteral("--skip-test-db")};
    if (::geteuid() == 0)
        arguments << QStringLiteral("--user=root");
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(installer, arguments);
    // Merged channels make readAll return stdout and stderr together as the problem text. Failure
    // covers not finishing within 120 seconds or a non-zero exit.
    if (!install.waitForFinished(120000) || install.exitCode() != 0) {
        m_problem = QString::fromLocal8Bit(install.readAll());
        return;
    }
    // Empty when the server came up and accepted the administrator.
    m_problem = start();
}

SystemStyleServer::~SystemStyleServer()
{
    stop();
}

ServerLocations SystemStyleServer::locations() const
{
    ServerLocations where;
    where.serviceUnits = {path(QStringLiteral("service/mariadb.service"))};
    where.optionFiles = {path(QStringLiteral("etc/my.cnf"))};
    return where;
}

// Logs in as the current system user through this server's socket, with no database selected.
ConnectionParams SystemStyleServer::administrator() const
{
    ConnectionParams admin;
    admin.socket = path(QStringLiteral("s.sock"));
    admin.user = CurrentSystemUser();
    admin.database.clear();
    return admin;
}

// Output goes to the null device; errors are read later from error.log. Up to 600 connection
// attempts are made 50 ms apart, so the sleeps alone total about 30 seconds. The first successful
// connection returns an empty string.
QString SystemStyleServer::start()
{
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(findServerProgram(QStringLiteral("mariadbd")),
                   {QStringLiteral("--defaults-file=") + path(QStringLiteral("etc/my.cnf"))});
    for (int attempt = 0; attempt < 600; ++attempt) {
        // The process has exited, for example on a bad option, so waiting longer is pointless.
        if (m_server.state() == QProcess::NotRunning)
            break;
        try {
            Connection probe;
            probe.open(administrator());
            return {};
        } catch (const DatabaseError&) {
            QThread::msleep(50);
        }
    }
    QFile log(path(QStringLiteral("error.log")));
    log.open(QIODevice::ReadOnly);
    // Only the last 800 bytes of the log are kept. A log that cannot be opened gives just the
    // prefix.
    return QStringLiteral("the server did not start: ") +
           QString::fromLocal8Bit(log.readAll().right(800));
}

// Does nothing when no process runs. Otherwise it sends a termination request and allows 60
// seconds for shutdown, then kills the process and waits up to 5 seconds more.
void SystemStyleServer::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(60000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QString SystemStyleServer::restart()
{
    stop();
    return start();
}

} // namespace mendora::test
