#pragma once

#include "data/connection.h"
#include "data/money.h"
#include "reports/report_kinds.h"

#include <optional>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace mendora {

class Connection;

// The rows of a report as they are shown: every value already a text (dates as dd.MM.yyyy,
// amounts with the decimal separator of the user's locale), indexed by report_field.
struct ReportPart
{
    QStringList fields;
};
struct ReportWork
{
    QStringList fields;
};
struct ReportCycle
{
    qint64 id = 0;
    QStringList fields;
    QList<ReportWork> works;
    QList<ReportPart> parts;
};
struct ReportOrder
{
    qint64 id = 0;
    int state = 0;    // statemain
    int category = 0; // clntstate, the client group
    QStringList fields;
    QList<ReportCycle> cycles;
};

// The sums a report's title and summary show.
struct ReportTotals
{
    Money toPay;
    Money works; // the technician report's works and parts
    Money parts;
};

struct DateBounds
{
    std::optional<QDate> from;
    std::optional<QDate> to;
};

// The technician report's choice: the technician and the filter panel's rows that narrow it.
struct TechnicianReportFilter
{
    int id = 0;
    QString name;
    DateBounds received; // the cycle's datereceive
    DateBounds issued;   // the cycle's dateissue
    DateBounds repaired; // the works' daterepair
    std::optional<qint64> documentFrom;
    std::optional<qint64> documentTo;
    // The order flag the list's flag tab shows (guarantee, new cost, not done, refused); 0:
    // none.
    qint64 flag = 0;
    DateBounds accepted; // the order's daterec (the command line's period)
};

// Everything a report needs to be read anew, on any thread and any connection.
struct ReportRequest
{
    ReportKind kind = ReportKind::General;
    // False: order rows only (the general report to Excel with "Не показувати історію ремонтів").
    bool history = true;
    // Kinds 1, 2 and 4: the orders, in the order the list shows them.
    QList<qint64> orderIds;
    // Kind 3.
    TechnicianReportFilter technician;
    // Kinds 1, 2 and 4: the amount to pay of the listed orders, read before.
    Money totalToPay;
    QDateTime printed;
    // Where a job of its own reads.
    ConnectionParams server;
};

// A date as the reports show it.
QString ReportDateText(const QDate& date);

// Reads a report's orders from the server in batches, each order with its cycles, works and
// parts (or alone when the request has no history). For the technician report it first
// reads the technician's orders and the works and parts totals. Every value from outside
// reaches the server bound.
class ReportReader
{
public:
    ReportReader(Connection& connection, const ReportRequest& request);

    // The number of orders the report holds.
    int orderCount() const { return int(m_ids.size()); }
    const ReportTotals& totals() const { return m_totals; }
    bool atEnd() const { return m_next >= m_ids.size(); }
    // The next orders, at most `count`, in report order.
    QList<ReportOrder> next(int count);
    // Every order that remains.
    QList<ReportOrder> readAll();

private:
    void readTechnicianOrders();
    QString cycleCondition(const QString& cycle, SqlParams& params) const;

    Connection& m_connection;
    ReportRequest m_request;
    QList<qint64> m_ids;
    qsizetype m_next = 0;
    ReportTotals m_totals;
};

// The sum of `cost3` over the orders that `listSql` (a statement over maindatabase with its
// parameters) lists, narrowed by `condition` on its columns (already bound into `params`).
Money TotalToPay(Connection& connection, const QString& listSql, const QString& condition,
                 const SqlParams& params);

} // namespace mendora
