/*
 * Writes a report as one streamed HTML file. The constructor opens and truncates the file and
 * writes the document head: language, style, title, printed time, the summary when the report puts
 * it in the title, and the header row. Each write() turns one batch of orders into table rows
 * through FlattenReport and the report's band columns. finish() closes the table, appends the
 * summary table, flushes and closes. The calls must come in that order: the constructor, any
 * number of write() calls, then finish() once. Every text passes through put(), which throws
 * ReportError on a short write.
 */
#include "reports/report_html.h"

#include "locale/locales.h"
#include "locale/message_format.h"
#include "reports/report_error.h"
#include "reports/report_messages.h"

namespace mendora {

namespace {

// The row classes come from bandClass(); number, bold and text come from each column's flags in
// write().
const char* const Style = R"(<style>
body { font-family: sans-serif; font-size: 9pt; }
h1 { font-size: 11pt; }
table { border-collapse: collapse; width: 100%; }
thead th { border: 1px solid #000; text-align: left; padding: 2px 4px; }
td { padding: 1px 4px; vertical-align: top; }
tr.order td { font-weight: normal; border-top: 1px solid #888; }
tr.cycle td, tr.work td, tr.part td { border-top: 1px solid #ddd; }
td.number { text-align: right; white-space: nowrap; }
td.bold, .summary th { font-weight: bold; }
td.text { white-space: pre-wrap; }
.summary { margin-top: 6px; border: 1px solid #000; }
.summary th, .summary td { padding: 2px 6px; text-align: left; }
</style>
)";

// The empty string is returned only for a value outside the four BandKind members.
const char* bandClass(BandKind kind)
{
    switch (kind) {
    case BandKind::Order:
        return "order";
    case BandKind::Cycle:
        return "cycle";
    case BandKind::Work:
        return "work";
    case BandKind::Part:
        return "part";
    }
    return "";
}

// Escapes &, <, > and quotes, so field texts cannot add markup.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

HtmlReportWriter::HtmlReportWriter(const QString& file, const ReportDescription& report,
                                   const QDateTime& printed, const ReportTotals& totals)
    : m_file(file), m_report(report), m_totals(totals)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ReportError(FormatMessage(Locales().TranslateMessage(report_messages::WriteFailed),
                                        {file, m_file.errorString()}));
    // A current language of 1033 gives "en", 1049 gives "ru", and any other value gives "uk".
    QString head = QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n"
                                  "<meta charset=\"utf-8\">\n<title>%2</title>\n")
                       .arg(Locales().CurrentLanguage() == 1033   ? QStringLiteral("en")
                            : Locales().CurrentLanguage() == 1049 ? QStringLiteral("ru")
                                                                  : QStringLiteral("uk"),
                            esc(report.title));
    head += QString::fromLatin1(Style);
    head += QStringLiteral("</head>\n<body>\n<h1>%1</h1>\n<p class=\"printed\">%2</p>\n")
                .arg(esc(report.title), esc(PrintedText(printed)));
    // The summary table in finish() is written regardless, so such reports show the totals twice.
    if (report.summaryInTitle) {
        head += QStringLiteral("<p class=\"totals\">");
        for (const SummaryItem& item : SummaryItems(report.kind, totals))
            head += QStringLiteral("<b>%1</b> %2 ").arg(esc(item.caption), esc(item.value));
        head += QStringLiteral("</p>\n");
    }
    head += QStringLiteral("<table class=\"report\">\n<thead><tr>");
    for (const HeaderColumn& h : report.headers)
        head += QStringLiteral("<th>%1</th>").arg(esc(h.caption));
    head += QStringLiteral("</tr></thead>\n<tbody>\n");
    put(head);
}

void HtmlReportWriter::put(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (m_file.write(bytes) != bytes.size())
        throw ReportError(FormatMessage(Locales().TranslateMessage(report_messages::WriteFailed),
                                        {m_file.fileName(), m_file.errorString()}));
}

void HtmlReportWriter::write(const QList<ReportOrder>& orders)
{
    QString html;
    // The whole batch is built into one string, so each batch costs one put().
    for (const BandRow& row : FlattenReport(orders, m_report)) {
        const BandDescription* band = m_report.band(row.kind);
        html += QStringLiteral("<tr class=\"%1\">").arg(QLatin1String(bandClass(row.kind)));
        // Nested rows stand under the model column.
        if (row.kind != BandKind::Order)
            html += QStringLiteral("<td></td>");
        // A right-aligned bold column gets class="number bold"; a column with no flags gets a bare
        // <td>.
        for (const BandColumn& c : band->columns) {
            QStringList classes;
            if (c.alignRight)
                classes << QStringLiteral("number");
            if (c.bold)
                classes << QStringLiteral("bold");
            if (c.wraps)
                classes << QStringLiteral("text");
            html += classes.isEmpty() ? QStringLiteral("<td>")
                                      : QStringLiteral("<td class=\"%1\">").arg(classes.join(u' '));
            html += esc(CellText(c, row.fields));
            // A non-negative `under` is an index into row.fields whose text goes on a second line
            // of the same cell.
            if (c.under >= 0)
                html += QStringLiteral("<br>") + esc(row.fields.at(c.under));
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    put(html);
}

void HtmlReportWriter::finish()
{
    QString tail = QStringLiteral("</tbody>\n</table>\n<table class=\"summary\"><tr>");
    for (const SummaryItem& item : SummaryItems(m_report.kind, m_totals))
        tail += QStringLiteral("<th>%1</th><td>%2</td>").arg(esc(item.caption), esc(item.value));
    tail += QStringLiteral("</tr></table>\n</body>\n</html>\n");
    put(tail);
    // Checked before close() because close() reports no result, and a write that failed only on
    // flushing would otherwise go unnoticed.
    if (!m_file.flush())
        throw ReportError(FormatMessage(Locales().TranslateMessage(report_messages::WriteFailed),
                                        {m_file.fileName(), m_file.errorString()}));
    m_file.close();
}

} // namespace mendora
