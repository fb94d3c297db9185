/*
 * Runs one work function on a thread made for each start() and reports back to the object's own
 * thread through queued calls. The progress closure given to the work posts progressed() only when
 * the percent or stage changes, and returns false once cancel() is called. That lets the work end
 * itself, typically by throwing BackupCancelled. The outcome is logged by kind, then finished() is
 * posted. start() may be called again only after wait() has joined and freed the thread.
 */
#include "backup_task.h"

#include "data/database_error.h"
#include "settings/program_log.h"

namespace mendora {

BackupTask::BackupTask(QObject* parent) : QObject(parent) {}

BackupTask::~BackupTask()
{
    // Cancel before waiting so a work that still checks progress ends soon, rather than the
    // destructor blocking until the whole job is done.
    cancel();
    wait();
}

bool BackupTask::start(Work work)
{
    if (m_thread)
        return false;
    m_cancelled = false;
    m_thread = QThread::create([this, work = std::move(work)] {
        // Starts at -2 because a real percent is never below -1, so the first report always emits.
        int lastPercent = -2;
        QString lastStage;
        const TBackupProgress progress = [&](qint64 done, qint64 total, const QString& stage) {
            // For example, done 50 and total 200 gives 25; a total of 0 gives -1, the unknown
            // state.
            const int percent = total > 0 ? int(qMin<qint64>(100, done * 100 / total)) : -1;
            if (percent != lastPercent || stage != lastStage) {
                lastPercent = percent;
                lastStage = stage;
                QMetaObject::invokeMethod(
                    this, [this, percent, stage] { Q_EMIT progressed(percent, stage); });
            }
            return !m_cancelled.load();
        };
        bool ok = false;
        bool cancelled = false;
        QString message;
        try {
            message = work(progress);
            ok = true;
        } catch (const BackupCancelled& error) {
            cancelled = true;
            message = error.message();
        } catch (const BackupError& error) {
            message = error.message();
        } catch (const DatabaseError& error) {
            message = error.message();
        }
        if (ok || cancelled)
            qCInfo(logBackup).noquote() << message;
        else
            qCWarning(logBackup).noquote() << message;
        QMetaObject::invokeMethod(this, [this, ok, cancelled, message] {
            // Joins the finished thread before the signal, so isRunning() is false in its handlers
            // and they may call start() again.
            wait();
            Q_EMIT finished(ok, cancelled, message);
        });
    });
    m_thread->start();
    return true;
}

void BackupTask::wait()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

} // namespace mendora
