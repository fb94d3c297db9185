/*
 * Makes and checks the program's account through an administrator's connection. create checks
 * every host pattern before any statement runs, so a bad pattern leaves the server as it was. It
 * then recreates the account host by host and grants it the shop's database and the restore
 * databases.
 */
#include "data/program_account.h"

#include "data/connection.h"
#include "data/database_error.h"

#include <QRegularExpression>

namespace mendora::ProgramAccount {

QList<Host> loopbackHosts()
{
    return {{QStringLiteral("localhost"), false}, {QStringLiteral("127.0.0.1"), false}};
}

bool isValidHostPattern(const QString& pattern)
{
    // Letters, digits and % _ . : / - only, from 1 to 255 characters; a blank or a quote is
    // refused.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9%_.:/-]{1,255}$"));
    return valid.match(pattern).hasMatch();
}

bool exists(Connection& admin, const QString& host)
{
    return !admin
                .queryRows(QStringLiteral("SELECT 1 FROM mysql.user WHERE User = :user"
                                          " AND Host = :host"),
                           {{QStringLiteral("user"), Name}, {QStringLiteral("host"), host}})
                .isEmpty();
}

void create(Connection& admin, const QList<Host>& hosts, const QString& password)
{
    for (const Host& host : hosts)
        if (!isValidHostPattern(host.pattern))
            throw DatabaseError(QStringLiteral("Not a host or network: %1").arg(host.pattern));
    for (const Host& host : hosts) {
        const SqlParams account = {{QStringLiteral("user"), Name},
                                   {QStringLiteral("host"), host.pattern},
                                   {QStringLiteral("password"), password}};
        // Each host is its own account; the TLS clause is joined in only for hosts that ask for
        // it.
        admin.execute(QStringLiteral("CREATE OR REPLACE USER :user@:host IDENTIFIED BY :password") +
                          (host.requireTls ? QStringLiteral(" REQUIRE SSL") : QString()),
                      account);
        // In the restore grant after this one, \_ keeps each underscore literal, since _ and % are
        // wildcards in a grant's database name.
        admin.execute(QStringLiteral("GRANT ALL PRIVILEGES ON `") + Database +
                          QStringLiteral("`.* TO :user@:host"),
                      account);
        // A restore from the program's window loads into a temporary database of this prefix
        // and then moves its tables into the shop's database.
        admin.execute(
            QStringLiteral("GRANT ALL PRIVILEGES ON `mendora\\_restore\\_%`.* TO :user@:host"),
            account);
    }
}

} // namespace mendora::ProgramAccount
