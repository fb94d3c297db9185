#pragma once

#include "reports/report_bands.h"

#include <QFile>
#include <QString>

namespace mendora {

// Writes a report as one complete HTML file (UTF-8) with the rows and columns of its bands:
// the title with the date and time, the column headers, the order rows with their cycle,
// work and part rows under them, and the summary. Every value is escaped. Throws
// ReportError.
class HtmlReportWriter
{
public:
    HtmlReportWriter(const QString& file, const ReportDescription& report, const QDateTime& printed,
                     const ReportTotals& totals);

    void write(const QList<ReportOrder>& orders);
    void finish();

private:
    void put(const QString& text);

    QFile m_file;
    ReportDescription m_report;
    ReportTotals m_totals;
};

} // namespace mendora
