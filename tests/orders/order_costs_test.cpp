#include "data/conversion_error.h"
#include "data/dataset.h"
#include "data/money.h"
#include "data/order_states.h"
#include "orders/order_costs.h"
#include "orders/order_deadline.h"
#include "orders/order_test_support.h"
#include "orders/time_left.h"
#include "stock/stock_operations.h"

#include <QDateTime>

using namespace mendora;
using namespace mendora::test;

namespace {

const QString CompleteQ = QStringLiteral("Завершити ремонт?");
const QDateTime Now(QDate(2024, 3, 10), QTime(12, 0));

} // namespace

// The time left is one text for the card and the grid; past deadlines read the same and are
// told apart by IsOverdue.
TEST(TimeLeft, ShowsTheLargestWholeUnitEitherWay)
{
    const struct
    {
        qint64 seconds; // from now to the deadline
        const char* text;
        bool overdue;
    } cases[] = {
        {3 * 86400 + 5 * 3600, "3 дн.", false},
        {86400, "1 дн.", false},
        {86400 - 1, "23 год.", false},
        {5 * 3600 + 10 * 60, "5 год.", false},
        {3600, "1 год.", false},
        {40 * 60, "40 хв.", false},
        {60, "1 хв.", false},
        {59, "Завершено", false},
        {20, "Завершено", false},
        {0, "Завершено", false},
        {-20, "Завершено", true},
        {-40 * 60 - 5, "40 хв.", true},
        {-2 * 86400, "2 дн.", true},
        {-(2 * 86400 + 23 * 3600), "2 дн.", true},
    };
    for (const auto& c : cases) {
        const QDateTime deadline = Now.addSecs(c.seconds);
        EXPECT_EQ(TimeLeftText(deadline, Now).toStdString(), c.text) << c.seconds;
        EXPECT_EQ(IsOverdue(deadline, Now), c.overdue) << c.seconds;
    }
}

// The picker proposes the next whole hour of today; at 23:xx that is today's midnight, which
// has passed and is refused.
TEST(DeadlinePicker, ProposesTheNextHourAndRefusesThePast)
{
    const struct
    {
        QTime now;
        int hour;
        bool acceptable;
    } cases[] = {
        {QTime(0, 0), 1, true},   {QTime(9, 59, 59), 10, true}, {QTime(22, 30), 23, true},
        {QTime(23, 0), 0, false}, {QTime(23, 45), 0, false},
    };
    for (const auto& c : cases) {
        const QDateTime now(QDate(2024, 3, 10), c.now);
        const DeadlineProposal proposal = ProposedDeadline(now);
        EXPECT_EQ(proposal.date, now.date()) << c.now.toString().toStdString();
        EXPECT_EQ(proposal.hour, c.hour) << c.now.toString().toStdString();
        EXPECT_EQ(proposal.minute, 0);
        EXPECT_EQ(IsDeadlineAcceptable(proposal.moment(), now), c.acceptable)
            << c.now.toString().toStdString();
    }
    EXPECT_TRUE(IsDeadlineAcceptable(Now, Now));
    EXPECT_FALSE(IsDeadlineAcceptable(Now.addSecs(-1), Now));
    EXPECT_FALSE(IsDeadlineAcceptable(QDateTime(), Now));
}

TEST(MoneyOf, TakesEveryFormACellOrAParameterHolds)
{
    EXPECT_EQ(moneyOf(QVariant()), Money());
    EXPECT_EQ(moneyOf(QVariant::fromValue(Money::fromKopecks(1234))), Money::fromKopecks(1234));
    EXPECT_EQ(moneyOf(10), Money::fromHryvnias(10));
    EXPECT_EQ(moneyOf(0.1), Money::fromKopecks(10));
    EXPECT_EQ(moneyOf(QStringLiteral("12,50")), Money::fromKopecks(1250));
    EXPECT_EQ(moneyOf(QStringLiteral(" ")), Money());
    EXPECT_THROW(moneyOf(QStringLiteral("12.345")), ConversionError);
    EXPECT_THROW(moneyOf(QStringLiteral("сто")), ConversionError);
    // Readers that want a number or a text still get one.
    const QVariant amount = QVariant::fromValue(Money::fromKopecks(1250));
    EXPECT_DOUBLE_EQ(amount.toDouble(), 12.5);
    EXPECT_EQ(amount.toString(), QStringLiteral("12.50"));
}

// A cycle's money against the real server.
class OrderCostsTest : public OrderCommandsTest
{
protected:
    void addParts(int cycle, int count, const char* costTotal)
    {
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows
                << QStringLiteral("(%1, 1, 1, 1, %2, %2)").arg(cycle).arg(QLatin1String(costTotal));
        sql(QStringLiteral("INSERT INTO mobilespareparts (idmobilefaults, idsparepartname, "
                           "idjobber, count, cost, costtotal) VALUES ") +
            rows.join(u','));
    }
    QString moneyColumns(int id)
    {
        return cycleValue(id, "costworks") + u'|' + cycleValue(id, "costspareparts") + u'|' +
               cycleValue(id, "costrepair") + u'|' + orderValue(id, "cost3");
    }
};

// Completing rolls the works and the fitted parts up into the cycle and the order: an empty
// cycle gives 0 everywhere, a warranty part at cost 0 adds nothing, and a hundred parts at
// 0,10 make exactly 10,00.
TEST_F(OrderCostsTest, CompletingRollsUpWorksAndPartsExactly)
{
    const struct
    {
        const char* name;
        QStringList works; // costworks of the works rows
        QList<std::pair<int, const char*>> parts;
        const char* expected; // costworks|costspareparts|costrepair|cost3
    } cases[] = {
        {"no works, no parts", {}, {}, "0.00|0.00|0.00|0.00"},
        {"works and a warranty part",
         {"80", "20.50"},
         {{1, "0"}, {1, "30"}},
         "100.50|30.00|130.50|130.50"},
        {"a hundred parts at 0.10", {}, {{100, "0.10"}}, "0.00|10.00|10.00|10.00"},
        {"cents that do not add up in binary",
         {"0.10", "0.20"},
         {{3, "0.10"}},
         "0.30|0.30|0.60|0.60"},
    };
    int id = 0;
    for (const auto& c : cases) {
        ++id;
        addOrder(id, order::InRepair, 0, QStringLiteral("costaproxim = 1000"));
        for (const QString& cost : c.works)
            sql(QStringLiteral("INSERT INTO mobileworks (idmobilefaults, idjobber, works, "
                               "costworks) VALUES (%1, 1, 'робота', %2)")
                    .arg(id * 10)
                    .arg(cost));
        for (const auto& [count, cost] : c.parts)
            addParts(id * 10, count, cost);
        questions.yes(CompleteQ);
        ASSERT_TRUE(commands.RunButton(3)) << c.name;
        EXPECT_EQ(moneyColumns(id).toStdString(), c.expected) << c.name;
    }
}

// The over-estimate question compares exact amounts: 0,10 of works and 0,20 of parts do not
// exceed an estimate of 0,30 (in binary floating point they would).
TEST_F(OrderCostsTest, TheEstimateIsComparedExactly)
{
    addOrder(1, order::InRepair, 0, QStringLiteral("costaproxim = 0.30"));
    sql("INSERT INTO mobileworks (idmobilefaults, idjobber, works, costworks) VALUES "
        "(10, 1, 'пайка', 0.10)");
    addParts(10, 1, "0.20");
    questions.yes(CompleteQ);
    ASSERT_TRUE(commands.RunButton(3));
    EXPECT_EQ(cycleValue(1, "costrepair"), QStringLiteral("0.30"));
}

// Cells of money columns come as exact amounts; a typed amount is taken exactly or refused.
TEST_F(OrderCostsTest, MoneyCellsAreExact)
{
    addOrder(1, order::Accepted);
    addParts(10, 100, "0.10");
    Dataset& orders = *desk.orders.list();
    EXPECT_EQ(orders.value(QStringLiteral("cost3")).metaType(), QMetaType::fromType<Money>());
    Dataset& cycles = *desk.orders.cycles();
    cycles.open();
    const CycleCosts costs = ReadCycleCosts(desk.orders);
    EXPECT_EQ(costs.parts, Money::fromHryvnias(10));
    EXPECT_EQ(costs.works, Money());

    cycles.setValue(QStringLiteral("costaproxim"), QStringLiteral("1234,56"));
    EXPECT_THROW(cycles.setValue(QStringLiteral("costaproxim"), QStringLiteral("12,345")),
                 ConversionError);
    cycles.post();
    EXPECT_EQ(cycleValue(1, "costaproxim"), QStringLiteral("1234.56"));
    EXPECT_EQ(moneyOf(cycles.value(QStringLiteral("costaproxim"))), Money::fromKopecks(123456));
}

// After a part is fitted or returned the stock recomputes the cycle's parts and repair cost.
TEST_F(OrderCostsTest, RecalculatingTheRepairCostOnTheServer)
{
    addOrder(1, order::InRepair, 0, QStringLiteral("costworks = 50.05, costrepair = 7"));
    addParts(10, 100, "0.10");
    addParts(10, 1, "0");
    RecalcFaultCosts(db.connection(), 10);
    EXPECT_EQ(cycleValue(1, "costspareparts"), QStringLiteral("10.00"));
    EXPECT_EQ(cycleValue(1, "costrepair"), QStringLiteral("60.05"));
    sql("DELETE FROM mobilespareparts");
    sql("UPDATE mobilefaults SET costworks = NULL");
    RecalcFaultCosts(db.connection(), 10);
    EXPECT_EQ(cycleValue(1, "costspareparts"), QStringLiteral("0.00"));
    EXPECT_EQ(cycleValue(1, "costrepair"), QStringLiteral("0.00"));
}

// Guarantee days go into a saved works row only.
TEST_F(OrderCostsTest, GuaranteeDaysNeedASavedWorksRow)
{
    addOrder(1, order::InRepair);
    desk.orders.cycles()->open();
    Dataset& works = *desk.orders.works();
    works.open();
    EXPECT_FALSE(SetGuaranteeDays(desk.orders, 14)); // no row at all
    works.append();
    EXPECT_FALSE(SetGuaranteeDays(desk.orders, 14)); // a row not saved yet
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM mobileworks")), 0);
    works.post();
    for (const int days : GuaranteeDayChoices) {
        EXPECT_TRUE(SetGuaranteeDays(desk.orders, days));
        EXPECT_EQ(number(QStringLiteral("SELECT guarantytherm FROM mobileworks")), days);
    }
}

// The deadline box: unchecking empties the deadline of the order and of its latest cycle;
// checking asks, and a cancelled or past answer unchecks the box again.
TEST_F(OrderCostsTest, TheDeadlineBoxWritesOrEmptiesTheDeadline)
{
    addOrder(1, order::Accepted, 0);
    // An earlier cycle keeps its own deadline.
    sql("INSERT INTO mobilefaults (id, idmobilerepair, statemain, dateterm, timeterm) VALUES "
        "(5, 1, 5, '2020-01-01', '09:00:00')");
    Dataset& cycles = *desk.orders.cycles();
    cycles.open();
    cycles.last();
    TDBBitField& flags = *desk.orders.cycleFlags();
    const QDateTime future = QDateTime::currentDateTime().addDays(2);
    const QDateTime wanted(future.date(), QTime(future.time().hour(), 30));
    const auto deadlineOf = [this](const char* table) {
        return value(QStringLiteral("SELECT CONCAT_WS(' ', dateterm, timeterm) FROM %1 WHERE "
                                    "id = %2")
                         .arg(QLatin1String(table))
                         .arg(QLatin1String(table) == QLatin1String("maindatabase") ? 1 : 10));
    };
    const QString wantedText = wanted.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    const struct
    {
        const char* name;
        std::optional<QDateTime> answer;
        bool standsAfter;
    } cases[] = {
        {"accepted", wanted, true},
        {"cancelled", std::nullopt, false},
        {"in the past", QDateTime::currentDateTime().addSecs(-60), false},
        {"accepted again", wanted, true},
    };
    for (const auto& c : cases) {
        sql("UPDATE maindatabase SET dateterm = '2030-01-01', timeterm = '10:00:00'");
        desk.orders.list()->refresh();
        cycles.last();
        flags.Set(true, order::flag::Deadline); // the user's click
        int asked = 0;
        const bool stands = DeadlineBoxClicked(desk.orders, [&] {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(asked, 1) << c.name;
        EXPECT_EQ(stands, c.standsAfter) << c.name;
        const QString expected = c.standsAfter ? wantedText : QString();
        EXPECT_EQ(deadlineOf("maindatabase"), expected) << c.name;
        EXPECT_EQ(deadlineOf("mobilefaults"), expected) << c.name;
        const QString flag = c.standsAfter ? QStringLiteral("64") : QStringLiteral("0");
        EXPECT_EQ(cycleValue(1, "stateextended"), flag) << c.name;
        EXPECT_EQ(orderValue(1, "stateextended"), flag) << c.name;
    }

    // Unchecking: nothing is asked and both deadlines are emptied.
    flags.Set(false, order::flag::Deadline);
    EXPECT_FALSE(DeadlineBoxClicked(desk.orders, [] {
        ADD_FAILURE() << "asked while unchecking";
        return std::optional<QDateTime>();
    }));
    EXPECT_EQ(deadlineOf("maindatabase"), QString());
    EXPECT_EQ(deadlineOf("mobilefaults"), QString());
    EXPECT_EQ(orderValue(1, "stateextended"), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT CONCAT_WS(' ', dateterm, timeterm) FROM mobilefaults "
                                   "WHERE id = 5")),
              QStringLiteral("2020-01-01 09:00:00"));

    // The change button checks an unchecked box first, then asks again.
    EXPECT_TRUE(DeadlineChangeClicked(desk.orders, [&] { return std::optional(wanted); }));
    EXPECT_EQ(orderValue(1, "stateextended"), QStringLiteral("64"));
    const QDateTime later = wanted.addDays(1);
    EXPECT_TRUE(DeadlineChangeClicked(desk.orders, [&] { return std::optional(later); }));
    EXPECT_EQ(deadlineOf("mobilefaults"), later.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(OrderDeadline(desk.orders), later);
}
