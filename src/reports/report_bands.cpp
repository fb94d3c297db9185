/*
 * Builds the band descriptions that every report output lays out, and turns read orders into the
 * flat list of rows that gets printed. DescribeReport chooses the header columns and the order,
 * cycle, work and part bands for a report kind. FlattenReport then walks the orders in print order
 * and keeps only the row kinds the description has a band for. CellText and PrintedText give the
 * texts that a cell and the title print. All positions are millimetres from the left margin, and
 * the order columns end at 164 + 26 = 190 mm, the width between the two 10 mm margins.
 */
#include "reports/report_bands.h"

#include "locale/locales.h"
#include "reports/report_messages.h"

namespace mendora {

namespace {

// Looks the text up through Locales on each call, so a description built later follows the current
// language.
QString tr(QStringView text)
{
    return Locales().TranslateMessage(text);
}

// The columns of the order row and of the column headers.
const double OrderLeft[] = {0, 14, 52, 84, 128, 146, 164};
// Left edges and widths in millimetres, indexed by the position of the order band's column.
// DescribeReport reuses the first five or six for the headers, so each header stands over its
// cell.
const double OrderWidth[] = {13, 37, 31, 43, 17, 17, 26};

// Columns follow the order of `fields`, and the money and contacts columns are skipped by
// position, so each position in OrderLeft and OrderWidth must match the same position in `fields`.
BandDescription orderBand(bool withMoney, bool withContacts)
{
    using namespace report_field;
    BandDescription band{BandKind::Order, {}};
    const int fields[] = {DocNum, DeviceName, Imei, Client, Payed, Cost3, Contacts};
    for (int i = 0; i < OrderFieldCount; ++i) {
        if ((i == Cost3 && !withMoney) || (i == Contacts && !withContacts))
            continue;
        BandColumn c{OrderLeft[i], OrderWidth[i], fields[i]};
        // The document number and the cost to pay print bold; the paid amount and the cost to pay
        // are right-aligned.
        c.bold = i == DocNum || i == Cost3;
        c.alignRight = i == Payed || i == Cost3;
        band.columns << c;
    }
    return band;
}

} // namespace

// Returns the first band of that kind, or nullptr when the report prints none. The pointer points
// into `bands` and lasts only while that list is unchanged.
const BandDescription* ReportDescription::band(BandKind kind) const
{
    for (const BandDescription& b : bands) {
        if (b.kind == kind)
            return &b;
    }
    return nullptr;
}

QString ReportTitle(ReportKind kind)
{
    using namespace report_messages;
    switch (kind) {
    case ReportKind::General:
        return tr(GeneralTitle);
    case ReportKind::Client:
        return tr(ClientTitle);
    case ReportKind::Technician:
        return tr(TechnicianTitle);
    case ReportKind::Simplified:
        return tr(SimplifiedTitle);
    }
    // Reached only for a kind value that none of the cases name; the title is then empty.
    return {};
}

ReportDescription DescribeReport(ReportKind kind, bool history)
{
    using namespace report_field;
    using namespace report_messages;
    ReportDescription r;
    r.kind = kind;
    r.title = ReportTitle(kind);
    // The technician report drops the cost-to-pay and contacts columns, giving five headers and an
    // order band without money or contacts, and it shows its totals under the title instead.
    const bool technician = kind == ReportKind::Technician;
    const QStringView headers[] = {NumberHeader, ModelHeader, ImeiHeader,
                                   OwnerHeader,  PaidHeader,  ToPayHeader};
    // The last value right-aligns the paid and to-pay headers, positions 4 and 5, over their
    // right-aligned money cells.
    for (int i = 0; i < (technician ? 5 : 6); ++i)
        r.headers << HeaderColumn{OrderLeft[i], OrderWidth[i], tr(headers[i]), i >= 4};
    r.bands << orderBand(!technician, !technician);
    r.summaryInTitle = technician;
    // Without history, and always for the simplified report, only order rows print.
    if (!history || kind == ReportKind::Simplified)
        return r;

    // Cell initialisers read {left, width, field, under, bold, alignRight, wraps, suffix}, so
    // DateIssue prints under DateReceive and CostPayed under CostRepair.
    const QString days = u' ' + tr(Days);
    // Nested rows start under the model column.
    BandDescription cycle{
        BandKind::Cycle,
        {{14, 12, TimeReceive},
         {27, 17, DateReceive, DateIssue},
         {45, 17, CostRepair, CostPayed, false, true},
         {64, kind == ReportKind::General ? 94.0 : 126.0, Faults, -1, false, false, true}}};
    // In the general report the faults cell ends at 64 + 94 = 158 mm, which leaves 160–190 free
    // for the technician. Other kinds stretch it to 64 + 126 = 190.
    if (kind == ReportKind::General)
        cycle.columns << BandColumn{160, 30, Technician};
    r.bands << cycle;

    // The client report leaves out costs and jobbers. The works text runs 45–170 mm and wraps, the
    // guarantee days take 172–190 with the days suffix, and the part name takes 45–190.
    if (kind == ReportKind::Client) {
        r.bands << BandDescription{BandKind::Work,
                                   {{27, 17, DateRepair},
                                    {45, 125, Works, -1, false, false, true},
                                    {172, 18, GuaranteeDays, -1, false, true, false, days}}};
        r.bands << BandDescription{BandKind::Part, {{27, 17, DateInstall}, {45, 145, PartName}}};
        return r;
    }
    // The general and technician reports with history show costs, count and each work's or part's
    // jobber at 160–190 mm.
    r.bands << BandDescription{BandKind::Work,
                               {{27, 17, DateRepair},
                                {45, 17, CostWorks, -1, false, true},
                                {64, 80, Works, -1, false, false, true},
                                {145, 14, GuaranteeDays, -1, false, true, false, days},
                                {160, 30, WorkJobber}}};
    r.bands << BandDescription{BandKind::Part,
                               {{27, 17, DateInstall},
                                {45, 17, CostTotal, -1, false, true},
                                {64, 10, Count, -1, false, true},
                                {76, 82, PartName},
                                {160, 30, PartJobber}}};
    return r;
}

QList<SummaryItem> SummaryItems(ReportKind kind, const ReportTotals& totals)
{
    using namespace report_messages;
    // The first item of each list has an empty value and heads the amounts that follow it.
    if (kind == ReportKind::Technician)
        return {{tr(Total), QString()},
                {tr(WorksTotal), moneyText(totals.works)},
                {tr(PartsTotal), moneyText(totals.parts)}};
    return {{tr(Total), QString()}, {tr(ToPayHeader), moneyText(totals.toPay)}};
}

QList<BandRow> FlattenReport(const QList<ReportOrder>& orders, const ReportDescription& report)
{
    // Work and part rows hang under cycle rows, so a report without a cycle band prints neither of
    // them, whatever bands it has for them.
    const bool cycles = report.band(BandKind::Cycle);
    const bool works = report.band(BandKind::Work);
    const bool parts = report.band(BandKind::Part);
    QList<BandRow> rows;
    for (const ReportOrder& order : orders) {
        rows.append({BandKind::Order, order.fields});
        if (!cycles)
            continue;
        for (const ReportCycle& cycle : order.cycles) {
            rows.append({BandKind::Cycle, cycle.fields});
            if (works) {
                for (const ReportWork& work : cycle.works)
                    rows.append({BandKind::Work, work.fields});
            }
            if (parts) {
                for (const ReportPart& part : cycle.parts)
                    rows.append({BandKind::Part, part.fields});
            }
        }
    }
    return rows;
}

} // namespace mendora

namespace mendora {

QString PrintedText(const QDateTime& printed)
{
    return printed.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString CellText(const BandColumn& column, const QStringList& fields)
{
    // column.field must be a valid index into the row's fields.
    const QString& value = fields.at(column.field);
    // An empty field stays empty, so a suffix such as the guarantee days never prints on its own.
    return value.isEmpty() ? value : value + column.suffix;
}

} // namespace mendora
