#pragma once

#include "backup/database_backup.h"

#include <atomic>
#include <functional>
#include <QObject>
#include <QString>
#include <QThread>

namespace mendora {

// Runs one long backup, restore or export on a thread of its own, so that the window that
// started it keeps drawing; tells its progress and its end as signals on the starting thread.
// cancel() asks the work to stop at its next progress point.
class BackupTask : public QObject
{
    Q_OBJECT

public:
    // The work: throws BackupError or DatabaseError on failure and returns what to tell.
    using Work = std::function<QString(const TBackupProgress& progress)>;

    explicit BackupTask(QObject* parent = nullptr);
    ~BackupTask() override;

    // False when a work is still running.
    bool start(Work work);
    bool isRunning() const { return m_thread != nullptr; }
    void cancel() { m_cancelled = true; }
    // Waits for the running work to end (at the window's close).
    void wait();

Q_SIGNALS:
    // `percent` is -1 while the total is unknown.
    void progressed(int percent, const QString& stage);
    // `ok` false: `message` is the reason; a cancel ends with ok false and `cancelled`.
    void finished(bool ok, bool cancelled, const QString& message);

private:
    QThread* m_thread = nullptr;
    std::atomic<bool> m_cancelled = false;
};

} // namespace mendora
