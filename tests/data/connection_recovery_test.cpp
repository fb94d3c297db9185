#include "data/data_module.h"
#include "data/database_error.h"
#include "data/transaction.h"
#include "locale/program_messages.h"
#include "support/fault_proxy.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <unistd.h>

using namespace mendora;
using namespace mendora::test;

namespace {

// A desk's data module reaching the test server over TCP through a proxy that breaks the
// line on demand, with an account of its own (the server's administrator logs in through
// its socket only).
class ConnectionRecoveryTest : public ::testing::Test
{
protected:
    ConnectionRecoveryTest() : proxy(serverParams().port)
    {
        ReconnectWaitAfterCutCommit = 2000;
        account = QStringLiteral("desk%1").arg(getpid());
        db.connection().execute(QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'127.0.0.1' "
                                               "IDENTIFIED BY 'secret'")
                                    .arg(account));
        db.connection().execute(
            QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'127.0.0.1'").arg(db.name(), account));
        db.connection().execute("CREATE TABLE notes (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,"
                                " text VARCHAR(40) NULL)");
        db.connection().execute("INSERT INTO notes (text) VALUES ('перша')");
        ConnectionParams params = db.params();
        params.socket.clear();
        params.host = QStringLiteral("127.0.0.1");
        params.port = proxy.port();
        params.user = account;
        params.password = QStringLiteral("secret");
        dm.Connect(params);
        notes = dm.makeTable(QStringLiteral("Notes"), QStringLiteral("notes"));
        notes->open();
    }
    ~ConnectionRecoveryTest() override
    {
        dm.connection().close();
        db.connection().execute(
            QStringLiteral("DROP USER IF EXISTS '%1'@'127.0.0.1'").arg(account));
    }

    int count(const char* where)
    {
        return db.connection()
            .queryValue(QByteArray("SELECT COUNT(*) FROM notes WHERE ") + where)
            .toInt();
    }

    ScratchDatabase db;
    FaultProxy proxy;
    QString account;
    TDM dm;
    Dataset* notes = nullptr;
};

} // namespace

// A commit whose answer the line lost is looked up after reconnecting: done when the
// server committed it, "not done" when it never reached the server. Never a guess, never
// done twice.
TEST_F(ConnectionRecoveryTest, ACommitCutOffIsReportedAsItEnded)
{
    const struct
    {
        FaultProxy::AtCommit fault;
        bool committed;
    } cases[] = {{FaultProxy::AtCommit::DropAfterServer, true},
                 {FaultProxy::AtCommit::DropBeforeServer, false}};
    int n = 0;
    int rows = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.committed ? "committed" : "not committed");
        const QString text = QStringLiteral("запис %1").arg(++n);
        proxy.setAtCommit(c.fault);
        const auto write = [&] {
            RunTransaction(dm.connection(), [&] {
                dm.connection().execute(QStringLiteral("INSERT INTO notes (text) VALUES (:text)"),
                                        {{QStringLiteral("text"), text}});
            });
        };
        if (c.committed) {
            EXPECT_NO_THROW(write());
        } else {
            try {
                write();
                ADD_FAILURE() << "told done";
            } catch (const DatabaseError& error) {
                EXPECT_EQ(error.message(), messages::ConnectionLostNotDone.toString());
                EXPECT_FALSE(dynamic_cast<const CommitOutcomeUnknown*>(&error));
            }
        }
        EXPECT_EQ(count(("text = '" + text.toUtf8() + "'").constData()), c.committed ? 1 : 0);
        rows += c.committed ? 1 : 0;
        // The desk goes on on its new session.
        EXPECT_FALSE(dm.connection().isLost());
        EXPECT_EQ(dm.connection().queryValue("SELECT COUNT(*) FROM notes").toInt(), rows);
    }
}

// A session the server dropped is replaced at the next command: reads fail with the
// connection's own error meanwhile, and an edit typed before keeps its place and is saved.
TEST_F(ConnectionRecoveryTest, ALostSessionIsReplacedAtTheNextCommandKeepingThePendingEdit)
{
    QSignalSpy reconnected(&dm, &TDM::reconnected);
    notes->setValue(QStringLiteral("text"), QStringLiteral("змінена"));
    proxy.breakLines(false);
    try {
        dm.connection().query("SELECT * FROM notes");
        ADD_FAILURE() << "a read on a broken line succeeded";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.isConnectionLost()) << error.message().toStdString();
    }
    EXPECT_TRUE(dm.connection().isLost());
    ASSERT_TRUE(notes->isEditing());

    dm.EnsureConnected();
    EXPECT_EQ(reconnected.count(), 1);
    EXPECT_TRUE(
        reconnected.first().first().toString().startsWith(messages::Reconnected.toString()));
    EXPECT_FALSE(notes->isEditing());
    EXPECT_EQ(count("text = 'змінена'"), 1);
    // A connection that is fine is left alone.
    dm.EnsureConnected();
    EXPECT_EQ(reconnected.count(), 1);
}

// With the server gone for good, closing (log-out, disconnect, quit) is never blocked: the
// datasets close, the user is told the edit was lost, and a later login reconnects.
TEST_F(ConnectionRecoveryTest, AServerThatStaysAwayNeverKeepsTheDeskFromClosing)
{
    notes->setValue(QStringLiteral("text"), QStringLiteral("незбережена"));
    proxy.breakLines(true);
    try {
        dm.Disconnect();
        ADD_FAILURE() << "the lost edit was not told";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.message(), messages::EditsLost.toString());
    }
    EXPECT_FALSE(notes->isOpen());
    EXPECT_FALSE(dm.connection().isOpen());
    EXPECT_EQ(count("text = 'незбережена'"), 0);

    // The edit is kept instead when the server answers again in time.
    proxy.acceptAgain();
    dm.connection().reconnect();
    notes->open();
    notes->setValue(QStringLiteral("text"), QStringLiteral("збережена"));
    proxy.breakLines(false);
    EXPECT_NO_THROW(dm.CloseAll());
    EXPECT_EQ(count("text = 'збережена'"), 1);
}
