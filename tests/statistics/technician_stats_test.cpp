// The technician statistics against the real server: what each section counts, which period
// bound each date column obeys, and the figures the shop is paid by.

#include "repair_history.h"
#include "statistics/technician_stats.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

const QDate Day(2014, 3, 10);
const QLocale C(QLocale::C);

StatsRequest request(StatsSection section, std::optional<QDate> from = Day,
                     std::optional<QDate> to = Day, int technician = 3)
{
    StatsRequest r;
    r.technicianId = technician;
    r.section = section;
    r.period.from = from;
    r.period.to = to;
    return r;
}

class TechnicianStatsTest : public ::testing::Test
{
protected:
    test::ScratchDatabase db{false};
    Connection& c = db.connection();
    test::RepairHistory history{c};
};

} // namespace

// Priced and free works on the orders' current cycles give the counts and the paid share.
TEST_F(TechnicianStatsTest, IssuedCountsAndPaidShare)
{
    const struct
    {
        int paid;
        int free;
        qint64 total;
        const char* share;
    } cases[] = {
        {3, 1, 4, "75"}, {0, 0, 0, "0"}, {2, 0, 2, "100"}, {0, 2, 2, "0"}, {1, 2, 3, "33.33"}};
    for (const auto& cs : cases) {
        history.clear();
        for (int i = 0; i < cs.paid + cs.free; ++i)
            history.work(history.issued(Day), 3, i < cs.paid ? "100.00" : "0.00");
        // A work on an earlier cycle of an order is not on its current cycle.
        const int earlier = history.order();
        history.work(history.cycle(earlier, Day), 3, "50.00");
        history.cycle(earlier, Day);
        const TechnicianStats stats = RunTechnicianStats(c, request(StatsSection::Issued));
        ASSERT_TRUE(stats.issued);
        EXPECT_EQ(stats.issued->paid, cs.paid) << cs.paid << "/" << cs.free;
        EXPECT_EQ(stats.issued->free, cs.free) << cs.paid << "/" << cs.free;
        EXPECT_EQ(stats.issued->count(), cs.total);
        EXPECT_EQ(stats.issued->paidShareText(C), QString::fromLatin1(cs.share));
    }
}

// Works and parts over the repairs give the per-repair figures; a part on a cycle where the
// technician did two works counts twice; orders issued on credit, other technicians and
// cycles issued outside the period are left out.
TEST_F(TechnicianStatsTest, IssuedSumsAndPerRepairAverages)
{
    const int first = history.issued(Day);
    history.work(first, 3, "400.00");
    history.part(first, 3, "100.00");
    const int second = history.issued(Day);
    history.work(second, 3, "300.00");
    history.part(second, 3, "100.00");
    history.part(second, 4, "999.00");
    const int third = history.issued(Day);
    history.work(third, 3, "300.00");
    history.part(third, 3, "50.00");
    history.work(history.issued(Day, 7), 3, "5000.00");
    history.work(history.issued(Day.addDays(1)), 3, "7000.00");
    history.work(history.issued(Day), 4, "9000.00");

    TechnicianStats stats = RunTechnicianStats(c, request(StatsSection::Issued));
    ASSERT_TRUE(stats.issued);
    const IssuedSummary& s = *stats.issued;
    EXPECT_EQ(s.works, Money::fromHryvnias(1000));
    EXPECT_EQ(s.parts, Money::fromHryvnias(250));
    // The credit order's work is still a priced work on its current cycle.
    ASSERT_EQ(s.count(), 4);
    IssuedSummary three = s;
    three.paid = 3;
    EXPECT_EQ(three.perRepairText(three.works), "333");
    EXPECT_EQ(three.perRepairText(three.parts), "83");
    EXPECT_EQ(three.perRepairText(three.total()), "417");
    EXPECT_EQ(IssuedSummary{}.perRepairText(Money::fromHryvnias(10)), "0");

    // A second work on the third cycle counts its part again.
    history.work(third, 3, "0.00");
    stats = RunTechnicianStats(c, request(StatsSection::Issued));
    EXPECT_EQ(stats.issued->parts, Money::fromHryvnias(300));
}

// The issued grid groups the technician's works by the state of their cycle, with the
// technician's parts on cycles of that state beside them.
TEST_F(TechnicianStatsTest, IssuedStatesGroupWorksAndParts)
{
    const int plain = history.issued(Day);
    history.work(plain, 3, "100.00");
    history.work(plain, 3, "50.50");
    history.part(plain, 3, "20.00");
    const int refused = history.issued(Day, 5, 8);
    history.work(refused, 3, "0.00");
    const int credit = history.issued(Day, 7);
    history.work(credit, 3, "10.00");
    history.part(credit, 4, "70.00");

    const TechnicianStats stats = RunTechnicianStats(c, request(StatsSection::Issued));
    ASSERT_EQ(stats.issuedStates.size(), 3);
    const StatsStateRow& first = stats.issuedStates.at(0);
    EXPECT_EQ(std::tuple(first.state, first.flags, first.works),
              std::tuple(5, qint64(0), qint64(2)));
    EXPECT_EQ(first.worksSum, Money::fromKopecks(15050));
    EXPECT_EQ(first.partsSum, Money::fromHryvnias(20));
    EXPECT_EQ(first.total(), Money::fromKopecks(17050));
    EXPECT_EQ(stats.issuedStates.at(1).flags, 8);
    EXPECT_EQ(stats.issuedStates.at(1).partsSum, Money());
    EXPECT_EQ(stats.issuedStates.at(2).state, 7);
    EXPECT_EQ(stats.issuedStates.at(2).partsSum, Money());
}

// The completed section counts works by the day they were done and parts by the moment they
// were fitted, whatever the cycle's issue; a part fitted during the last day is inside.
TEST_F(TechnicianStatsTest, CompletedCountsWorkDoneAndPartsFittedInThePeriod)
{
    const int open = history.cycle(history.order(2), {}, 2);
    history.work(open, 3, "120.00", Day);
    history.work(open, 3, "30.00", Day.addDays(-1));
    history.part(open, 3, "45.50", QDateTime(Day, QTime(17, 45)));
    history.part(open, 3, "99.00", QDateTime(Day.addDays(1), QTime(0, 0)));
    const int done = history.issued(Day.addYears(-1));
    history.work(done, 3, "80.00", Day);

    const TechnicianStats stats = RunTechnicianStats(c, request(StatsSection::Completed));
    ASSERT_TRUE(stats.completed);
    EXPECT_EQ(stats.completed->works, Money::fromHryvnias(200));
    EXPECT_EQ(stats.completed->parts, Money::fromKopecks(4550));
    EXPECT_EQ(stats.completed->total(), Money::fromKopecks(24550));
    ASSERT_EQ(stats.completedStates.size(), 2);
    EXPECT_EQ(stats.completedStates.at(0).state, 2);
    EXPECT_EQ(stats.completedStates.at(0).works, 1);
    EXPECT_EQ(stats.completedStates.at(0).partsSum, Money::fromKopecks(4550));
    EXPECT_EQ(stats.completedStates.at(1).state, 5);
    EXPECT_FALSE(stats.issued);
    EXPECT_FALSE(stats.returned);
}

// With one bound only, every section obeys that bound alone; with none nothing runs.
TEST_F(TechnicianStatsTest, APeriodWithOneBoundOrNone)
{
    history.work(history.issued(QDate(2001, 1, 1)), 3, "10.00", QDate(2001, 1, 1));
    history.work(history.issued(Day), 3, "20.00", Day);
    history.work(history.issued(Day.addDays(1)), 3, "40.00", Day.addDays(1));

    const struct
    {
        std::optional<QDate> from;
        std::optional<QDate> to;
        qint64 issued;
        qint64 completed;
    } cases[] = {{std::nullopt, Day, 3000, 3000}, {Day, std::nullopt, 6000, 6000}};
    for (const auto& cs : cases) {
        const TechnicianStats stats =
            RunTechnicianStats(c, request(StatsSection::All, cs.from, cs.to));
        ASSERT_TRUE(stats.issued && stats.completed && stats.returned);
        EXPECT_EQ(stats.issued->works.kopecks(), cs.issued);
        EXPECT_EQ(stats.completed->works.kopecks(), cs.completed);
    }
    const TechnicianStats none =
        RunTechnicianStats(c, request(StatsSection::All, std::nullopt, std::nullopt));
    EXPECT_FALSE(none.ran);
    EXPECT_FALSE(none.issued || none.completed || none.returned);
}

// Models given back without repair (issued with a mark), by type, most often first; with
// "Більше 1 разу" only those given back more than once.
TEST_F(TechnicianStatsTest, ModelsReturnedWithoutRepair)
{
    const auto returned = [&](const char* device, int technician = 3, int flags = 4) {
        history.work(history.issued(Day, 5, flags, QString::fromUtf8(device)), technician, "0.00");
    };
    returned("Samsung A50");
    returned("Samsung A50", 3, 8);
    returned("Nokia 3310");
    returned("Nokia 3310");
    returned("Nokia 3310");
    returned("Xiaomi 9");
    returned("Xiaomi 9", 4);
    returned("Apple 6", 3, 0);
    returned("Apple 6", 3, 0);

    StatsRequest r = request(StatsSection::Repair);
    TechnicianStats stats = RunTechnicianStats(c, r);
    ASSERT_TRUE(stats.returned);
    QStringList shown;
    for (const ReturnedModel& model : *stats.returned)
        shown << QStringLiteral("%1 %2").arg(model.name).arg(model.count);
    EXPECT_EQ(shown.join(u';'), "Nokia 3310 3;Samsung A50 2");

    r.repeatedOnly = false;
    stats = RunTechnicianStats(c, r);
    shown.clear();
    for (const ReturnedModel& model : *stats.returned)
        shown << QStringLiteral("%1 %2").arg(model.name).arg(model.count);
    EXPECT_EQ(shown.join(u';'), "Nokia 3310 3;Samsung A50 2;Xiaomi 9 1");
    EXPECT_EQ(stats.returned->first().type, QStringLiteral("Телефон"));
}
