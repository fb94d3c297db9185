#pragma once

#include "reports/report_bands.h"

#include <functional>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QSizeF>

class QPainter;
class QPagedPaintDevice;

namespace mendora {

// Lays a report's bands out on A4 pages and paints them on any QPainter: the title band
// with the date and time on the first page, the column headers in a rectangle on every
// page, the rows (a nested row starts with a thin line), the summary in a rectangle at the
// end and the page number at the foot. Rows come in as they are read; a page is complete as
// soon as it is full, so the first pages can be shown before the last rows are read.
//
// Everything is measured in dots of 1/1200 inch (the PDF writer's own resolution);
// paintPage expects a painter scaled to that.
class BandLayout
{
public:
    static constexpr double Dpi = 1200;
    static double dots(double mm) { return mm / 25.4 * Dpi; }

    BandLayout(ReportDescription report, const QDateTime& printed, const ReportTotals& totals);

    // Kind 3 knows its totals only once its orders are read; they show in the title.
    void setTotals(const ReportTotals& totals) { m_totals = totals; }
    void append(const QList<ReportOrder>& orders);
    // Every row is in: the last page and the summary can be laid out.
    void finish() { m_finished = true; }

    // Lays out up to `maxPages` further pages; returns the number of complete pages.
    int layOut(int maxPages = 1 << 30);
    int pageCount() const { return int(m_pages.size()); }
    bool isComplete() const { return m_complete; }
    int rowCount() const { return int(m_rows.size()); }

    QSizeF pageSize() const { return {dots(report_page::WidthMm), dots(report_page::HeightMm)}; }
    void paintPage(QPainter& painter, int page) const;

    // Scales a painter on `device` so that paintPage draws at the right size.
    static void scaleTo(QPainter& painter, const QPaintDevice& device);

private:
    struct Page
    {
        int firstRow = 0;
        int rowCount = 0;
        bool summary = false;
    };

    double rowHeight(const BandRow& row) const;
    double titleHeight() const;
    double headerHeight() const;
    double summaryHeight() const;
    void paintTitle(QPainter& p, double& y) const;
    void paintHeader(QPainter& p, double& y) const;
    void paintRow(QPainter& p, const BandRow& row, double y, double height) const;
    void paintSummary(QPainter& p, double y) const;
    void drawCell(QPainter& p, const QRectF& cell, const QString& text, bool bold, bool right,
                  bool wraps) const;

    ReportDescription m_report;
    QDateTime m_printed;
    ReportTotals m_totals;
    QFont m_text;
    QFont m_bold;
    QFont m_title;
    double m_line = 0;
    double m_rowGap = 0;
    QList<BandRow> m_rows;
    QList<double> m_heights;
    QList<Page> m_pages;
    int m_nextRow = 0;
    bool m_finished = false;
    bool m_complete = false;
};

// Paints every page of a complete layout on a PDF writer or a printer; `progress` is told
// each page done (page, count) and cancels by returning false.
bool PaintReportPages(BandLayout& layout, QPagedPaintDevice& device,
                      const std::function<bool(int, int)>& progress = {});

} // namespace mendora
