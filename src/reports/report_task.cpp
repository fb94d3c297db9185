/*
 * Runs one report job at a time on a QThread created per job. run wraps the job and gives it a
 * progress callback, which posts percentages back to this object's thread and says whether to go
 * on. It also turns ReportCancelled, ReportError and DatabaseError into the finished signal. Each
 * signal is emitted from a lambda queued to this object, so receivers get it on this object's
 * thread. m_thread holds the thread from start until wait joins and deletes it, and the queued
 * finished step does that before emitting.
 */
#include "reports/report_task.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "reports/report_error.h"
#include "reports/report_export.h"

#include <QPagedPaintDevice>

namespace mendora {

ReportTask::ReportTask(QObject* parent) : QObject(parent) {}

ReportTask::~ReportTask()
{
    cancel();
    wait();
}

bool ReportTask::run(std::function<void(const std::function<bool(int)>& progress)> work)
{
    // Refuses while a thread exists; m_cancelled is reset only here, so a cancel before a start is
    // forgotten.
    if (m_thread)
        return false;
    m_cancelled = false;
    m_thread = QThread::create([this, work = std::move(work)] {
        int last = -1;
        const auto progress = [&](int percent) {
            // Only changed percentages are posted; e.g. 37, 37, 38 posts two events.
            if (percent != last) {
                last = percent;
                QMetaObject::invokeMethod(this, [this, percent] { Q_EMIT progressed(percent); });
            }
            // The return value is the only way a cancel reaches the job.
            return !m_cancelled.load();
        };
        bool ok = false;
        bool cancelled = false;
        QString message;
        try {
            work(progress);
            ok = true;
        } catch (const ReportCancelled&) {
            cancelled = true;
        } catch (const ReportError& error) {
            message = error.message();
        } catch (const DatabaseError& error) {
            message = error.message();
        }
        QMetaObject::invokeMethod(this, [this, ok, cancelled, message] {
            // The thread is joined before finished is emitted, so a handler may start the next job
            // at once.
            wait();
            Q_EMIT finished(ok, cancelled, message);
        });
    });
    m_thread->start();
    return true;
}

bool ReportTask::startReading(const ReportRequest& request, int firstBatch)
{
    return run([this, request, firstBatch](const std::function<bool(int)>& progress) {
        // The connection is opened inside the worker thread, so it belongs to this job alone.
        Connection connection;
        connection.open(request.server);
        ReportReader reader(connection, request);
        const int total = reader.orderCount();
        const ReportTotals totals = reader.totals();
        QMetaObject::invokeMethod(this, [this, total, totals] { Q_EMIT started(total, totals); });
        // A small first batch: the first page shows at once.
        int batch = firstBatch;
        int done = 0;
        while (!reader.atEnd()) {
            QList<ReportOrder> orders = reader.next(batch);
            done += int(orders.size());
            QMetaObject::invokeMethod(
                this, [this, orders = std::move(orders)] { Q_EMIT ordersRead(orders); });
            // Percent is orders read over the count, with max(1, total) guarding an empty report;
            // e.g. 40 of 1000 gives 4.
            if (!progress(done * 100 / std::max(1, total)))
                throw ReportCancelled();
            // After the small first batch, every batch holds 500 orders.
            batch = 500;
        }
    });
}

bool ReportTask::startWriting(const ReportRequest& request, ReportFormat format,
                              const QString& file)
{
    return run([request, format, file](const std::function<bool(int)>& progress) {
        Connection connection;
        connection.open(request.server);
        WriteReport(connection, request, format, file, progress);
    });
}

bool ReportTask::startPdf(const ReportRequest& request, const ReportTotals& totals,
                          const QList<ReportOrder>& orders, const QString& file)
{
    // [=] copies the request, totals and orders into the job, so the owner's list can change
    // meanwhile.
    return run([=](const std::function<bool(int)>& progress) {
        WriteReportPdf(request, totals, orders, file, progress);
    });
}

bool ReportTask::startPrinting(const ReportRequest& request, const ReportTotals& totals,
                               const QList<ReportOrder>& orders,
                               std::shared_ptr<QPagedPaintDevice> printer)
{
    return run([=](const std::function<bool(int)>& progress) {
        // A false result from PaintReport is reported as a cancel, not as a failure.
        if (!PaintReport(request, totals, orders, *printer, progress))
            throw ReportCancelled();
    });
}

void ReportTask::wait()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

} // namespace mendora
