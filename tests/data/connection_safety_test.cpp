// What a session lets through: one statement per call, and never a password in clear text.
#include "data/connection.h"
#include "data/database_error.h"
#include "locale/locales.h"
#include "support/test_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <mysql.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace mendora;

// A text longer or an amount larger than its column holds is refused with the column's name
// in the interface's language; nothing of the row is written, whatever the server's own mode.
TEST(ConnectionSafety, AValueTheColumnCannotHoldIsRefusedByName)
{
    Locales().SetLanguageQuiet(1058);
    test::ScratchDatabase database;
    Connection& connection = database.connection();
    EXPECT_TRUE(connection.queryValue("SELECT @@SESSION.sql_mode").contains("STRICT_TRANS_TABLES"));
    const struct
    {
        const char* column;
        QVariant value;
    } cases[] = {
        {"devicename", QString(300, u'я')},
        {"cost3", QStringLiteral("12345678901234.00")},
    };
    for (const auto& c : cases) {
        try {
            connection.execute(
                QStringLiteral("INSERT INTO maindatabase (docnum, %1) VALUES (1, :v)")
                    .arg(QLatin1String(c.column)),
                {{QStringLiteral("v"), c.value}});
            ADD_FAILURE() << c.column << ": written";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("Значення не вміщується в поле «%1»; нічого не записано")
                          .arg(QLatin1String(c.column)));
        }
    }
    EXPECT_EQ(connection.queryValue("SELECT COUNT(*) FROM maindatabase"), "0");
}

TEST(ConnectionSafety, OnlySchemaScriptsRunSeveralStatementsInOneCall)
{
    test::ScratchDatabase database;
    Connection& connection = database.connection();
    // A value slipped into a statement cannot add a statement of its own.
    EXPECT_THROW(connection.execute("SELECT 1; DROP TABLE workers"), DatabaseError);
    EXPECT_THROW(connection.queryRows("SELECT 1; DROP TABLE workers"), DatabaseError);
    EXPECT_EQ(connection.queryValue("SELECT COUNT(*) FROM information_schema.tables"
                                    " WHERE table_schema = DATABASE() AND table_name = 'workers'"),
              "1");

    connection.executeScript("CREATE TABLE script_a (id INT); CREATE TABLE script_b (id INT);");
    EXPECT_EQ(connection.queryValue("SELECT COUNT(*) FROM information_schema.tables"
                                    " WHERE table_schema = DATABASE()"
                                    " AND table_name IN ('script_a', 'script_b')"),
              "2");
    // A failing script leaves the session as strict as before.
    EXPECT_THROW(connection.executeScript("CREATE TABLE script_c (id INT); NOT SQL;"),
                 DatabaseError);
    EXPECT_THROW(connection.execute("SELECT 1; SELECT 2"), DatabaseError);
}

namespace {

// A server that asks the client for its password in clear text (the way a stranger's server
// would), and keeps every byte the client sends.
class ClearTextServer
{
public:
    ClearTextServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 1);
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~ClearTextServer()
    {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }
    // Waits for the exchange to end and returns what the client sent.
    QByteArray received()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_received;
    }

private:
    static QByteArray packet(const QByteArray& payload, char sequence)
    {
        QByteArray header(4, '\0');
        header[0] = char(payload.size() & 0xff);
        header[1] = char((payload.size() >> 8) & 0xff);
        header[2] = char((payload.size() >> 16) & 0xff);
        header[3] = sequence;
        return header + payload;
    }
    // Reads what arrives within a short while.
    QByteArray readSome(int client)
    {
        QByteArray data;
        pollfd wait{client, POLLIN, 0};
        while (::poll(&wait, 1, 1500) > 0) {
            char buffer[4096];
            const ssize_t size = ::read(client, buffer, sizeof buffer);
            if (size <= 0)
                break;
            data.append(buffer, size);
            if (data.size() >= 4)
                break;
        }
        return data;
    }
    void serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        const quint32 capabilities = 0x1 | 0x8 | 0x200 | 0x8000 | 0x80000;
        QByteArray greeting;
        greeting += char(10);
        greeting += QByteArray("5.5.5-10.11.0-stranger") + '\0';
        greeting += QByteArray("\x01\0\0\0", 4);
        greeting += QByteArray("abcdefgh") + '\0';
        greeting += char(capabilities & 0xff);
        greeting += char((capabilities >> 8) & 0xff);
        greeting += char(33);
        greeting += QByteArray("\x02\0", 2);
        greeting += char((capabilities >> 16) & 0xff);
        greeting += char((capabilities >> 24) & 0xff);
        greeting += char(21);
        greeting += QByteArray(10, '\0');
        greeting += QByteArray("ijklmnopqrst") + '\0';
        greeting += QByteArray("mysql_clear_password") + '\0';
        ::write(client, packet(greeting, 0).constData(), size_t(packet(greeting, 0).size()));
        m_received += readSome(client);
        // Whatever the client answered, it is asked again for the clear password.
        const QByteArray switchRequest =
            packet(QByteArray("\xfe", 1) + QByteArray("mysql_clear_password") + '\0', 2);
        ::write(client, switchRequest.constData(), size_t(switchRequest.size()));
        m_received += readSome(client);
        ::close(client);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    QByteArray m_received;
};

const char kSecret[] = "Stored-Secret-4711";

} // namespace

TEST(ConnectionSafety, ThePasswordNeverGoesToAServerInClearText)
{
    // The fixture itself: a client that allows every authentication hands the password over.
    {
        ClearTextServer stranger;
        MYSQL* handle = mysql_init(nullptr);
        mysql_real_connect(handle, "127.0.0.1", "desk", kSecret, nullptr, stranger.port(), nullptr,
                           0);
        mysql_close(handle);
        ASSERT_TRUE(stranger.received().contains(kSecret));
    }
    ClearTextServer stranger;
    ConnectionParams params;
    params.host = QStringLiteral("127.0.0.1");
    params.port = stranger.port();
    params.user = QStringLiteral("desk");
    params.password = QString::fromLatin1(kSecret);
    params.database.clear();
    Connection connection;
    // Refused at the server's greeting, which names that authentication, before any answer.
    try {
        connection.open(params);
        ADD_FAILURE() << "connected";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("mysql_clear_password")))
            << error.message().toStdString();
    }
    EXPECT_FALSE(stranger.received().contains(kSecret));
}
