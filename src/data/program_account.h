#pragma once

#include <QList>
#include <QString>

namespace mendora {

class Connection;

// The program's own account on a database server, never the server's administrator: it has
// the rights of the shop's database and nothing global (no GRANT OPTION, FILE, SUPER,
// PROCESS, no other database). The private instance and the install wizard both make it here.
namespace ProgramAccount {

inline const QString Name = QStringLiteral("mendora");
inline const QString Database = QStringLiteral("servicecenter");

// One host the account is made for ('localhost', '127.0.0.1', or the shop's network such as
// '192.168.1.%'); desks on the network must come encrypted.
struct Host
{
    QString pattern;
    bool requireTls = false;
};

// The loopback hosts of a server that only this computer uses.
QList<Host> loopbackHosts();

// True for a host pattern the server takes as it is: an address, a name, or a pattern of them
// with % and _ (a network mask as 192.168.1.0/255.255.255.0 too).
bool isValidHostPattern(const QString& pattern);

// Whether the account exists for that host.
bool exists(Connection& admin, const QString& host);

// (Re)creates the account for every host with this password and grants it the rights of the
// shop's database; the hosts' earlier grants are dropped with the old account. Throws
// DatabaseError (a bad host pattern before anything changes).
void create(Connection& admin, const QList<Host>& hosts, const QString& password);

} // namespace ProgramAccount
} // namespace mendora
