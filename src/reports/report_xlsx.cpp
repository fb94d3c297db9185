/*
 * Writes report rows into one libxlsxwriter worksheet in constant-memory mode, so rows are written
 * strictly top to bottom. Each order row fills columns First to ContactsColumn, colouring the
 * number by StateColour and the client by its group colour. With history, each repair cycle adds a
 * received row, an issued row and one row per work and part, with descriptions merged over Third
 * and Fourth. Cell formats are cached per fill, boldness and number format. finish closes the
 * workbook, while a writer destroyed before finishing closes and deletes the file.
 */
#include "reports/report_xlsx.h"

#include "data/order_states.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "reports/report_error.h"
#include "reports/report_messages.h"

#include <QFile>
#include <utility>
#include <xlsxwriter.h>

namespace mendora {

namespace {

// Columns of the sheet, from 0.
enum Column
{
    First,
    Second,
    Third,
    Fourth,
    PayedColumn,
    Cost3Column,
    ContactsColumn,
    WorksCostColumn,
    PartsCostColumn,
    // JobberColumn shares index 6 with ContactsColumn: contacts appear on order rows, jobbers on
    // work and part rows.
    JobberColumn = ContactsColumn,
};

// A colour with red in the low byte as #RRGGBB.
qint32 rgbOf(qint32 windowsColour)
{
    // Swaps the low and high bytes and keeps the middle one; e.g. 0x123456 becomes 0x563412.
    return ((windowsColour & 0xFF) << 16) | (windowsColour & 0xFF00) |
           ((windowsColour >> 16) & 0xFF);
}

void check(lxw_error error, const QString& file)
{
    // Turns any libxlsxwriter error into a ReportError naming the file and the library's own error
    // text.
    if (error != LXW_NO_ERROR)
        throw ReportError(FormatMessage(Locales().TranslateMessage(report_messages::WriteFailed),
                                        {file, QString::fromUtf8(lxw_strerror(error))}));
}

} // namespace

qint32 XlsxReportWriter::StateColour(int state)
{
    // Completed is written directly as #RRGGBB while the others pass through rgbOf; any other
    // state gives -1, which write treats as no state fill.
    switch (state) {
    case order::Accepted:
        return rgbOf(255);
    case order::InRepair:
        return rgbOf(65535);
    case order::Completed:
        return 0x15D000; // RGB(21, 208, 0)
    case order::Issued:
        return rgbOf(16711680);
    case 6:
        return rgbOf(8388736);
    default:
        return -1;
    }
}

XlsxReportWriter::XlsxReportWriter(const QString& file, ReportKind kind, bool history,
                                   const QHash<int, qint32>& groupColours)
    : m_file(file), m_kind(kind), m_history(history), m_groupColours(groupColours)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    const QByteArray path = QFile::encodeName(file);
    m_workbook = workbook_new_opt(path.constData(), &options);
    // A missing workbook or sheet both end in the same file-creation error, thrown from the
    // constructor.
    if (m_workbook)
        m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    if (!m_sheet)
        check(LXW_ERROR_CREATING_XLSX_FILE, file);
    using namespace report_messages;
    // Translated once, in the order write indexes them: 0 received, 1 issued, 2 works, 3 parts.
    const QStringView labels[] = {Received, Issued, WorksLabel, PartsLabel};
    for (int i = 0; i < 4; ++i)
        m_labels[i] = Locales().TranslateMessage(labels[i]);
}

XlsxReportWriter::~XlsxReportWriter()
{
    // A writer that did not finish leaves nothing behind.
    if (m_workbook) {
        workbook_close(m_workbook);
        QFile::remove(m_file);
    }
}

lxw_format* XlsxReportWriter::format(qint32 fillColour, bool bold, const char* numberFormat)
{
    // One format exists per distinct combination of fill, bold and number format, so repeated
    // cells share it.
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(fillColour)
                            .arg(bold)
                            .arg(QLatin1String(numberFormat ? numberFormat : ""));
    if (lxw_format* known = m_formats.value(key))
        return known;
    lxw_format* f = workbook_add_format(m_workbook);
    // A negative fill means no pattern, so the cell keeps the default background.
    if (fillColour >= 0) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, lxw_color_t(fillColour));
    }
    if (bold)
        format_set_bold(f);
    if (numberFormat)
        format_set_num_format(f, numberFormat);
    m_formats.insert(key, f);
    return f;
}

lxw_format* XlsxReportWriter::labelFormat()
{
    // Bold 8-point, created on first use and shared by every label cell.
    if (!m_label) {
        m_label = workbook_add_format(m_workbook);
        format_set_bold(m_label);
        format_set_font_size(m_label, 8);
    }
    return m_label;
}

void XlsxReportWriter::text(int column, const QString& value, lxw_format* format)
{
    const QByteArray bytes = value.toUtf8();
    // Empty values become blank cells that still carry the format, so fills show on empty cells
    // too.
    check(bytes.isEmpty() ? worksheet_write_blank(m_sheet, m_row, lxw_col_t(column), format)
                          : worksheet_write_string(m_sheet, m_row, lxw_col_t(column),
                                                   bytes.constData(), format),
          m_file);
}

void XlsxReportWriter::write(const QList<ReportOrder>& orders)
{
    using namespace report_field;
    // Checks one row per order in this batch against the sheet's row limit before anything is
    // written.
    if (m_row + quint32(orders.size()) >= LXW_ROW_MAX)
        check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, m_file);
    const auto merged = [this](const QString& value) {
        const QByteArray bytes = value.toUtf8();
        // Merged ranges get no format; the text goes over Third to Fourth of the current row.
        check(
            worksheet_merge_range(m_sheet, m_row, Third, m_row, Fourth, bytes.constData(), nullptr),
            m_file);
    };
    for (const ReportOrder& order : orders) {
        m_any = true;
        lxw_format* light = format(ReportLightFill, true);
        const qint32 state = StateColour(order.state);
        // An order whose state has no colour gets -1 here and falls back to the light fill.
        text(First, order.fields[DocNum], state >= 0 ? format(state, true) : light);
        text(Second, order.fields[DeviceName], light);
        text(Third, order.fields[Imei], format(ReportLightFill, true, "0"));
        const auto group = m_groupColours.constFind(order.category);
        // The group colour applies only to a positive category found in the map, converted from
        // red-low by rgbOf.
        text(Fourth, order.fields[Client],
             order.category > 0 && group != m_groupColours.constEnd() ? format(rgbOf(*group), true)
                                                                      : light);
        const bool general = m_kind == ReportKind::General;
        // Payed, Cost3 and Contacts hold values only for the General kind; otherwise those cells
        // stay blank but keep the light fill.
        text(PayedColumn, general ? order.fields[report_field::Payed] : QString(), light);
        text(Cost3Column, general ? order.fields[report_field::Cost3] : QString(), light);
        text(ContactsColumn, general ? order.fields[report_field::Contacts] : QString(),
             format(ReportLightFill, true, "0"));
        ++m_row;
        // Without history each order takes exactly one row.
        if (!m_history)
            continue;
        for (const ReportCycle& cycle : order.cycles) {
            text(First, m_labels[0], labelFormat());
            text(Second, cycle.fields[DateReceive], nullptr);
            merged(cycle.fields[Faults]);
            ++m_row;
            text(First, m_labels[1], labelFormat());
            text(Second, cycle.fields[DateIssue], nullptr);
            ++m_row;
            for (qsizetype i = 0; i < cycle.works.size(); ++i) {
                const QStringList& w = cycle.works[i].fields;
                // Only the first work row carries the works label; later rows leave First empty.
                if (i == 0)
                    text(First, m_labels[2], labelFormat());
                text(Second, w[DateRepair], nullptr);
                merged(w[Works]);
                text(JobberColumn, w[WorkJobber], nullptr);
                text(WorksCostColumn, w[CostWorks], format(ReportLightFill, false));
                ++m_row;
            }
            // Each cycle's parts follow its works.
            for (qsizetype i = 0; i < cycle.parts.size(); ++i) {
                const QStringList& p = cycle.parts[i].fields;
                if (i == 0)
                    text(First, m_labels[3], labelFormat());
                text(Second, p[DateInstall], nullptr);
                merged(p[PartName]);
                text(JobberColumn, p[PartJobber], nullptr);
                text(PartsCostColumn, p[CostTotal], format(ReportLightFill, false));
                ++m_row;
            }
        }
    }
}

void XlsxReportWriter::finish()
{
    // Widths are applied only when at least one order was written; ReportColumnWidths covers the
    // first seven columns only, so the two cost columns keep the default width.
    if (m_any) {
        for (int c = 0; c < int(std::size(ReportColumnWidths)); ++c)
            check(worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), ReportColumnWidths[c],
                                       nullptr),
                  m_file);
    }
    // The pointer is cleared before closing, so the destructor will not delete a finished file
    // even if closing fails.
    lxw_workbook* workbook = std::exchange(m_workbook, nullptr);
    check(workbook_close(workbook), m_file);
}

} // namespace mendora
