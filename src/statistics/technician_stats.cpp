/*
 * Runs the per-technician statistics queries and turns their numbers into display text.
 * RunTechnicianStats checks the period first. For each section the request includes, it calls
 * helpers that paste the period's condition() into fixed SQL, bind the parameters from paramsOf
 * and read the cells as raw bytes. Sums become Money and counts become integers. The formatting
 * functions work in integer kopecks and round ties to even through roundedQuotient.
 */
#include "statistics/technician_stats.h"

#include "data/connection.h"
#include "data/order_states.h"
#include "statistics/loose_number.h"

namespace mendora {

namespace {

// Whole units of `numerator / denominator`, ties to even.
qint64 roundedQuotient(qint64 numerator, qint64 denominator)
{
    // Works on magnitudes and restores the sign at the end, so rounding is symmetric around zero:
    // 5/2 gives 2, 7/2 gives 4 and -5/2 gives -2. The denominator must not be zero.
    const bool negative = (numerator < 0) != (denominator < 0);
    const qint64 n = numerator < 0 ? -numerator : numerator;
    const qint64 d = denominator < 0 ? -denominator : denominator;
    qint64 quotient = n / d;
    // Twice the remainder is compared with the divisor. If it is greater, the quotient rounds up.
    // If it is equal, the quotient rounds up only when it is odd, so 2.5 goes to 2 and 3.5 goes to
    // 4.
    const qint64 twice = 2 * (n % d);
    if (twice > d || (twice == d && quotient % 2 != 0))
        ++quotient;
    return negative ? -quotient : quotient;
}

Money moneyCell(const QList<QByteArray>& row, int column)
{
    // The bytes are read as Latin-1 and parsed by ParseLooseNumber; a column past the row's end
    // reads as an empty array.
    return ParseLooseNumber(QString::fromLatin1(row.value(column)));
}

qint64 countCell(const QList<QByteArray>& row, int column)
{
    // An empty, missing or non-numeric cell reads as 0.
    return row.value(column).toLongLong();
}

SqlParams paramsOf(const StatsRequest& request)
{
    // Every query binds this same list: the period bounds that condition() refers to, the
    // technician and the on-credit state.
    SqlParams params = request.period.params();
    params.append({QStringLiteral("technician"), request.technicianId});
    params.append({QStringLiteral("oncredit"), int(order::OnCredit)});
    return params;
}

IssuedSummary issuedSummary(Connection& connection, const StatsRequest& request)
{
    // All three queries below filter on the cycle's issue date and share one parameter list.
    const QString period = request.period.condition(u"d2.dateissue");
    const SqlParams params = paramsOf(request);
    IssuedSummary summary;
    // The works of every cycle issued in the period; orders issued on credit are not paid yet.
    summary.works =
        moneyCell(connection
                      .queryRows(QStringLiteral("SELECT SUM(d3.costworks) FROM mobileworks d3"
                                                " JOIN mobilefaults d2 ON d2.id = d3.idmobilefaults"
                                                " JOIN maindatabase d1 ON d1.id = d2.idmobilerepair"
                                                " WHERE (d3.idjobber = :technician)"
                                                " AND (d1.statemain <> :oncredit) AND ") +
                                     period,
                                 params)
                      .value(0),
                  0);
    // A part counts once for each work of the technician on its cycle (as the shop's
    // figures always have).
    summary.parts = moneyCell(
        connection
            .queryRows(QStringLiteral("SELECT SUM(d4.costtotal) FROM mobileworks d3"
                                      " JOIN mobilefaults d2 ON d2.id = d3.idmobilefaults"
                                      " JOIN maindatabase d1 ON d1.id = d2.idmobilerepair"
                                      " JOIN mobilespareparts d4 ON (d4.idmobilefaults = d2.id)"
                                      " AND (d4.idjobber = :technician)"
                                      " WHERE (d3.idjobber = :technician)"
                                      " AND (d1.statemain <> :oncredit) AND ") +
                           period,
                       params)
            .value(0),
        0);
    // Priced and free works on each order's current cycle.
    const auto counts =
        connection
            .queryRows(QStringLiteral("SELECT SUM(d3.costworks > 0), SUM(d3.costworks = 0)"
                                      " FROM mobileworks d3"
                                      " JOIN mobilefaults d2 ON d2.id = d3.idmobilefaults"
                                      " JOIN maindatabase d1 ON d1.idfaults = d2.id"
                                      " WHERE (d3.idjobber = :technician) AND ") +
                           period,
                       params)
            .value(0);
    // Each SUM over a comparison counts the rows where the comparison holds, so column 0 is priced
    // works and column 1 is free ones.
    summary.paid = countCell(counts, 0);
    summary.free = countCell(counts, 1);
    return summary;
}

// The technician's works grouped by the state of their cycle, with the technician's parts on
// cycles of the same state; `worksPeriod` and `partsPeriod` select the rows counted.
QList<StatsStateRow> stateRows(Connection& connection, const StatsRequest& request,
                               const QString& worksPeriod, const QString& partsPeriod)
{
    // Works and parts are summed separately per state and flags, then left-joined on both. A state
    // with only parts of this technician therefore yields no row, and a state with works but no
    // parts gets an empty part sum. A NULL extended state is grouped as 0, and <=> lets NULL main
    // states match.
    const auto rows = connection.queryRows(
        QStringLiteral(
            "SELECT w.statemain, w.stateextended, w.workcount, w.worksum, p.partsum FROM"
            " (SELECT d1.statemain, IFNULL(d1.stateextended, 0) AS stateextended,"
            " COUNT(d2.id) AS workcount, SUM(d2.costworks) AS worksum"
            " FROM mobileworks d2 JOIN mobilefaults d1 ON d1.id = d2.idmobilefaults"
            " WHERE (d2.idjobber = :technician) AND %1"
            " GROUP BY d1.statemain, IFNULL(d1.stateextended, 0)) w"
            " LEFT JOIN (SELECT d3.statemain, IFNULL(d3.stateextended, 0) AS stateextended,"
            " SUM(d4.costtotal) AS partsum"
            " FROM mobilespareparts d4 JOIN mobilefaults d3 ON d3.id = d4.idmobilefaults"
            " WHERE (d4.idjobber = :technician) AND %2"
            " GROUP BY d3.statemain, IFNULL(d3.stateextended, 0)) p"
            " ON (p.statemain <=> w.statemain) AND (p.stateextended = w.stateextended)"
            " ORDER BY w.statemain, w.stateextended")
            .arg(worksPeriod, partsPeriod),
        paramsOf(request));
    QList<StatsStateRow> result;
    for (const auto& row : rows) {
        StatsStateRow line;
        line.state = row.value(0).toInt();
        // flags holds stateextended, which is 0 where the column was NULL.
        line.flags = row.value(1).toLongLong();
        line.works = countCell(row, 2);
        line.worksSum = moneyCell(row, 3);
        line.partsSum = moneyCell(row, 4);
        result << line;
    }
    return result;
}

CompletedTotals completedTotals(Connection& connection, const StatsRequest& request)
{
    // Two scalar subqueries return a single row. Works are filtered by their repair date and parts
    // by their install date, both limited to this technician.
    const auto row =
        connection
            .queryRows(QStringLiteral("SELECT (SELECT SUM(d2.costworks) FROM mobileworks d2"
                                      " JOIN mobilefaults d1 ON d1.id = d2.idmobilefaults"
                                      " WHERE (d2.idjobber = :technician) AND %1),"
                                      " (SELECT SUM(d2.costtotal) FROM mobilespareparts d2"
                                      " JOIN mobilefaults d1 ON d1.id = d2.idmobilefaults"
                                      " WHERE (d2.idjobber = :technician) AND %2)")
                           .arg(request.period.condition(u"d2.daterepair"),
                                request.period.condition(u"d2.dateinstall")),
                       paramsOf(request))
            .value(0);
    return {moneyCell(row, 0), moneyCell(row, 1)};
}

QList<ReturnedModel> returnedModels(Connection& connection, const StatsRequest& request)
{
    // Counts the technician's work rows on issued cycles with a non-zero extended state, grouped
    // by device name, so a device with two such works counts twice. With repeatedOnly set, %2 adds
    // a WHERE after the alias d, which keeps only names counted more than once.
    const auto rows = connection.queryRows(
        QStringLiteral("SELECT d.devicetype, d.devicename, d.devicecount FROM"
                       " (SELECT COUNT(d1.id) AS devicecount, d1.devicename,"
                       " MIN(d1.devicetype) AS devicetype"
                       " FROM mobileworks d3 JOIN mobilefaults d2 ON d2.id = d3.idmobilefaults"
                       " JOIN maindatabase d1 ON d1.id = d2.idmobilerepair"
                       " WHERE (d3.idjobber = :technician) AND (d2.statemain = :issued)"
                       " AND (IFNULL(d2.stateextended, 0) <> 0) AND %1"
                       " GROUP BY d1.devicename) d%2"
                       " ORDER BY d.devicetype, d.devicecount DESC, d.devicename")
            .arg(request.period.condition(u"d2.dateissue"),
                 request.repeatedOnly ? QStringLiteral(" WHERE (d.devicecount > 1)") : QString()),
        paramsOf(request) + SqlParams{{QStringLiteral("issued"), int(order::Issued)}});
    QList<ReturnedModel> models;
    for (const auto& row : rows)
        models << ReturnedModel{connection.decode(row.value(0)), connection.decode(row.value(1)),
                                countCell(row, 2)};
    return models;
}

} // namespace

QString ShortAmountText(Money amount, const QLocale& locale)
{
    // C++ division truncates toward zero. For -50 kopecks, whole is 0 and cents is -50, so the
    // minus sign must be added by hand; for -150 kopecks, whole is -1 and already carries the
    // sign.
    const qint64 kopecks = amount.kopecks();
    const qint64 whole = kopecks / 100;
    qint64 cents = kopecks % 100;
    QString text = QString::number(whole);
    if (kopecks < 0 && whole == 0)
        text.prepend(u'-');
    if (cents < 0)
        cents = -cents;
    if (cents != 0) {
        // Cents are printed as two digits and a trailing zero is dropped: 123450 kopecks gives
        // "1234" and "5", while 123405 keeps "05".
        QString fraction = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        if (fraction.endsWith(u'0'))
            fraction.chop(1);
        text += locale.decimalPoint() + fraction;
    }
    return text;
}

QString IssuedSummary::paidShareText(const QLocale& locale) const
{
    // Past these shortcuts, paid * 10000 / count is rounded to hundredths of a percent and printed
    // as an amount. For paid 1 and free 2, 10000 / 3 rounds to 3333, which prints as 33 and 33
    // around the locale's decimal point.
    if (paid == 0)
        return QStringLiteral("0");
    if (free == 0)
        return QStringLiteral("100");
    // Hundredths of a percent.
    return ShortAmountText(Money::fromKopecks(roundedQuotient(paid * 10000, count())), locale);
}

QString IssuedSummary::perRepairText(Money amount) const
{
    if (count() == 0)
        return QStringLiteral("0");
    // Dividing kopecks by count * 100 gives whole units per repair: 250000 kopecks over 3 repairs
    // is 250000 / 300, about 833.3, which rounds to 833.
    return QString::number(roundedQuotient(amount.kopecks(), count() * 100));
}

TechnicianStats RunTechnicianStats(Connection& connection, const StatsRequest& request)
{
    TechnicianStats stats;
    stats.section = request.section;
    // An empty period leaves ran false, so includes() is false for every section and all results
    // stay unset.
    if (request.period.isEmpty())
        return stats;
    // Sections run one after another on the same connection; a DatabaseError from any query
    // propagates, and no partial result is returned.
    stats.ran = true;
    const StatsPeriod& period = request.period;
    if (stats.includes(StatsSection::Issued)) {
        stats.issued = issuedSummary(connection, request);
        // Issued grid: works are filtered by their cycle's issue date (d1 is the cycle in
        // stateRows' works subquery), and parts by their own cycle's issue date (d3).
        stats.issuedStates = stateRows(connection, request, period.condition(u"d1.dateissue"),
                                       period.condition(u"d3.dateissue"));
    }
    if (stats.includes(StatsSection::Completed)) {
        stats.completed = completedTotals(connection, request);
        // Completed grid: works are filtered by their own repair date (d2 is the work there) and
        // parts by their install date (d4), as in completedTotals.
        stats.completedStates = stateRows(connection, request, period.condition(u"d2.daterepair"),
                                          period.condition(u"d4.dateinstall"));
    }
    if (stats.includes(StatsSection::Repair))
        stats.returned = returnedModels(connection, request);
    return stats;
}

} // namespace mendora
