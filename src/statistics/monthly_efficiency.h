#pragma once

#include "statistics/stats_period.h"

#include <optional>
#include <QList>
#include <QString>

namespace mendora {

class Connection;

// One point of the efficiency line: a calendar month (1–12; the same month of different
// years is one point) and how far the technician's works in it lie above (positive) or below
// (negative) the technician's own monthly average over the period, in percent. Empty when
// there is no average to compare with (the period's works are all free).
struct EfficiencyPoint
{
    int month = 0;
    std::optional<double> percent;
};

// A line of the efficiency chart: its title and its points by month number.
struct EfficiencySeries
{
    QString title;
    QList<EfficiencyPoint> points;
};

// How the title of a line is laid out: the statistics window breaks the line before the
// technician's name, the efficiency window keeps it on one line.
enum class SeriesTitle
{
    TwoLines,
    OneLine,
};

// The monthly efficiency of one technician's works over the cycles issued in a period. An
// empty period does nothing (nullopt: the line keeps what it had). A month without works has
// no point; the average is the technician's works sum over the number of months with works.
std::optional<EfficiencySeries> MonthlyEfficiencyQuery(Connection& connection, int technicianId,
                                                       const StatsPeriod& period,
                                                       SeriesTitle layout = SeriesTitle::TwoLines);

} // namespace mendora
