#pragma once

#include <QString>
#include <QStringList>

namespace mendora::setup {

// The pieces of a server that desks reach over the shop's network.

// The computer's address on its network: the first IPv4 address of an interface that is up
// and not the loopback; empty when there is none.
QString MachineAddress();

// The host pattern proposed for the desks of the address's network: 192.168.1.10 gives
// 192.168.1.%; empty for an address that is not IPv4.
QString ProposedDeskNetwork(const QString& address);

// The server's certificate files in one folder, made by the openssl command.
struct ServerCertificates
{
    QString folder;
    QString caFile() const { return folder + QStringLiteral("/ca.pem"); }
    QString caKeyFile() const { return folder + QStringLiteral("/ca-key.pem"); }
    QString certificateFile() const { return folder + QStringLiteral("/server.pem"); }
    QString keyFile() const { return folder + QStringLiteral("/server-key.pem"); }
    bool exist() const;
};

// Makes a certificate authority of the shop and a server certificate signed by it for the
// address, the computer's name and the loopback (kept when they exist already, so desks that
// trust the authority keep trusting the server). The keys are readable by their owner only
// (and the server's group when `serverGroup` names one). Returns the reason of a failure,
// empty on success.
QString MakeServerCertificates(const ServerCertificates& files, const QString& address,
                               const QString& serverGroup);

// The option file that makes the server listen on the address (and the loopback) with TLS
// required for every connection over the network.
QString NetworkServerOptions(const QString& address, const ServerCertificates& files);

// The Avahi service file that announces the server as _mysql._tcp on its port.
QString AnnouncementText(quint16 port);

// The servers announced on the network as _mysql._tcp ("address:port"), as avahi-browse
// lists them; empty when Avahi is not there.
QStringList AnnouncedServers();

// Splits "host" or "host:port" (the default port when none is given); false for text that is
// neither.
bool SplitServerAddress(const QString& text, QString& host, quint16& port);

} // namespace mendora::setup
