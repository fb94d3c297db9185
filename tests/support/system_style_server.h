#pragma once

#include "data/connection_params.h"
#include "settings/server_discovery.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace mendora::test {

// A MariaDB server laid out the way a package lays out the system's one, in a folder of its
// own: a service unit whose command line names the option file, the option file with the data
// folder, socket and port and an included folder of option files. It stands in for the
// package-managed server; its administrator is this system user through the socket.
class SystemStyleServer
{
public:
    // Creates and starts the server; `ok()` tells whether that worked (`problem()` why not).
    SystemStyleServer();
    ~SystemStyleServer();
    SystemStyleServer(const SystemStyleServer&) = delete;
    SystemStyleServer& operator=(const SystemStyleServer&) = delete;

    bool ok() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }

    // Where the installation and discovery find this server.
    ServerLocations locations() const;
    QString folder() const { return m_root.path(); }
    QString path(const QString& relative) const { return m_root.filePath(relative); }
    QString dataFolder() const { return path(QStringLiteral("data")); }
    QString optionFolder() const { return path(QStringLiteral("etc/conf.d")); }
    quint16 port() const { return m_port; }
    ConnectionParams administrator() const;

    // Stops and starts it again with its option files as they are now; the failure, or empty.
    QString restart();

private:
    QString start();
    void stop();

    QTemporaryDir m_root{QStringLiteral("/tmp/mendora-sys-XXXXXX")};
    QProcess m_server;
    quint16 m_port = 0;
    QString m_problem;
};

} // namespace mendora::test
