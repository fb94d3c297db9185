/*
 * Chooses the connection a restore runs through: the private server's administrator when the
 * desk's connection leads to that server, otherwise the desk's own.
 */
#include "restore_connection.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"

#include <QFileInfo>

namespace mendora {

ConnectionParams RestoreConnection(const ConnectionParams& desk, const QString& instanceFolder)
{
    ConnectionParams administrator;
    administrator.socket = EmbeddedServer(instanceFolder).socketPath();
    administrator.user = CurrentSystemUser();
    administrator.database.clear();
    // Without a socket file there is no private server in this folder.
    if (!QFileInfo::exists(administrator.socket))
        return desk;
    try {
        Connection probe;
        probe.open(administrator);
        const quint16 port = probe.queryValue("SELECT @@port").toUShort();
        const bool loopback = desk.host == QLatin1String("127.0.0.1") ||
                              desk.host == QLatin1String("localhost") ||
                              desk.host == QLatin1String("::1");
        if (desk.socket == administrator.socket ||
            (desk.socket.isEmpty() && loopback && desk.port == port))
            return administrator;
    } catch (const DatabaseError&) {
        // Not this user's private server (or not running): the desk's own connection.
    }
    return desk;
}

} // namespace mendora
