// The stock operations against the server: all-or-nothing, two desks at once, the journal,
// and the order's history that the card shows.

#include "data/database_error.h"
#include "data/order_states.h"
#include "data/transaction.h"
#include "stock_test_support.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace mendora;
using namespace mendora::test;

namespace {

// A second desk: its own session with the test's database.
std::unique_ptr<Connection> otherDesk(const ScratchDatabase& db)
{
    auto connection = std::make_unique<Connection>();
    connection->open(db.params());
    return connection;
}

} // namespace

// A failure after the stock count was taken (here the server refuses the fitted part) leaves
// the count, the parts, the cycle's money and the journal as they were.
TEST_F(StockTest, AFailureBetweenTheCountAndTheFittedPartLeavesBoth)
{
    addOrder(1, order::InRepair, 0, "costworks = 10");
    const qint64 line = addLine("Дисплей", "2");
    sql("CREATE TRIGGER refuse_part BEFORE INSERT ON mobilespareparts FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected'");
    const QString before = stockSnapshot();
    EXPECT_THROW(FitPart(desk.dm.connection(), 10, line, 1, false, 1), DatabaseError);
    EXPECT_EQ(stockSnapshot(), before);
    EXPECT_EQ(desk.dm.connection().transactionDepth(), 0);

    // The same for a return whose part row cannot be deleted, and for a failing journal.
    sql("DROP TRIGGER refuse_part");
    ASSERT_EQ(FitPart(desk.dm.connection(), 10, line, 1, false, 1).outcome, FitOutcome::Fitted);
    const qint64 part = number("SELECT id FROM mobilespareparts");
    sql("CREATE TRIGGER keep_part BEFORE DELETE ON mobilespareparts FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected'");
    const QString fitted = stockSnapshot();
    EXPECT_THROW(ReturnPart(desk.dm.connection(), part, 1), DatabaseError);
    EXPECT_EQ(stockSnapshot(), fitted);
    sql("DROP TRIGGER keep_part");
    sql("CREATE TRIGGER refuse_journal BEFORE INSERT ON stockmovements FOR EACH ROW "
        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected'");
    EXPECT_THROW(ReceiveStock(desk.dm.connection(), "Дисплей", Money::fromHryvnias(1), 5, 1),
                 DatabaseError);
    EXPECT_THROW(WriteOffStock(desk.dm.connection(), line, 1, 1), DatabaseError);
    EXPECT_THROW(ReturnPart(desk.dm.connection(), part, 1), DatabaseError);
    EXPECT_EQ(stockSnapshot(), fitted);
}

// Two desks fit the last unit: the first one's row lock holds the second one's update until
// the first commits, and the second then finds nothing left.
TEST_F(StockTest, TheLastUnitGoesToOneOfTwoDesks)
{
    addOrder(1, order::InRepair);
    addOrder(2, order::InRepair);
    const qint64 line = addLine("Дисплей", "1");
    auto first = otherDesk(db);
    auto second = otherDesk(db);
    std::optional<Transaction> open(std::in_place, *first);
    ASSERT_EQ(FitPart(*first, 10, line, 1, false, 1).outcome, FitOutcome::Fitted);

    std::atomic<int> secondOutcome{-1};
    std::thread secondDesk(
        [&] { secondOutcome = static_cast<int>(FitPart(*second, 20, line, 1, false, 3).outcome); });
    // Until the second desk's update runs (and so waits for the row), the first keeps its
    // transaction open.
    while (number("SELECT COUNT(*) FROM information_schema.processlist "
                  "WHERE info LIKE 'UPDATE storespareparts%'") == 0)
        std::this_thread::yield();
    open->commit();
    open.reset();
    secondDesk.join();
    EXPECT_EQ(secondOutcome, static_cast<int>(FitOutcome::NotEnough));
    EXPECT_EQ(lineCount(line), "0");
    EXPECT_EQ(value("SELECT GROUP_CONCAT(idmobilefaults) FROM mobilespareparts"), "10");
}

TEST_F(StockTest, ManyDesksFittingAtOnceNeverTakeMoreThanThereIs)
{
    constexpr int desks = 6;
    for (int order = 1; order <= desks; ++order)
        addOrder(order, order::InRepair);
    const qint64 line = addLine("Дисплей", "4", "10.00");
    std::vector<std::unique_ptr<Connection>> connections;
    for (int i = 0; i < desks; ++i)
        connections.push_back(otherDesk(db));
    std::atomic<int> fitted{0}, refused{0}, ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < desks; ++i)
        threads.emplace_back([&, i] {
            ++ready;
            while (ready < desks)
                std::this_thread::yield();
            const FitOutcome outcome =
                FitPart(*connections[i], (i + 1) * 10, line, 1, false, 1).outcome;
            (outcome == FitOutcome::Fitted ? fitted : refused)++;
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(fitted, 4);
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(lineCount(line), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM mobilespareparts"), "4");
    EXPECT_EQ(value("SELECT SUM(costspareparts) FROM mobilefaults"), "40.00");
}

// A part returned by one desk is not returned again by another that still lists it.
TEST_F(StockTest, APartIsReturnedOnce)
{
    addOrder(1, order::InRepair);
    const qint64 line = addLine("Дисплей", "2");
    const qint64 part = FitPart(desk.dm.connection(), 10, line, 2, false, 1).partId;
    auto other = otherDesk(db);
    EXPECT_TRUE(ReturnPart(*other, part, 3));
    EXPECT_FALSE(ReturnPart(desk.dm.connection(), part, 1));
    EXPECT_EQ(lineCount(line), "2");
}

// Every move leaves its journal row: when, who, the change of the count, the price, and the
// cycle and order of fits and returns; the stock window reads them back newest first.
TEST_F(StockTest, EveryMoveIsJournalled)
{
    addOrder(5, order::InRepair);
    Connection& c = desk.dm.connection();
    const StockReceipt receipt = ReceiveStock(c, "Дисплей", Money::fromKopecks(10050), 5, 1);
    EXPECT_TRUE(receipt.newName);
    EXPECT_TRUE(receipt.newLine);
    ASSERT_TRUE(AddToStockLine(c, receipt.lineId, Money::fromHryvnias(90), 1, 3));
    const FitResult fit = FitPart(c, 50, receipt.lineId, 2, false, 3);
    ASSERT_EQ(fit.outcome, FitOutcome::Fitted);
    ASSERT_TRUE(ReturnPart(c, fit.partId, 1));
    EXPECT_EQ(WriteOffStock(c, receipt.lineId, 4, 1).removed, 4);
    const WriteOffResult rest = WriteOffStock(c, receipt.lineId, 9, 1);
    EXPECT_EQ(rest.removed, 2);
    EXPECT_TRUE(rest.isEmpty());
    EXPECT_TRUE(DeleteEmptyStockLine(c, receipt.lineId, 1));
    EXPECT_EQ(journal(), (QStringList{"1 5 100.50 - - 1", "1 1 90.00 - - 3", "2 -2 90.00 50 5 3",
                                      "3 2 90.00 50 5 1", "4 -4 90.00 - - 1", "4 -2 90.00 - - 1",
                                      "5 0 90.00 - - 1"}));
    // "Where did these units go": the movements add up to what is on hand (nothing now).
    EXPECT_EQ(value("SELECT SUM(count) FROM stockmovements"), "0");

    const QList<StockMovement> movements = ReadStockMovements(c, receipt.nameId);
    ASSERT_EQ(movements.size(), 7);
    EXPECT_EQ(movements.first().kind, StockMove::LineDeleted);
    EXPECT_EQ(movements.at(4).kind, StockMove::Fit);
    EXPECT_EQ(movements.at(4).worker, "Майстер");
    EXPECT_EQ(movements.at(4).count, -2);
    EXPECT_EQ(movements.at(4).documentNumber, 5);
    EXPECT_EQ(movements.at(4).cost, Money::fromHryvnias(90));
    EXPECT_TRUE(movements.at(4).moment.isValid());
    EXPECT_FALSE(movements.last().documentNumber);
}

// A line that received units meanwhile is not deleted as empty; a missing line or cycle is
// told, not an error.
TEST_F(StockTest, GoneAndRefilledLines)
{
    addOrder(1, order::InRepair);
    Connection& c = desk.dm.connection();
    const qint64 line = addLine("Дисплей", "0");
    sql(QStringLiteral("UPDATE storespareparts SET count = 3 WHERE id = %1").arg(line));
    EXPECT_FALSE(DeleteEmptyStockLine(c, line, 1));
    EXPECT_EQ(FitPart(c, 99, line, 1, false, 1).outcome, FitOutcome::NoCycle);
    EXPECT_EQ(FitPart(c, 10, line + 100, 1, false, 1).outcome, FitOutcome::NoLine);
    EXPECT_FALSE(AddToStockLine(c, line + 100, Money(), 1, 1));
    EXPECT_FALSE(WriteOffStock(c, line + 100, 1, 1).found);
    // An empty count is not enough for any fit, and a write-off leaves it as it is.
    const qint64 empty = addLine("Шлейф", "");
    EXPECT_EQ(FitPart(c, 10, empty, 1, false, 1).outcome, FitOutcome::NotEnough);
    const WriteOffResult nothing = WriteOffStock(c, empty, 1, 1);
    EXPECT_TRUE(nothing.found);
    EXPECT_TRUE(nothing.isEmpty());
    EXPECT_EQ(lineCount(empty), "NULL");
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(lineCount(line), "3");
}

// The card's history: the cycles of an order in the order they were opened (the guarantee
// cycle last), each cycle's own works and parts; deleting a cycle leaves its works and parts.
TEST_F(StockTest, TheHistoryOfAnOrderFollowsTheSelectedCycle)
{
    addOrder(1, order::Issued);
    sql("INSERT INTO mobilefaults (id, idmobilerepair, statemain, stateextended, costworks) "
        "VALUES (11, 1, 2, 1, 0)");
    sql("INSERT INTO mobileworks (idmobilefaults, idjobber, works, costworks) VALUES "
        "(10, 3, 'Заміна дисплея', 100), (11, 3, 'Гарантійна заміна', 0)");
    sql("INSERT INTO sparepartsnames (id, name) VALUES (1, 'Дисплей'), (2, 'Шлейф')");
    sql("INSERT INTO mobilespareparts (idmobilefaults, idjobber, idsparepartname, count, cost, "
        "costtotal) VALUES (10, 3, 1, 1, 100, 100), (11, 3, 2, 1, 0, 0)");
    showCard(1);
    Dataset* cycles = desk.orders.cycles();
    ASSERT_EQ(cycles->recordCount(), 2);
    EXPECT_EQ(cycles->text(QStringLiteral("id")), "11");
    EXPECT_EQ(desk.orders.works()->text(QStringLiteral("works")), "Гарантійна заміна");
    EXPECT_EQ(desk.orders.fittedParts()->text(QStringLiteral("sparepartname")), "Шлейф");
    cycles->first();
    EXPECT_EQ(desk.orders.works()->text(QStringLiteral("works")), "Заміна дисплея");
    EXPECT_EQ(desk.orders.fittedParts()->text(QStringLiteral("sparepartname")), "Дисплей");
    EXPECT_EQ(desk.orders.fittedParts()->text(QStringLiteral("jobbername")), "Майстер");

    cycles->remove();
    EXPECT_EQ(value("SELECT COUNT(*) FROM mobilefaults"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM mobileworks"), "2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM mobilespareparts"), "2");
    // A part of the deleted cycle can still go back to stock.
    const qint64 orphan = number("SELECT id FROM mobilespareparts WHERE idmobilefaults = 10");
    ASSERT_TRUE(ReturnPart(desk.dm.connection(), orphan, 1));
    EXPECT_EQ(value("SELECT count FROM storespareparts WHERE idsparepartname = 1"), "1");
}
