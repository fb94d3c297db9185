#pragma once

#include "data/connection.h"
#include "support/test_server.h"

#include <QString>
#include <unistd.h>

namespace mendora::test {

// An account of the test server that logs in over TCP with a password, as a desk does
// (the server's own administrator is reached through the socket only). It may use one
// database and is dropped with the object.
class DeskAccount
{
public:
    DeskAccount(const QString& database, const QString& password)
        : m_name(QStringLiteral("desk%1").arg(getpid()).toUtf8())
    {
        m_admin.open(serverParams());
        m_admin.execute("CREATE OR REPLACE USER '" + m_name + "'@'127.0.0.1' IDENTIFIED BY " +
                        m_admin.quote(password.toUtf8()));
        m_admin.execute("GRANT ALL ON `" + database.toUtf8() + "`.* TO '" + m_name +
                        "'@'127.0.0.1'");
    }
    ~DeskAccount() { m_admin.execute("DROP USER IF EXISTS '" + m_name + "'@'127.0.0.1'"); }
    DeskAccount(const DeskAccount&) = delete;
    DeskAccount& operator=(const DeskAccount&) = delete;

    QString name() const { return QString::fromUtf8(m_name); }
    // Where it logs in: 127.0.0.1 and the server's TCP port.
    static QString host() { return QStringLiteral("127.0.0.1"); }
    static quint16 port() { return serverParams().port; }

private:
    QByteArray m_name;
    Connection m_admin;
};

} // namespace mendora::test
