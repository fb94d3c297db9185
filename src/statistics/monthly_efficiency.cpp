/*
 * Sums one technician's work costs per issue month with a single grouped query. It turns each
 * month's sum into its percent distance from the mean of the months listed, and reads the
 * technician's name for the line's title.
 */
#include "statistics/monthly_efficiency.h"

#include "data/connection.h"
#include "statistics/loose_number.h"

namespace mendora {

std::optional<EfficiencySeries> MonthlyEfficiencyQuery(Connection& connection, int technicianId,
                                                       const StatsPeriod& period,
                                                       SeriesTitle layout)
{
    if (period.isEmpty())
        return std::nullopt;
    SqlParams params = period.params();
    // The same parameters, technician included, serve both the sums query and the name query.
    params.append({QStringLiteral("technician"), technicianId});
    const auto rows = connection.queryRows(
        QStringLiteral("SELECT MONTH(d1.dateissue), SUM(d2.costworks) FROM mobileworks d2"
                       " JOIN mobilefaults d1 ON d1.id = d2.idmobilefaults"
                       " WHERE (d2.idjobber = :technician) AND %1"
                       " GROUP BY MONTH(d1.dateissue) ORDER BY 1")
            .arg(period.condition(u"d1.dateissue")),
        params);
    QList<std::pair<int, Money>> months;
    Money total;
    for (const auto& row : rows) {
        // A cycle without an issue date is not issued: it has no month.
        if (row.value(0).isNull())
            continue;
        // The sum is read as Latin-1 text and parsed loosely, whatever separator it uses.
        const Money sum = ParseLooseNumber(QString::fromLatin1(row.value(1)));
        months.append({row.value(0).toInt(), sum});
        total += sum;
    }
    EfficiencySeries series;
    for (const auto& [month, sum] : months) {
        EfficiencyPoint point{month, std::nullopt};
        // The formula is sum × months × 100 / total − 100: sums 100, 200 and 300 give a total of
        // 600 and points −50, 0 and +50. A zero total leaves every point without a percent.
        if (!total.isZero())
            point.percent =
                double(sum.kopecks()) * double(months.size()) * 100.0 / double(total.kopecks()) -
                100.0;
        series.points << point;
    }
    const QString name = connection.decode(connection.queryValue(
        QStringLiteral("SELECT d1.name FROM workers d1 WHERE d1.id = :technician"), params));
    series.title = period.title() + QStringLiteral(", ") +
                   (layout == SeriesTitle::TwoLines ? QStringLiteral("\n") : QString()) + name;
    return series;
}

} // namespace mendora
