/*
 * Paginates and paints a banded report in a fixed space of Dpi dots per inch. append flattens
 * orders into band rows and caches each row's height. layOut then cuts pages from m_nextRow on,
 * holding back the last page until finish is called, and puts the summary on a page once it fits.
 * paintPage draws one laid-out page: the title on the first page, then the header, the rows, any
 * summary and the page number at the foot. PaintReportPages ties these together for a paged
 * device, scaling the painter from dots to device units.
 */
#include "reports/band_layout.h"

#include <cmath>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace mendora {

namespace {

// Caps how many lines a single wrapped cell can add to its row's height.
constexpr double LinesPerCellAtMost = 60;

QFont reportFont(double points, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Points convert to pixels at Dpi as points × Dpi / 72, rounded. For example, a Dpi of 300
    // would turn 9 points into 37.5, rounded to 38.
    font.setPixelSize(int(std::lround(points * BandLayout::Dpi / 72)));
    font.setBold(bold);
    return font;
}

} // namespace

BandLayout::BandLayout(ReportDescription report, const QDateTime& printed,
                       const ReportTotals& totals)
    : m_report(std::move(report)), m_printed(printed), m_totals(totals),
      m_text(reportFont(report_page::TextPoints, false)),
      m_bold(reportFont(report_page::TextPoints, true)),
      m_title(reportFont(report_page::TitlePoints, true))
{
    // One text line's spacing is the unit for row, header, summary and foot heights.
    m_line = QFontMetricsF(m_text).lineSpacing();
    m_rowGap = dots(0.6);
}

void BandLayout::scaleTo(QPainter& painter, const QPaintDevice& device)
{
    // Painting happens in dots, and this scales them to the device's logical resolution in each
    // direction.
    painter.scale(device.logicalDpiX() / Dpi, device.logicalDpiY() / Dpi);
}

double BandLayout::rowHeight(const BandRow& row) const
{
    const BandDescription* band = m_report.band(row.kind);
    double lines = 1;
    const QFontMetricsF metrics(m_text);
    for (const BandColumn& c : band->columns) {
        // A column with a second field under it needs at least two lines.
        if (c.under >= 0)
            lines = std::max(lines, 2.0);
        if (!c.wraps)
            continue;
        const QString text = CellText(c, row.fields);
        const double width = dots(c.width);
        // Cells that fit on one line and have no line break skip the wrapping measure.
        if (!text.contains(u'\n') && metrics.horizontalAdvance(text) <= width)
            continue;
        // The cell is measured in a very tall rectangle, so only the width limits wrapping. A
        // bound 3.2 line spacings tall rounds up to 4 lines.
        const QRectF bounds =
            metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text);
        lines = std::max(lines, std::min(LinesPerCellAtMost, std::ceil(bounds.height() / m_line)));
    }
    // Height is lines × line spacing plus the row gap, which paintRow splits so half sits above
    // the text.
    return lines * m_line + m_rowGap;
}

double BandLayout::titleHeight() const
{
    const double title = QFontMetricsF(m_title).lineSpacing();
    // The title line, plus a line when the summary items are shown in the title, plus 2 mm of
    // space.
    return title + (m_report.summaryInTitle ? m_line : 0) + dots(2);
}

double BandLayout::headerHeight() const
{
    return m_line + dots(1.6);
}

double BandLayout::summaryHeight() const
{
    return m_line + dots(3);
}

void BandLayout::append(const QList<ReportOrder>& orders)
{
    for (BandRow& row : FlattenReport(orders, m_report)) {
        // Heights are computed on append, so layOut never measures text. m_heights and m_rows stay
        // index-aligned.
        m_heights.append(rowHeight(row));
        m_rows.append(std::move(row));
    }
}

int BandLayout::layOut(int maxPages)
{
    const double top = dots(report_page::MarginMm);
    // The foot keeps a line for the page number.
    const double bottom = dots(report_page::HeightMm - report_page::MarginMm) - m_line;
    int made = 0;
    while (!m_complete && made < maxPages) {
        // Only the first page carries the title; every page carries a header.
        double y = top + (m_pages.isEmpty() ? titleHeight() : 0) + headerHeight();
        Page page{m_nextRow, 0, false};
        int row = m_nextRow;
        // A page takes rows while they fit above the foot. The first row is taken even if it alone
        // is too tall, so each page with rows left advances by at least one.
        while (row < m_rows.size() && (y + m_heights[row] <= bottom || row == page.firstRow)) {
            y += m_heights[row];
            ++row;
        }
        // Until finish, a page that would end at the last known row is not made, since more rows
        // may still fill it. Pages already made stay fixed.
        if (row == m_rows.size() && !m_finished)
            break; // the page waits for more rows
        page.rowCount = row - page.firstRow;
        // The summary goes on the page with the last row only if it fits below that row. Otherwise
        // m_complete stays false, and the next pass makes a page with no rows that holds just the
        // summary.
        if (row == m_rows.size() && y + summaryHeight() <= bottom) {
            page.summary = true;
            m_complete = true;
        }
        m_nextRow = row;
        m_pages.append(page);
        ++made;
    }
    return pageCount();
}

void BandLayout::drawCell(QPainter& p, const QRectF& cell, const QString& text, bool bold,
                          bool right, bool wraps) const
{
    if (text.isEmpty())
        return;
    p.setFont(bold ? m_bold : m_text);
    const int align = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    // Wrapping is used only when the cell is taller than 1.5 lines. Otherwise the text is
    // flattened onto one line and elided at the right.
    if (wraps && cell.height() > m_line * 1.5) {
        p.drawText(cell, align | Qt::TextWordWrap, text);
        return;
    }
    const QFontMetricsF metrics(bold ? m_bold : m_text);
    QString shown = text;
    if (shown.contains(u'\n'))
        shown.replace(u'\n', u' ');
    if (metrics.horizontalAdvance(shown) > cell.width())
        shown = metrics.elidedText(shown, Qt::ElideRight, cell.width());
    p.drawText(cell, align | Qt::TextSingleLine, shown);
}

void BandLayout::paintTitle(QPainter& p, double& y) const
{
    const double left = dots(report_page::MarginMm);
    const double width = dots(report_page::WidthMm - 2 * report_page::MarginMm);
    const double title = QFontMetricsF(m_title).lineSpacing();
    p.setFont(m_title);
    p.drawText(QRectF(left, y, width, title), Qt::AlignLeft | Qt::AlignTop, m_report.title);
    p.setFont(m_text);
    p.drawText(QRectF(left, y, width, title), Qt::AlignRight | Qt::AlignTop,
               PrintedText(m_printed));
    y += title;
    if (m_report.summaryInTitle) {
        double x = left;
        for (const SummaryItem& item : SummaryItems(m_report.kind, m_totals)) {
            p.setFont(m_bold);
            // Title summary items run left to right: each value starts 1.5 mm after its caption,
            // and the next item starts 6 mm after that value.
            p.drawText(QPointF(x, y + QFontMetricsF(m_bold).ascent()), item.caption);
            x += QFontMetricsF(m_bold).horizontalAdvance(item.caption) + dots(1.5);
            p.setFont(m_text);
            p.drawText(QPointF(x, y + QFontMetricsF(m_text).ascent()), item.value);
            x += QFontMetricsF(m_text).horizontalAdvance(item.value) + dots(6);
        }
        y += m_line;
    }
    y += dots(2);
}

void BandLayout::paintHeader(QPainter& p, double& y) const
{
    const double left = dots(report_page::MarginMm);
    const double width = dots(report_page::WidthMm - 2 * report_page::MarginMm);
    // The box leaves 0.6 mm of headerHeight's 1.6 mm margin below it.
    const QRectF box(left, y, width, headerHeight() - dots(0.6));
    p.drawRect(box);
    for (const HeaderColumn& h : m_report.headers)
        drawCell(p, QRectF(left + dots(h.left) + dots(0.5), y + dots(0.5), dots(h.width), m_line),
                 h.caption, false, h.alignRight, false);
    y += headerHeight();
}

void BandLayout::paintRow(QPainter& p, const BandRow& row, double y, double height) const
{
    const double left = dots(report_page::MarginMm);
    const BandDescription* band = m_report.band(row.kind);
    const double top = y + m_rowGap / 2;
    // Bands other than Order get a rule at the row's top, running from their first column to the
    // right margin.
    if (row.kind != BandKind::Order && !band->columns.isEmpty())
        p.drawLine(QPointF(left + dots(band->columns.first().left), y),
                   QPointF(left + dots(report_page::WidthMm - 2 * report_page::MarginMm), y));
    for (const BandColumn& c : band->columns) {
        // Each cell is inset 0.5 mm from its column's left. Non-wrapping cells are one line tall;
        // wrapping cells take the row height less the gap.
        const QRectF cell(left + dots(c.left) + dots(0.5), top, dots(c.width) - dots(0.5),
                          c.wraps ? height - m_rowGap : m_line);
        drawCell(p, cell, CellText(c, row.fields), c.bold, c.alignRight, c.wraps);
        if (c.under >= 0)
            drawCell(p, cell.translated(0, m_line), row.fields.at(c.under), c.bold, c.alignRight,
                     false);
    }
}

void BandLayout::paintSummary(QPainter& p, double y) const
{
    const double left = dots(report_page::MarginMm);
    const double width = dots(report_page::WidthMm - 2 * report_page::MarginMm);
    p.drawRect(QRectF(left, y + dots(0.5), width, summaryHeight() - dots(1)));
    const double base = y + dots(1.5) + QFontMetricsF(m_text).ascent();
    const QList<SummaryItem> items = SummaryItems(m_report.kind, m_totals);
    for (int i = 0; i < items.size(); ++i) {
        // The first item at the left; the others end at the right edge, the last one last.
        const SummaryItem& item = items[i];
        // With n items, item i starts (n − i) × 45 mm left of the right edge. With 3 items, item 1
        // starts 90 mm and item 2 starts 45 mm from the edge.
        double x = i == 0 ? left + dots(1) : left + width - dots(45) * (items.size() - i);
        p.setFont(m_bold);
        p.drawText(QPointF(x, base), item.caption);
        x += QFontMetricsF(m_bold).horizontalAdvance(item.caption) + dots(1.5);
        p.setFont(m_text);
        p.drawText(QPointF(x, base), item.value);
    }
}

void BandLayout::paintPage(QPainter& p, int index) const
{
    const Page& page = m_pages.at(index);
    QPen pen(Qt::black);
    // A 0.1 mm pen for all rules and boxes.
    pen.setWidthF(dots(0.1));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    double y = dots(report_page::MarginMm);
    if (index == 0)
        paintTitle(p, y);
    paintHeader(p, y);
    for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r) {
        paintRow(p, m_rows[r], y, m_heights[r]);
        y += m_heights[r];
    }
    if (page.summary)
        paintSummary(p, y);
    p.setFont(m_text);
    // The foot sits at the same position as layOut's bottom limit, so rows stay above the page
    // number.
    const double foot = dots(report_page::HeightMm - report_page::MarginMm) - m_line;
    p.drawText(QRectF(dots(report_page::MarginMm), foot,
                      dots(report_page::WidthMm - 2 * report_page::MarginMm), m_line),
               Qt::AlignRight | Qt::AlignBottom, QString::number(index + 1));
}

bool PaintReportPages(BandLayout& layout, QPagedPaintDevice& device,
                      const std::function<bool(int, int)>& progress)
{
    // Marks the rows complete, then lays out the remaining pages with layOut's default limit
    // before painting.
    layout.finish();
    layout.layOut();
    QPainter painter(&device);
    BandLayout::scaleTo(painter, device);
    const int count = layout.pageCount();
    for (int page = 0; page < count; ++page) {
        // The device starts on its first page, so newPage is needed only between pages.
        if (page > 0)
            device.newPage();
        layout.paintPage(painter, page);
        // progress gets the 1-based page just painted and the total. Returning false ends the
        // painter and makes the function return false.
        if (progress && !progress(page + 1, count)) {
            painter.end();
            return false;
        }
    }
    // The result is whether painter.end() succeeds.
    return painter.end();
}

} // namespace mendora
