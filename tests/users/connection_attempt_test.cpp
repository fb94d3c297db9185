/*
 * Tests TConnectionAttempt, which opens a database connection away from the interface thread and
 * reports through signals. The signals carry status codes, the opened connection, a failure text
 * and a final finished. A Record attached before start collects them, and waitFor keeps the event
 * loop running until the expected signal has arrived. The tests cover a successful open, refusals
 * before anything starts, a server that never answers and failure texts that keep the password
 * out. Smaller tests check how a network error number is turned into words, how the client library
 * is detected and the status texts.
 */
#include "data/connection.h"
#include "locale/locales.h"
#include "support/desk_account.h"
#include "support/test_server.h"
#include "users/client_library.h"
#include "users/connection_attempt.h"
#include "users/connection_status.h"

#include <functional>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

using namespace mendora;

namespace {

// Runs the event loop until the condition holds; the deadline only keeps a broken build
// from hanging the run.
bool waitFor(const std::function<bool()>& condition)
{
    // The 50 ms limit bounds each wait, so the deadline is rechecked regularly even when no events
    // arrive.
    QDeadlineTimer deadline(60000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return condition();
}

// What an attempt reported, in order.
struct Record
{
    // The connections must be made before start, otherwise a status emitted at once could be
    // missed.
    explicit Record(TConnectionAttempt& attempt)
    {
        QObject::connect(&attempt, &TConnectionAttempt::statusChanged,
                         [this](int code, const QString& argument) {
                             statuses << QStringLiteral("%1 %2").arg(code).arg(argument);
                         });
        // The thread that runs this slot is recorded so the test can check that the connection is
        // handed to the thread that started the attempt.
        QObject::connect(&attempt, &TConnectionAttempt::opened,
                         [this](std::shared_ptr<Connection> c) {
                             connection = std::move(c);
                             openedOnThread = QThread::currentThread();
                         });
        QObject::connect(&attempt, &TConnectionAttempt::failed,
                         [this](const QString& message) { error = message; });
        QObject::connect(&attempt, &TConnectionAttempt::finished, [this] { ++finished; });
    }
    QStringList statuses;
    std::shared_ptr<Connection> connection;
    QThread* openedOnThread = nullptr;
    QString error;
    int finished = 0;
};

const QString password = QStringLiteral("Desk-Pass-42");

// Reports the client library as present, so the tests do not depend on the library found on the
// machine.
TClientLibrary present()
{
    return {true, QStringLiteral("libmariadb.so.3")};
}

} // namespace

TEST(ConnectionAttempt, OpensOnAWorkerAndHandsTheConnectionToTheInterfaceThread)
{
    test::ScratchDatabase db(false);
    test::DeskAccount desk(db.name(), password);
    const QString port = QString::number(test::serverParams().port);

    TConnectionAttempt attempt;
    attempt.setClientLibrary(present());
    Record record(attempt);
    ASSERT_TRUE(attempt.start({"127.0.0.1", port, desk.name(), password, db.name()}));
    EXPECT_TRUE(attempt.isRunning());
    // Exactly one finished is expected, and the attempt stops running once it has arrived.
    ASSERT_TRUE(waitFor([&] { return record.finished == 1; }));
    EXPECT_FALSE(attempt.isRunning());
    // A successful open reports only status 0, with the host as its argument.
    EXPECT_EQ(record.statuses, QStringList{"0 127.0.0.1"});
    ASSERT_TRUE(record.connection);
    EXPECT_EQ(record.openedOnThread, QThread::currentThread());
    EXPECT_EQ(record.connection->queryValue("SELECT DATABASE()"), db.name().toUtf8());
    EXPECT_TRUE(attempt.lastError().isEmpty());

    // Connected: the next start does nothing.
    attempt.setConnectedCheck([&] { return record.connection && record.connection->isOpen(); });
    EXPECT_FALSE(attempt.start({"127.0.0.1", port, desk.name(), password, db.name()}));
}

TEST(ConnectionAttempt, AFailureCarriesTheServersTextButNeverThePassword)
{
    test::ScratchDatabase db(false);
    test::DeskAccount desk(db.name(), password);
    TConnectionAttempt attempt;
    attempt.setClientLibrary(present());
    Record record(attempt);
    const QString wrong = QStringLiteral("Wrong-Pass-17");
    ASSERT_TRUE(attempt.start(
        {"127.0.0.1", QString::number(test::serverParams().port), desk.name(), wrong, db.name()}));
    ASSERT_TRUE(waitFor([&] { return record.finished == 1; }));
    EXPECT_FALSE(record.connection);
    EXPECT_TRUE(record.error.contains("Access denied")) << record.error.toStdString();
    EXPECT_FALSE(record.error.contains(wrong));
    EXPECT_EQ(attempt.lastError(), record.error);
}

TEST(ConnectionAttempt, RefusesSilentlyOrWithStatusFive)
{
    const TConnectionRequest good{"localhost", "3306", "root", "k7vq", "servicecenter"};
    // Five copies of a valid request, each with a different field emptied. Every one is refused
    // without a status or an error text.
    std::vector<TConnectionRequest> silent(5, good);
    silent[0].Host.clear();
    silent[1].Port.clear();
    silent[2].User.clear();
    silent[3].Password.clear();
    silent[4].Database.clear();
    for (const TConnectionRequest& request : silent) {
        TConnectionAttempt attempt;
        attempt.setClientLibrary(present());
        Record record(attempt);
        EXPECT_FALSE(attempt.start(request));
        EXPECT_FALSE(attempt.isRunning());
        EXPECT_TRUE(record.statuses.isEmpty());
        EXPECT_TRUE(record.error.isEmpty());
    }

    // A port that is no port number is refused with the reason.
    for (const char* port : {"33o6", "70000", "0", "-1", " "}) {
        TConnectionRequest request = good;
        request.Port = port;
        TConnectionAttempt attempt;
        attempt.setClientLibrary(present());
        Record record(attempt);
        EXPECT_FALSE(attempt.start(request));
        EXPECT_FALSE(attempt.isRunning());
        EXPECT_TRUE(record.statuses.isEmpty());
        EXPECT_EQ(
            record.error,
            QStringLiteral("Неправильний порт \"%1\": потрібне число від 1 до 65535").arg(port))
            << port;
        EXPECT_EQ(attempt.lastError(), record.error);
    }

    TConnectionAttempt attempt;
    // With the library reported missing, start fails after emitting status 5 with the library's
    // name as its argument.
    attempt.setClientLibrary({false, "libmariadb.so.3"});
    Record record(attempt);
    EXPECT_FALSE(attempt.start(good));
    EXPECT_EQ(record.statuses, QStringList{"5 libmariadb.so.3"});
    EXPECT_EQ(ConnectionStatusText(Locales(), StatusClientLibraryMissing, "libmariadb.so.3"),
              QStringLiteral("Помилка підключення: libmariadb.so.3 не знайдено"));
}

TEST(ConnectionAttempt, AnUnresponsiveServerLeavesTheInterfaceThreadFree)
{
    // A server that accepts the connection and never greets.
    QTcpServer silentServer;
    ASSERT_TRUE(silentServer.listen(QHostAddress::LocalHost));
    TConnectionAttempt attempt;
    attempt.setClientLibrary(present());
    Record record(attempt);
    const TConnectionRequest request{"127.0.0.1", QString::number(silentServer.serverPort()),
                                     "root", "k7vq", "servicecenter"};
    ASSERT_TRUE(attempt.start(request));
    // The accept below only happens because this thread keeps running its event loop.
    ASSERT_TRUE(waitFor([&] { return silentServer.hasPendingConnections(); }));
    QTcpSocket* accepted = silentServer.nextPendingConnection();
    EXPECT_TRUE(attempt.isRunning());
    // While the first attempt is still waiting on the server, a second start is refused.
    EXPECT_FALSE(attempt.start(request)) << "one attempt at a time";
    EXPECT_EQ(record.finished, 0);

    // Dropping the accepted socket ends the wait. The attempt must then finish with an error and
    // without a connection, and report no status beyond the first.
    accepted->abort();
    ASSERT_TRUE(waitFor([&] { return record.finished == 1; }));
    EXPECT_FALSE(record.connection);
    EXPECT_FALSE(record.error.isEmpty());
    EXPECT_EQ(record.statuses, QStringList{"0 127.0.0.1"});
    EXPECT_FALSE(attempt.isRunning());
}

TEST(ConnectionAttempt, AClosedPortFailsWithTheClientLibrarysText)
{
    // The probe server is closed when its scope ends, leaving a port that was just free for the
    // attempt to find closed.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    TConnectionAttempt attempt;
    Record record(attempt);
    ASSERT_TRUE(
        attempt.start({"127.0.0.1", QString::number(closedPort), "root", "k7vq", "servicecenter"}));
    ASSERT_TRUE(waitFor([&] { return record.finished == 1; }));
    EXPECT_TRUE(record.error.contains("Can't connect")) << record.error.toStdString();
    // The network's reason in words, not only its number.
    EXPECT_TRUE(record.error.endsWith("(111): Connection refused")) << record.error.toStdString();
    EXPECT_FALSE(record.error.contains("k7vq"));
}

TEST(ConnectionAttempt, TheNetworksReasonFollowsItsNumber)
{
    const struct
    {
        const char* message;
        unsigned int code;
        const char* text;
        int systemError = 0; // found by asking the network itself
    } cases[] = {
        {"Can't connect to server on '127.0.0.1' (115)", 2002,
         "Can't connect to server on '127.0.0.1' (111): Connection refused", 111},
        {"Can't connect to server on '127.0.0.1' (111)", 2002,
         "Can't connect to server on '127.0.0.1' (111): Connection refused"},
        {"Can't connect to server on 'db' (110)", 2003,
         "Can't connect to server on 'db' (110): Connection timed out"},
        {"Unknown server host 'nohost.invalid' (-2)", 2005,
         "Unknown server host 'nohost.invalid' (-2): Name or service not known"},
        // The server's own refusals carry their words already.
        {"Access denied for user 'x'@'localhost' (using password: YES)", 1045,
         "Access denied for user 'x'@'localhost' (using password: YES)"},
        {"Unknown database 'sc (1)'", 1049, "Unknown database 'sc (1)'"},
        {"Can't connect to server on 'db' (0)", 2002, "Can't connect to server on 'db' (0)"},
        {"Can't connect to server on 'db'", 2002, "Can't connect to server on 'db'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionFailureText(c.message, c.code, c.systemError),
                  QString::fromUtf8(c.text))
            << c.message;
}

TEST(ClientLibrary, FindsTheLinkedLibraryAndNamesAMissingOne)
{
    EXPECT_TRUE(ClientLibrary().Available);
    const TClientLibrary linked = CheckClientLibrary();
    EXPECT_TRUE(linked.Available);
    EXPECT_TRUE(linked.Name.startsWith("libmariadb") || linked.Name.startsWith("libmysqlclient"))
        << linked.Name.toStdString();
    // For a library that cannot be found, only the file name is reported, without its directory.
    const TClientLibrary missing = CheckClientLibrary("/nonexistent/libmysqlclient.so.21");
    EXPECT_FALSE(missing.Available);
    EXPECT_EQ(missing.Name, "libmysqlclient.so.21");
}

TEST(ConnectionStatus, Texts)
{
    ConnectionParams params;
    params.host = "db.local";
    params.database = "servicecenter";
    EXPECT_EQ(ConnectionStatusText(Locales(), StatusAttempt, "db.local"),
              QStringLiteral("Спроба з'єднання з сервером на db.local"));
    // The connected status joins the host and the database with a backslash.
    EXPECT_EQ(ConnectionStatusText(Locales(), StatusConnected, ConnectedStatusArgument(params)),
              QStringLiteral("З'єднано з db.local\\servicecenter"));
    EXPECT_EQ(ConnectionStatusText(Locales(), StatusNotConnected),
              QStringLiteral("З'єднання відсутнє"));
    EXPECT_EQ(ConnectionStatusText(Locales(), StatusOpeningProfile),
              QStringLiteral("Відкриття профілю"));
    EXPECT_EQ(ConnectionStatusText(Locales(), StatusProfileFailed),
              QStringLiteral("Помилка відкриття профілю"));
}
