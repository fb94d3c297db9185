#pragma once

#include <QString>

namespace mendora {

// Where and as whom to connect. An empty socket means TCP to host:port.
struct ConnectionParams
{
    QString host = QStringLiteral("localhost");
    quint16 port = 3306;
    QString database = QStringLiteral("servicecenter");
    QString user;
    QString password;
    QString socket;
    // The certificate authority that signed the server's certificate (a PEM file). With one,
    // the connection is encrypted and the server's certificate and name are verified, or the
    // connection fails; without one, TCP connections are encrypted whenever the server offers it.
    QString tlsCaFile;
    // The local address the connection leaves from (empty: the system chooses).
    QString bindAddress;
};

} // namespace mendora
