#pragma once

#include "reports/report_data.h"

#include <functional>
#include <QHash>
#include <QString>

class QPagedPaintDevice;

namespace mendora {

class Connection;

// Told the share done (0 to 100); returning false cancels the work.
using ReportProgress = std::function<bool(int percent)>;

// Writes a report into `file` as PDF, .xlsx or HTML, reading it on `connection`. The file is
// written under a temporary name beside it and renamed over it at the end, so a failure or a
// cancel leaves no half-written file (and an older file of that name as it was). Throws
// ReportError, ReportCancelled or DatabaseError.
void WriteReport(Connection& connection, const ReportRequest& request, ReportFormat format,
                 const QString& file, const ReportProgress& progress = {});

// Paints orders already read onto a PDF writer or a printer, as the preview shows them.
// Returns false when cancelled.
bool PaintReport(const ReportRequest& request, const ReportTotals& totals,
                 const QList<ReportOrder>& orders, QPagedPaintDevice& device,
                 const ReportProgress& progress = {});

// Writes orders already read into a PDF file (temporary name, then renamed). Throws as
// WriteReport.
void WriteReportPdf(const ReportRequest& request, const ReportTotals& totals,
                    const QList<ReportOrder>& orders, const QString& file,
                    const ReportProgress& progress = {});

// The colours of the client groups by id (red in the low byte), for the workbook.
QHash<int, qint32> ReadGroupColours(Connection& connection);

} // namespace mendora
