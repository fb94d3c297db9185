/*
 * Runs one job at a time on a new thread with its own connection. It then reports back on this
 * object's thread, where the thread is joined and deleted before done and finished run.
 */
#include "data/background_task.h"

#include "data/connection.h"
#include "data/conversion_error.h"
#include "data/database_error.h"

namespace mendora {

BackgroundTask::BackgroundTask(std::function<ConnectionParams()> server, QObject* parent)
    : QObject(parent), m_server(std::move(server))
{}

BackgroundTask::~BackgroundTask()
{
    wait();
}

bool BackgroundTask::start(Work work, Done done)
{
    if (m_thread)
        return false;
    // The connection parameters are taken on the starting thread, at the moment the run begins.
    const ConnectionParams params = m_server();
    m_clock.start();
    m_thread = QThread::create([this, params, work = std::move(work), done = std::move(done)] {
        QString error;
        try {
            Connection connection;
            connection.open(params);
            work(connection);
        } catch (const DatabaseError& failure) {
            error = failure.message();
        } catch (const ConversionError& failure) {
            error = failure.message();
        }
        QMetaObject::invokeMethod(this, [this, error, done] {
            const qint64 elapsed = m_clock.elapsed();
            // The worker has only returning left, so this join is short. With m_thread already
            // null, isRunning is false and a start from a finished handler succeeds.
            wait();
            if (error.isEmpty() && done)
                done();
            Q_EMIT finished(elapsed, error);
        });
    });
    m_thread->start();
    return true;
}

void BackgroundTask::wait()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

} // namespace mendora
