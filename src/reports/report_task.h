#pragma once

#include "reports/report_data.h"

#include <atomic>
#include <functional>
#include <memory>
#include <QObject>
#include <QThread>

class QPagedPaintDevice;

namespace mendora {

// Runs one report's long work on a thread of its own, so that the windows keep drawing:
// reading it for the preview (on a connection of its own, the orders handed over in
// batches), writing it into a file, or painting rows already read onto a PDF file or a
// printer. Its signals arrive on the thread that started it; cancel() stops the work at its
// next batch or page.
class ReportTask : public QObject
{
    Q_OBJECT

public:
    explicit ReportTask(QObject* parent = nullptr);
    ~ReportTask() override;

    // Each returns false while another work runs.
    bool startReading(const ReportRequest& request, int firstBatch = 40);
    bool startWriting(const ReportRequest& request, ReportFormat format, const QString& file);
    bool startPdf(const ReportRequest& request, const ReportTotals& totals,
                  const QList<ReportOrder>& orders, const QString& file);
    // The printer is the task's until finished.
    bool startPrinting(const ReportRequest& request, const ReportTotals& totals,
                       const QList<ReportOrder>& orders,
                       std::shared_ptr<QPagedPaintDevice> printer);

    bool isRunning() const { return m_thread != nullptr; }
    void cancel() { m_cancelled = true; }
    void wait();

Q_SIGNALS:
    // Reading: the number of orders and the totals, before the first orders.
    void started(int orderCount, const mendora::ReportTotals& totals);
    void ordersRead(const QList<mendora::ReportOrder>& orders);
    void progressed(int percent);
    // `message`: the reason of a failure, empty otherwise.
    void finished(bool ok, bool cancelled, const QString& message);

private:
    bool run(std::function<void(const std::function<bool(int)>& progress)> work);

    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancelled = false;
};

} // namespace mendora
