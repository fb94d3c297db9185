#pragma once

#include "reports/report_data.h"
#include "reports/report_kinds.h"

#include <QList>
#include <QString>

namespace mendora {

// A report's layout as a description of its bands, in millimetres from the left margin of
// an A4 portrait page: what the preview, the PDF and the HTML file lay out.

// One cell of a row band: a field, with a second one printed under it in the same cell.
struct BandColumn
{
    double left = 0;
    double width = 0;
    int field = 0;
    int under = -1;
    bool bold = false;
    bool alignRight = false;
    // Long texts (faults, works) run onto further lines; other cells are cut at the width.
    bool wraps = false;
    QString suffix{}; // " дн." after the guarantee days
};

struct BandDescription
{
    BandKind kind = BandKind::Order;
    QList<BandColumn> columns;
};

struct HeaderColumn
{
    double left = 0;
    double width = 0;
    QString caption;
    bool alignRight = false;
};

// A caption in bold and its value, in the summary (and the technician report's title).
struct SummaryItem
{
    QString caption;
    QString value;
};

struct ReportDescription
{
    ReportKind kind = ReportKind::General;
    QString title;
    QList<HeaderColumn> headers;
    // The bands the report prints, by kind; a kind it lacks is not printed.
    QList<BandDescription> bands;
    // The technician report repeats its summary under the title.
    bool summaryInTitle = false;

    const BandDescription* band(BandKind kind) const;
};

// Page and type of every report.
namespace report_page {
inline constexpr double WidthMm = 210;
inline constexpr double HeightMm = 297;
inline constexpr double MarginMm = 10;
inline constexpr double TitlePoints = 8;
inline constexpr double TextPoints = 7;
} // namespace report_page

// The description of a report, its texts translated into the current language.
ReportDescription DescribeReport(ReportKind kind, bool history = true);
// The summary: "Всього" and the amount to pay, or for the technician report the works and
// parts totals.
QList<SummaryItem> SummaryItems(ReportKind kind, const ReportTotals& totals);
// The report's title, translated.
QString ReportTitle(ReportKind kind);

// One printed row: its band and its field texts.
struct BandRow
{
    BandKind kind;
    QStringList fields;
};
// The rows of some orders in print order: each order, then per cycle the cycle, its works
// and its parts; only the kinds the description prints.
QList<BandRow> FlattenReport(const QList<ReportOrder>& orders, const ReportDescription& report);

} // namespace mendora

namespace mendora {
// The date and time a report was made, as its title shows them.
QString PrintedText(const QDateTime& printed);
// A cell's text as printed: the field with its suffix (an empty field prints nothing).
QString CellText(const BandColumn& column, const QStringList& fields);
} // namespace mendora
