/*
 * Tests MonthlyEfficiencyQuery on a scratch server database filled through RepairHistory. The
 * query compares each month's work sum for one technician with that technician's monthly average
 * over the period, and a local helper writes the result as "month:percent" points. The test also
 * checks the series title in its two layouts, that an empty period gives no series, and that a
 * month with only free works has no percent.
 */
#include "repair_history.h"
#include "statistics/monthly_efficiency.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

// Writes each point as month:percent with two decimals, or a dash where the percent is absent,
// separated by spaces; an empty series gives an empty string.
QString points(const EfficiencySeries& series)
{
    QStringList text;
    for (const EfficiencyPoint& point : series.points)
        text << QStringLiteral("%1:%2")
                    .arg(point.month)
                    .arg(point.percent ? QString::number(*point.percent, 'f', 2)
                                       : QStringLiteral("-"));
    return text.join(u' ');
}

} // namespace

// Each month's works against the technician's own monthly average over the period; the same
// month of different years is one point; only the technician's works count.
TEST(MonthlyEfficiency, PointsPerMonthAgainstTheOwnAverage)
{
    // The query reads period texts as dd.MM.yyyy under this default, and the default is put back
    // to C at the end so later tests do not inherit it.
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    test::ScratchDatabase db(false);
    test::RepairHistory history(db.connection());
    // In December 2013 technician 3 has 300 and technician 4 has 1000, and the 1000 must not
    // count.
    const int december = history.issued(QDate(2013, 12, 5));
    history.work(december, 3, "200.00");
    history.work(december, 3, "100.00");
    history.work(december, 4, "1000.00");
    history.work(history.issued(QDate(2014, 1, 31)), 3, "100.00");
    history.work(history.issued(QDate(2014, 2, 1)), 3, "900.00");
    history.work(history.issued(QDate(2014, 12, 1)), 3, "300.00");

    // In the first case December has 300 and January has 100, which average 200, so December is
    // +50 % and January -50 %. With no start bound the points are the same, and a period without
    // works still gives a series, only an empty one.
    const struct
    {
        const char* from;
        const char* to;
        const char* points;
    } cases[] = {
        {"01.12.2013", "31.01.2014", "1:-50.00 12:50.00"},
        {"", "31.01.2014", "1:-50.00 12:50.00"},
        // Both Decembers are one point: (300 + 300) against (100 + 900 + 600) / 3.
        {"01.12.2013", "31.12.2014", "1:-81.25 2:68.75 12:12.50"},
        {"01.03.2014", "30.11.2014", ""},
    };
    for (const auto& cs : cases) {
        const auto series = MonthlyEfficiencyQuery(
            db.connection(), 3,
            StatsPeriod::FromTexts(QString::fromLatin1(cs.from), QString::fromLatin1(cs.to)));
        ASSERT_TRUE(series) << cs.from;
        EXPECT_EQ(points(*series), QString::fromLatin1(cs.points)) << cs.from << "-" << cs.to;
    }
    // With only a start bound, the default title is that date alone and the technician's name
    // follows on a new line.
    const auto titled = MonthlyEfficiencyQuery(
        db.connection(), 3, StatsPeriod::FromTexts(QStringLiteral("01.12.2013"), QString()));
    EXPECT_EQ(titled->title, QStringLiteral("01.12.2013, \nПетренко"));
    const auto oneLine = MonthlyEfficiencyQuery(
        db.connection(), 3,
        StatsPeriod::FromTexts(QStringLiteral("01.12.2013"), QStringLiteral("31.01.2014")),
        SeriesTitle::OneLine);
    EXPECT_EQ(oneLine->title, QStringLiteral("01.12.2013 - 31.01.2014, Петренко"));

    // An empty period does nothing; free works only leave no average to compare with.
    EXPECT_FALSE(MonthlyEfficiencyQuery(db.connection(), 3, StatsPeriod()));
    history.work(history.issued(QDate(2015, 5, 5)), 4, "0.00");
    const auto free = MonthlyEfficiencyQuery(
        db.connection(), 4, StatsPeriod::FromTexts(QStringLiteral("01.01.2015"), QString()));
    EXPECT_EQ(points(*free), QStringLiteral("5:-"));
    QLocale::setDefault(QLocale::c());
}
