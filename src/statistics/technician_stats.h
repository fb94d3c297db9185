#pragma once

#include "data/money.h"
#include "statistics/stats_period.h"
#include "statistics/stats_section.h"

#include <optional>
#include <QList>
#include <QLocale>
#include <QString>

namespace mendora {

class Connection;

// What one statistics run asks for.
struct StatsRequest
{
    int technicianId = 0;
    StatsPeriod period;
    StatsSection section = StatsSection::All;
    // The repair section lists only models returned more than once.
    bool repeatedOnly = true;
};

// One line of a state grid: the technician's works on cycles of one state (and flags), their
// sum, and the technician's parts fitted on cycles of that state.
struct StatsStateRow
{
    int state = 0;
    qint64 flags = 0;
    qint64 works = 0;
    Money worksSum;
    Money partsSum;
    Money total() const { return worksSum + partsSum; }
};

// The issued section's counts and sums: works on the orders' current cycles with and without
// a price, and the works' and parts' sums of the cycles issued in the period, orders issued on
// credit left out.
struct IssuedSummary
{
    qint64 paid = 0;
    qint64 free = 0;
    Money works;
    Money parts;

    qint64 count() const { return paid + free; }
    Money total() const { return works + parts; }
    // The share of priced works in percent, up to two decimals ("75", "33,33"); "0" without
    // works, "100" without free ones.
    QString paidShareText(const QLocale& locale = QLocale()) const;
    // An amount per repair, rounded to the hryvnia (ties to even); "0" without repairs.
    QString perRepairText(Money amount) const;
};

// The completed section's sums: works done and parts fitted in the period.
struct CompletedTotals
{
    Money works;
    Money parts;
    Money total() const { return works + parts; }
};

// A device model that the technician gave back without a repair, with how many times.
struct ReturnedModel
{
    QString type;
    QString name;
    qint64 count = 0;
};

// What a run found; the sections that were not run stay empty.
struct TechnicianStats
{
    // False when the period was empty and nothing ran.
    bool ran = false;
    StatsSection section = StatsSection::All;
    std::optional<IssuedSummary> issued;
    QList<StatsStateRow> issuedStates;
    std::optional<CompletedTotals> completed;
    QList<StatsStateRow> completedStates;
    std::optional<QList<ReturnedModel>> returned;

    bool includes(StatsSection which) const
    {
        return ran && (section == StatsSection::All || section == which);
    }
};

// Runs the asked sections for one technician and period. An empty period runs nothing (the
// result includes no section). Database errors are thrown as DatabaseError.
TechnicianStats RunTechnicianStats(Connection& connection, const StatsRequest& request);

// An amount in the shortest general form with the locale's decimal separator ("1000",
// "1234,5").
QString ShortAmountText(Money amount, const QLocale& locale = QLocale());

} // namespace mendora
