/*
 * Writes a report to a file or paints it onto a paged device. WriteReport opens a ReportReader and
 * pulls orders in batches. For .xlsx and HTML it hands each batch straight to the writer. For PDF
 * it first collects every order, because the pages are painted only after all rows are read. Each
 * file is written under a FileUnderWay, which moves it onto the target only on commit. Any
 * exception thrown before that, including ReportCancelled from tell(), unwinds through the
 * destructor and removes the temporary file.
 */
#include "reports/report_export.h"

#include "clients/client_group_cache.h"
#include "data/connection.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "reports/band_layout.h"
#include "reports/report_error.h"
#include "reports/report_html.h"
#include "reports/report_messages.h"
#include "reports/report_xlsx.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>

namespace mendora {

namespace {

// Orders asked of the reader per call; 1200 orders arrive as 500, 500 and 200.
constexpr int Batch = 500;

// Formats WriteFailed with the file first and the reason second, then throws; being noreturn,
// callers need no path after it.
[[noreturn]] void failed(const QString& file, const QString& reason)
{
    throw ReportError(
        FormatMessage(Locales().TranslateMessage(report_messages::WriteFailed), {file, reason}));
}

// A file written under a temporary name in the target's folder and renamed over the target
// only by commit(); otherwise removed.
class FileUnderWay
{
public:
    // For /x/r.pdf the template is /x/.r.pdf.XXXXXX, which QTemporaryFile makes unique.
    // Auto-remove is off so the reserved file outlives `reserve` at the end of this constructor,
    // and removing it becomes the destructor's job.
    explicit FileUnderWay(const QString& target) : m_target(target)
    {
        const QFileInfo info(target);
        QTemporaryFile reserve(
            info.absoluteDir().filePath(u'.' + info.fileName() + QStringLiteral(".XXXXXX")));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            failed(target, reserve.errorString());
        m_path = reserve.fileName();
    }
    // Runs during unwinding too, so a cancel or a write error leaves no temporary file behind.
    ~FileUnderWay()
    {
        if (!m_committed)
            QFile::remove(m_path);
    }
    const QString& path() const { return m_path; }
    // m_committed is set only after the rename succeeds; if failed() throws, the destructor still
    // removes the temporary file.
    void commit()
    {
        // Replaces an older file of the name in one step.
        if (std::rename(QFile::encodeName(m_path).constData(),
                        QFile::encodeName(m_target).constData()) != 0)
            failed(m_target, QString::fromLocal8Bit(strerror(errno)));
        // Gives the result owner read/write and read for group and others, rather than the
        // permissions the temporary file was created with.
        QFile::setPermissions(m_target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::ReadOther);
        m_committed = true;
    }

private:
    QString m_target;
    QString m_path;
    bool m_committed = false;
};

// With no callback nothing happens; a callback answering false turns into ReportCancelled at this
// point.
void tell(const ReportProgress& progress, int percent)
{
    if (progress && !progress(percent))
        throw ReportCancelled();
}

// Resolution is BandLayout::Dpi with zero margins, so the layout's page geometry is painted
// unscaled onto A4.
struct PdfFile
{
    explicit PdfFile(const QString& path, const QString& title) : writer(path)
    {
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(int(BandLayout::Dpi));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Mendora"));
    }
    QPdfWriter writer;
};

} // namespace

// Loads the client groups and keys their colours by id; if an id repeats, QHash::insert keeps the
// last one.
QHash<int, qint32> ReadGroupColours(Connection& connection)
{
    ClientGroupCache cache;
    LoadClientGroups(connection, cache);
    QHash<int, qint32> colours;
    for (const TClientGroup& group : cache.groups)
        colours.insert(group.id, group.color);
    return colours;
}

bool PaintReport(const ReportRequest& request, const ReportTotals& totals,
                 const QList<ReportOrder>& orders, QPagedPaintDevice& device,
                 const ReportProgress& progress)
{
    BandLayout layout(DescribeReport(request.kind, request.history), request.printed, totals);
    layout.append(orders);
    // Pages become percent; page 3 of 12 gives 25. std::max keeps a zero page count from dividing
    // by zero.
    return PaintReportPages(layout, device, [&](int page, int count) {
        return !progress || progress(page * 100 / std::max(1, count));
    });
}

void WriteReportPdf(const ReportRequest& request, const ReportTotals& totals,
                    const QList<ReportOrder>& orders, const QString& file,
                    const ReportProgress& progress)
{
    FileUnderWay out(file);
    {
        PdfFile pdf(out.path(), ReportTitle(request.kind));
        if (!PaintReport(request, totals, orders, pdf.writer, progress))
            throw ReportCancelled();
    }
    out.commit();
}

void WriteReport(Connection& connection, const ReportRequest& request, ReportFormat format,
                 const QString& file, const ReportProgress& progress)
{
    // Reported before any query, so a caller can cancel before anything is read.
    tell(progress, 0);
    ReportReader reader(connection, request);
    // At least 1, so an empty report does not divide by zero below.
    const int total = std::max(1, reader.orderCount());
    int done = 0;
    // Reading and writing the rows is the work; a PDF paints its pages after reading them.
    const auto each = [&](const std::function<void(const QList<ReportOrder>&)>& use, int share) {
        while (!reader.atEnd()) {
            const QList<ReportOrder> batch = reader.next(Batch);
            use(batch);
            done += int(batch.size());
            // With 1200 orders and share 40, the first batch reports 500*40/1200 = 16.
            tell(progress, done * share / total);
        }
    };
    switch (format) {
    case ReportFormat::Xlsx: {
        // `out` is declared before `writer`, so the writer is destroyed first and closes its file
        // before `out` removes an uncommitted one.
        FileUnderWay out(file);
        XlsxReportWriter writer(out.path(), request.kind, request.history,
                                ReadGroupColours(connection));
        each([&](const QList<ReportOrder>& batch) { writer.write(batch); }, 100);
        writer.finish();
        out.commit();
        break;
    }
    case ReportFormat::Html: {
        FileUnderWay out(file);
        // The writer copies reader.totals() now, before the first batch is read.
        HtmlReportWriter writer(out.path(), DescribeReport(request.kind, request.history),
                                request.printed, reader.totals());
        each([&](const QList<ReportOrder>& batch) { writer.write(batch); }, 100);
        writer.finish();
        out.commit();
        break;
    }
    case ReportFormat::Pdf: {
        QList<ReportOrder> orders;
        // Reading covers 0 to 40; painting's 0 to 100 is mapped onto 40 to 100, so a painter's 50
        // becomes 70.
        each([&](const QList<ReportOrder>& batch) { orders += batch; }, 40);
        WriteReportPdf(request, reader.totals(), orders, file,
                       [&](int percent) { return !progress || progress(40 + percent * 60 / 100); });
        break;
    }
    }
    tell(progress, 100);
}

} // namespace mendora
