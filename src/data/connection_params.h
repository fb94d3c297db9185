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
};

} // namespace mendora
