#include "clients/client_catalogue.h"
#include "data/money.h"
#include "orders/order_test_support.h"
#include "stock/stock_operations.h"

#include <chrono>
#include <thread>

using namespace mendora;
using namespace mendora::test;

namespace {

const QString StartQ = QStringLiteral("Почати ремонт?");
const QString CompleteQ = QStringLiteral("Завершити ремонт?");
const QString IssueQ = QStringLiteral("Видати телефон?");
const QString CreditQ = QStringLiteral("Видати телефон в борг?");
const QString ReturnQ = QStringLiteral("Повернути телефон за гарантією?");

QString changedElsewhere(const QString& state)
{
    return QStringLiteral("Замовлення вже змінено на іншому робочому місці: ") + state;
}

// A second desk on the same database: its own session, data module and connection, logged
// in as a second administrator.
struct OtherDesk
{
    explicit OtherDesk(const ConnectionParams& params)
        : desk(session), commands(desk, questions, window)
    {
        desk.dm.Connect(params);
        desk.dm.OpenAfterLogin();
        session.user().LoadFromRow({"6", "admin2", QStringLiteral("Адмін 2"), "0", "323584"});
    }
    void show(int id)
    {
        desk.orders.list()->refresh();
        EXPECT_TRUE(desk.orders.list()->locate(QStringLiteral("id"), id));
    }

    Session session;
    DeskData desk;
    ExpectedQuestions questions;
    RecordingWindow window;
    OrderCommands commands;
};

class OrderRacesTest : public OrderCommandsTest
{
protected:
    OrderRacesTest() : other(db.params())
    {
        sql("INSERT INTO workers (id, name, login, active, userrole) VALUES "
            "(6, 'Адмін 2', 'admin2', 1, 323584)");
    }
    void TearDown() override
    {
        OrderCommandsTest::TearDown();
        EXPECT_TRUE(other.questions.finished()) << "a question of the other desk was not asked";
    }
    int rows(const QString& query) { return number(query); }

    OtherDesk other;
};

} // namespace

// Both desks read the order, then both press a button. The first moves it; the second,
// acting on what it last read, is refused with the state it found and shows that state,
// and nothing is done twice.
TEST_F(OrderRacesTest, TheSecondDeskMakingAMoveOnAStaleOrderIsRefused)
{
    const struct
    {
        const char* name;
        int from;
        int firstButton;
        QString firstQuestion;
        int secondButton;
        QString secondQuestion;
        int to;
    } cases[] = {
        {"both start", 1, 2, StartQ, 2, StartQ, 2},
        {"both complete", 2, 3, CompleteQ, 3, CompleteQ, 4},
        {"both issue", 4, 5, IssueQ, 5, IssueQ, 5},
        {"both on credit", 4, 4, CreditQ, 4, CreditQ, 7},
        {"both return", 5, 6, ReturnQ, 6, ReturnQ, 1},
        // The second desk still shows the order accepted: it would send a completed
        // repair back without the question "Ремонт вже завершений".
        {"complete, then start", 1, 3, CompleteQ, 2, StartQ, 4},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addOrder(++id, c.from);
        other.show(id);
        questions.yes(c.firstQuestion);
        ASSERT_TRUE(commands.RunButton(c.firstButton));
        const QString after = snapshot();

        other.questions.yes(c.secondQuestion);
        other.questions.warning(changedElsewhere(ClientOrderStateText(c.to)));
        EXPECT_FALSE(other.commands.RunButton(c.secondButton));
        EXPECT_EQ(snapshot(), after);
        EXPECT_EQ(orderState(id), c.to);
        EXPECT_EQ(cycleState(id), c.to);
        // The refused desk shows what the first one did.
        EXPECT_EQ(other.desk.orders.list()->value(QStringLiteral("statemain")).toInt(), c.to);
    }
    // One works row for the one start, two cycles for the one return.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM mobileworks WHERE idmobilefaults = 10")),
              1);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM mobilefaults WHERE idmobilerepair = 5")),
              2);
}

// The money a command writes comes from the rows under its lock, not from the desk's view:
// a part fitted at another desk after the completion changes the repair cost and the
// amount to pay together, and the issue takes that cost as the paid amount.
TEST_F(OrderRacesTest, MoneyFollowsWhatTheServerHoldsUnderTheLock)
{
    addOrder(1, 2, 0, QStringLiteral("costaproxim = 1000"));
    sql("INSERT INTO mobileworks (idmobilefaults, idjobber, works, costworks) VALUES "
        "(10, 1, 'плата', 25)");
    questions.yes(CompleteQ);
    ASSERT_TRUE(commands.RunButton(3));
    EXPECT_EQ(orderValue(1, "cost3"), QStringLiteral("25.00"));
    // This desk keeps the card open with the cycle as it read it.
    desk.orders.cycles()->open();
    desk.orders.cycles()->last();

    sql("INSERT INTO sparepartsnames (id, name) VALUES (1, 'Екран'); INSERT INTO "
        "storespareparts (id, idsparepartname, costrepair, count) VALUES (1, 1, 150, 3)");
    Connection& otherConnection = other.desk.dm.connection();
    ASSERT_EQ(FitPart(otherConnection, 10, 1, 1, false, 1).outcome, FitOutcome::Fitted);
    EXPECT_EQ(cycleValue(1, "costrepair"), QStringLiteral("175.00"));
    EXPECT_EQ(orderValue(1, "cost3"), QStringLiteral("175.00"));

    questions.yes(IssueQ);
    ASSERT_TRUE(commands.RunButton(5));
    EXPECT_EQ(cycleValue(1, "costpayed"), QStringLiteral("175.00"));

    // Once issued (or on credit) the cycle's money is settled: no part is fitted or
    // returned, and nothing moves.
    const qint64 part = number(QStringLiteral("SELECT id FROM mobilespareparts"));
    for (const int state : {5, 7}) {
        SCOPED_TRACE(state);
        sql(QStringLiteral("UPDATE mobilefaults SET statemain = %1 WHERE id = 10").arg(state));
        const QString before =
            snapshot() + value("SELECT GROUP_CONCAT(count) FROM storespareparts");
        EXPECT_EQ(FitPart(otherConnection, 10, 1, 1, false, 1).outcome, FitOutcome::CycleClosed);
        const auto returned = ReturnPart(otherConnection, part, 1);
        ASSERT_TRUE(returned);
        EXPECT_TRUE(returned->cycleClosed);
        EXPECT_EQ(snapshot() + value("SELECT GROUP_CONCAT(count) FROM storespareparts"), before);
    }
    // Back to completed: the return takes the part's price off both amounts.
    sql("UPDATE mobilefaults SET statemain = 4 WHERE id = 10");
    ASSERT_TRUE(ReturnPart(otherConnection, part, 1));
    EXPECT_EQ(cycleValue(1, "costrepair"), QStringLiteral("25.00"));
    EXPECT_EQ(orderValue(1, "cost3"), QStringLiteral("25.00"));
}

// "Ремонтувати" and "Завершити" take the order's lock before the cycle's; a transaction of
// another program that takes them the other way round loses a deadlock to the command,
// which runs again by itself and succeeds: the user never sees the deadlock.
TEST_F(OrderRacesTest, ADeadlockIsRunAgainAndNeverShown)
{
    addOrder(1, 2);
    Connection& intruder = other.desk.dm.connection();
    intruder.execute("START TRANSACTION");
    // Heavier than the command's transaction, so that the server picks the command's as the
    // deadlock's victim.
    intruder.execute("INSERT INTO mobileworks (idmobilefaults, works) SELECT 99, 'ballast' FROM "
                     "seq_1_to_200");
    intruder.execute("SELECT id FROM mobilefaults WHERE id = 10 FOR UPDATE");
    QString intruderError;
    std::thread closing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        try {
            // The command holds the order and waits for the cycle: this now waits for the
            // order, and the server breaks the circle.
            intruder.execute("SELECT id FROM maindatabase WHERE id = 1 FOR UPDATE");
            intruder.execute("ROLLBACK");
        } catch (const DatabaseError& error) {
            intruderError = error.message();
        }
    });
    questions.yes(CompleteQ);
    const bool done = commands.RunButton(3);
    closing.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(orderState(1), 4);
    EXPECT_EQ(cycleState(1), 4);
    // There was a deadlock, and the command, not the other transaction, was its victim.
    EXPECT_TRUE(intruderError.isEmpty()) << intruderError.toStdString();
    const QString status =
        QString::fromUtf8(db.connection().queryRows("SHOW ENGINE INNODB STATUS")[0][2]);
    EXPECT_TRUE(status.contains(QStringLiteral("maindatabase WHERE id = 1 FOR UPDATE")));
}

// Saving the client of an order whose client has a card already (saved at another desk a
// moment before) is refused: the first client keeps the order, nobody is left on none.
TEST_F(OrderRacesTest, AClientIsSavedOnceForAnOrder)
{
    addOrder(1, 1);
    NewOrderClient client{QStringLiteral("Клієнт 1"), QStringLiteral("050"), 1, 1};
    EXPECT_EQ(AddOrderClient(other.desk.dm.connection(), client), 1);
    EXPECT_THROW(AddOrderClient(db.connection(), client), OrderHasCardError);
    EXPECT_EQ(orderValue(1, "cardnumber"), QStringLiteral("1"));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM clientsnames")), 1);
}
