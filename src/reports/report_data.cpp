/*
 * Reads report data from the repair database and formats every cell as the report prints it.
 * ReportReader holds the ordered order ids, and next turns each batch of them into orders with
 * their cycles, works and parts. For the technician report, the constructor finds the ids itself
 * and sums the technician's works and parts; every other kind takes the ids and the total to pay
 * from the request. Each batch takes one query for orders and, with history, one each for cycles,
 * works and parts, joined back to their owners through hashes keyed by id. TotalToPay sums the
 * cost to pay over any list query wrapped under the alias "listed".
 */
#include "reports/report_data.h"

#include "data/connection.h"
#include "data/order_states.h"

#include <QHash>
#include <QLocale>

namespace mendora {

namespace {

using Row = QList<QByteArray>;

// The ids of a batch as an SQL list: numbers the program read itself.
QString idList(const QList<qint64>& ids)
{
    // Joins the ids as text for an IN list: {12, 40} gives "12,40".
    QStringList numbers;
    numbers.reserve(ids.size());
    for (const qint64 id : ids)
        numbers << QString::number(id);
    return numbers.join(u',');
}

// Formats raw cells into printed texts; NULL or unreadable texts, dates and times print as empty.
class Texts
{
public:
    explicit Texts(const Connection& connection) : m_connection(connection) {}

    QString text(const QByteArray& cell) const
    {
        // A NULL cell prints empty; any other cell is decoded by the connection.
        return cell.isNull() ? QString() : m_connection.decode(cell);
    }
    // Reads only the first ten characters, the YYYY-MM-DD part, so DATE and DATETIME cells both
    // work, and anything else prints empty.
    QString date(const QByteArray& cell) const
    {
        // A DATETIME shows its day.
        return ReportDateText(QDate::fromString(QString::fromLatin1(cell.left(10)), Qt::ISODate));
    }
    QString time(const QByteArray& cell) const
    {
        // The cell must hold seconds, and the text drops them: "09:05:30" gives "09:05", and any
        // other form prints empty.
        const QTime time = QTime::fromString(QString::fromLatin1(cell), QStringLiteral("HH:mm:ss"));
        return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
    }
    QString money(const QByteArray& cell) const
    {
        // Formats with a default-constructed QLocale, which is the application's default locale.
        return moneyText(moneyOf(QString::fromLatin1(cell)), m_locale);
    }
    QString number(const QByteArray& cell) const
    {
        // A cell that is not a whole number gives 0 from toLongLong.
        return cell.isNull() ? QString() : QString::number(cell.toLongLong());
    }

private:
    const Connection& m_connection;
    QLocale m_locale;
};

// Adds a condition for each side that is given, with parameter names made from `name`: "rec" binds
// :recfrom and :recto. All conditions of a query share one SqlParams, so each call needs its own
// prefix.
void addBounds(QStringList& where, SqlParams& params, const QString& column, const DateBounds& b,
               const QString& name)
{
    if (b.from) {
        where << QStringLiteral("( %1 >= :%2from )").arg(column, name);
        params.append({name + QStringLiteral("from"), *b.from});
    }
    if (b.to) {
        where << QStringLiteral("( %1 <= :%2to )").arg(column, name);
        params.append({name + QStringLiteral("to"), *b.to});
    }
}

QString joined(const QStringList& where)
{
    return where.join(QStringLiteral(" and "));
}

} // namespace

QString ReportDateText(const QDate& date)
{
    // An invalid date, such as one read from an empty or NULL cell, prints empty.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

ReportReader::ReportReader(Connection& connection, const ReportRequest& request)
    : m_connection(connection), m_request(request)
{
    // The request's total to pay is taken for every kind; the technician report adds its own works
    // and parts totals.
    m_totals.toPay = request.totalToPay;
    // The technician report finds its ids here, so constructing its reader already runs queries.
    if (request.kind == ReportKind::Technician)
        readTechnicianOrders();
    else
        m_ids = request.orderIds;
}

// The conditions a cycle `cycle` of order `d` meets to stand in the technician report: a
// work of the technician in it (in the repair dates when they are given), and the cycle's
// own dates.
QString ReportReader::cycleCondition(const QString& cycle, SqlParams& params) const
{
    // `cycle` is the calling query's alias for mobilefaults, written into the text. The bounds
    // bind parameters prefixed rep, rec and iss into the caller's `params`.
    const TechnicianReportFilter& t = m_request.technician;
    QStringList works{QStringLiteral("( w.idmobilefaults = %1.id )").arg(cycle),
                      QStringLiteral("( w.idjobber = :technician )")};
    addBounds(works, params, QStringLiteral("w.daterepair"), t.repaired, QStringLiteral("rep"));
    QStringList where{
        QStringLiteral("exists ( select 1 from mobileworks w where %1 )").arg(joined(works))};
    addBounds(where, params, cycle + QStringLiteral(".datereceive"), t.received,
              QStringLiteral("rec"));
    addBounds(where, params, cycle + QStringLiteral(".dateissue"), t.issued, QStringLiteral("iss"));
    return joined(where);
}

void ReportReader::readTechnicianOrders()
{
    const TechnicianReportFilter& t = m_request.technician;
    // Every query in this method binds these two, and the rest are added as conditions are added.
    SqlParams params{{QStringLiteral("technician"), t.id},
                     {QStringLiteral("credit"), int(order::OnCredit)}};
    // The order's own conditions: never on credit, the list's flag, documents, period.
    QStringList orderWhere{QStringLiteral("( d.statemain <> :credit )")};
    // Every bit of the flag must be set in stateextended, so a flag of several bits matches only
    // orders that have all of them.
    if (t.flag) {
        orderWhere << QStringLiteral("( ( d.stateextended & :flag ) = :flag )");
        params.append({QStringLiteral("flag"), t.flag});
    }
    if (t.documentFrom) {
        orderWhere << QStringLiteral("( d.docnum >= :docfrom )");
        params.append({QStringLiteral("docfrom"), *t.documentFrom});
    }
    if (t.documentTo) {
        orderWhere << QStringLiteral("( d.docnum <= :docto )");
        params.append({QStringLiteral("docto"), *t.documentTo});
    }
    addBounds(orderWhere, params, QStringLiteral("d.daterec"), t.accepted, QStringLiteral("acc"));
    // Built once and reused in the id query and both totals, so all three count the same cycles.
    const QString cycles = cycleCondition(QStringLiteral("d1"), params);

    // An order qualifies when at least one of its cycles has a work by the technician that meets
    // the filter.
    const auto rows = m_connection.queryRows(
        QStringLiteral("select d.id from maindatabase d where %1 and exists ( select 1 from "
                       "mobilefaults d1 where ( d1.idmobilerepair = d.id ) and %2 ) "
                       "order by d.docnum, d.id")
            .arg(joined(orderWhere), cycles),
        params);
    for (const Row& row : rows)
        m_ids << row.value(0).toLongLong();

    // Each work and each part counted once, as the rows show them.
    QStringList worksWhere = orderWhere;
    // Only the works total is narrowed further to the technician's works repaired in the period;
    // the parts total keeps orderWhere under the same cycle condition.
    addBounds(worksWhere, params, QStringLiteral("w2.daterepair"), t.repaired,
              QStringLiteral("wrep"));
    const QByteArray works = m_connection.queryValue(
        QStringLiteral("select sum( w2.costworks ) as costworkstotal from maindatabase d, "
                       "mobilefaults d1, mobileworks w2 where ( d1.idmobilerepair = d.id ) and "
                       "( w2.idmobilefaults = d1.id ) and ( w2.idjobber = :technician ) and "
                       "%1 and %2")
            .arg(joined(worksWhere), cycles),
        params);
    const QByteArray parts = m_connection.queryValue(
        QStringLiteral("select sum( d3.costtotal ) as costsparepartstotal from maindatabase d, "
                       "mobilefaults d1, mobilespareparts d3 where ( d1.idmobilerepair = d.id ) "
                       "and ( d3.idmobilefaults = d1.id ) and ( d3.idjobber = :technician ) and "
                       "%1 and %2")
            .arg(joined(orderWhere), cycles),
        params);
    m_totals.works = moneyOf(QString::fromLatin1(works));
    m_totals.parts = moneyOf(QString::fromLatin1(parts));
}

QList<ReportOrder> ReportReader::next(int count)
{
    using namespace report_field;
    // mid past the end gives an empty list, so once every id is taken the batch is empty and
    // nothing is queried.
    const QList<qint64> batch = m_ids.mid(m_next, count);
    m_next += batch.size();
    if (batch.isEmpty())
        return {};
    const Texts t(m_connection);
    const QString ids = idList(batch);

    // Orders are keyed by id because the IN query returns them in no fixed order; the batch order
    // is restored at the end.
    QHash<qint64, ReportOrder> orders;
    orders.reserve(batch.size());
    for (const Row& r : m_connection.queryRows(
             QStringLiteral("select id, docnum, statemain, clntstate, devicename, imei, client, "
                            "payed, cost3, contacts from maindatabase where id in (%1)")
                 .arg(ids))) {
        ReportOrder o;
        o.id = r[0].toLongLong();
        // State and category are kept outside `fields` and do not print as cells.
        o.state = r[2].toInt();
        o.category = r[3].toInt();
        o.fields = QStringList(OrderFieldCount);
        o.fields[DocNum] = t.number(r[1]);
        o.fields[DeviceName] = t.text(r[4]);
        o.fields[Imei] = t.text(r[5]);
        o.fields[Client] = t.text(r[6]);
        o.fields[Payed] = t.money(r[7]);
        o.fields[Cost3] = t.money(r[8]);
        o.fields[Contacts] = t.text(r[9]);
        orders.insert(o.id, o);
    }

    // The simplified report never reads history, even when a request asks for it.
    if (m_request.history && m_request.kind != ReportKind::Simplified) {
        const bool technician = m_request.kind == ReportKind::Technician;
        SqlParams params;
        QString cycleWhere;
        QString workWhere;
        QString partWhere;
        // For the technician, only his cycles (those cycleCondition accepts under alias f), his
        // works within the repair dates and his parts are read; other kinds read them all.
        if (technician) {
            params.append({QStringLiteral("technician"), m_request.technician.id});
            cycleWhere = QStringLiteral(" and ") + cycleCondition(QStringLiteral("f"), params);
            QStringList works{QStringLiteral("( w.idjobber = :technician )")};
            addBounds(works, params, QStringLiteral("w.daterepair"), m_request.technician.repaired,
                      QStringLiteral("wrep"));
            workWhere = QStringLiteral(" and ") + joined(works);
            partWhere = QStringLiteral(" and ( p.idjobber = :technician )");
        }
        QHash<qint64, ReportCycle*> cycles;
        QStringList cycleIds;
        for (const Row& r : m_connection.queryRows(
                 QStringLiteral("select f.id, f.idmobilerepair, f.timereceive, f.datereceive, "
                                "f.dateissue, f.costrepair, f.costpayed, f.faults, j.name "
                                "from mobilefaults f left join workers j on j.id = f.idjobber "
                                "where f.idmobilerepair in (%1)%2 order by f.idmobilerepair, "
                                "f.id")
                     .arg(ids, cycleWhere),
                 params)) {
            // Rows come sorted by order and then by cycle id, so each order's cycles append in id
            // order; a row whose order is not in the hash is skipped.
            auto order = orders.find(r[1].toLongLong());
            if (order == orders.end())
                continue;
            ReportCycle c;
            c.id = r[0].toLongLong();
            c.fields = QStringList(CycleFieldCount);
            c.fields[TimeReceive] = t.time(r[2]);
            c.fields[DateReceive] = t.date(r[3]);
            c.fields[DateIssue] = t.date(r[4]);
            c.fields[CostRepair] = t.money(r[5]);
            c.fields[CostPayed] = t.money(r[6]);
            c.fields[Faults] = t.text(r[7]);
            c.fields[Technician] = t.text(r[8]);
            order->cycles.append(c);
            cycleIds << QString::number(c.id);
        }
        // Pointers once every cycle stands where it stays.
        for (ReportOrder& o : orders) {
            for (ReportCycle& c : o.cycles)
                cycles.insert(c.id, &c);
        }
        // With no cycles, the works and parts queries are skipped, which also avoids an empty IN
        // list.
        if (!cycleIds.isEmpty()) {
            const QString inCycles = cycleIds.join(u',');
            for (const Row& r : m_connection.queryRows(
                     QStringLiteral("select w.idmobilefaults, w.daterepair, w.costworks, w.works, "
                                    "w.guarantytherm, w.jobbername from mobileworks w where "
                                    "w.idmobilefaults in (%1)%2 order by w.idmobilefaults, w.id")
                         .arg(inCycles, workWhere),
                     params)) {
                // A work whose cycle was not read is skipped; the rows' order keeps each cycle's
                // works in id order.
                ReportCycle* c = cycles.value(r[0].toLongLong());
                if (!c)
                    continue;
                ReportWork w;
                w.fields = QStringList(WorkFieldCount);
                w.fields[DateRepair] = t.date(r[1]);
                w.fields[CostWorks] = t.money(r[2]);
                w.fields[Works] = t.text(r[3]);
                w.fields[GuaranteeDays] = t.number(r[4]);
                w.fields[WorkJobber] = t.text(r[5]);
                c->works.append(w);
            }
            for (const Row& r : m_connection.queryRows(
                     QStringLiteral("select p.idmobilefaults, p.dateinstall, p.costtotal, "
                                    "p.count, n.name, j.name from mobilespareparts p left join "
                                    "workers j on j.id = p.idjobber left join sparepartsnames n "
                                    "on n.id = p.idsparepartname where p.idmobilefaults in "
                                    "(%1)%2 order by p.idmobilefaults, p.id")
                         .arg(inCycles, partWhere),
                     params)) {
                ReportCycle* c = cycles.value(r[0].toLongLong());
                if (!c)
                    continue;
                ReportPart p;
                p.fields = QStringList(PartFieldCount);
                p.fields[DateInstall] = t.date(r[1]);
                p.fields[CostTotal] = t.money(r[2]);
                p.fields[Count] = t.number(r[3]);
                p.fields[PartName] = t.text(r[4]);
                p.fields[PartJobber] = t.text(r[5]);
                c->parts.append(p);
            }
        }
    }

    QList<ReportOrder> result;
    result.reserve(batch.size());
    // Hash values are moved out here, so `orders` must not be read after this loop.
    for (const qint64 id : batch) {
        // An order deleted since the list was read is left out.
        auto order = orders.find(id);
        if (order != orders.end())
            result.append(std::move(*order));
    }
    return result;
}

QList<ReportOrder> ReportReader::readAll()
{
    QList<ReportOrder> all;
    // Reads batches of 500 ids until atEnd; each next call moves m_next forward, so the loop
    // reaches the end of the ids.
    while (!atEnd())
        all += next(500);
    return all;
}

Money TotalToPay(Connection& connection, const QString& listSql, const QString& condition,
                 const SqlParams& params)
{
    // Wraps the list query as a subquery named "listed", so `condition` must refer to its columns
    // as listed.x; an empty condition sums every listed row.
    QString sql =
        QStringLiteral("select sum( listed.cost3 ) as totalcost from ( %1 ) listed").arg(listSql);
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    return moneyOf(QString::fromLatin1(connection.queryValue(sql, params)));
}

} // namespace mendora
