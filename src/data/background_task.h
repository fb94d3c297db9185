#pragma once

#include "data/connection_params.h"

#include <functional>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThread>

namespace mendora {

class Connection;

// Runs a window's long database work (the statistics queries, an import) on a thread of its
// own with a connection of its own (a session belongs to the thread that opened it), so that
// the window keeps drawing, counting the seconds and taking a cancel. One run at a time: a
// start while a run goes on is ignored.
class BackgroundTask : public QObject
{
    Q_OBJECT

public:
    // Runs on the worker thread; database and conversion errors end it.
    using Work = std::function<void(Connection& connection)>;
    // Runs on the starting thread once the work has ended without an error.
    using Done = std::function<void()>;

    // `server` tells where the desk is connected when a run starts.
    explicit BackgroundTask(std::function<ConnectionParams()> server, QObject* parent = nullptr);
    ~BackgroundTask() override;

    // False, and nothing happens, while a run goes on.
    bool start(Work work, Done done);
    bool isRunning() const { return m_thread != nullptr; }
    // Seconds since the running work started (0 when none runs).
    qint64 elapsedSeconds() const { return m_thread ? m_clock.elapsed() / 1000 : 0; }
    // Waits for the running work to end.
    void wait();

Q_SIGNALS:
    // `error` is empty on success (after `done` ran) and the reason otherwise.
    void finished(qint64 elapsedMs, const QString& error);

private:
    std::function<ConnectionParams()> m_server;
    QThread* m_thread = nullptr;
    QElapsedTimer m_clock;
};

} // namespace mendora
