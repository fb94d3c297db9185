#pragma once

#include "data/connection_params.h"

#include <memory>
#include <QObject>
#include <QString>
#include <QThread>

namespace mendora {

class EmbeddedServer;

// The private server, made or started on a thread of its own so that the first window shows
// at once, and stopped on that thread at the end. Its steps and its outcome arrive as signals
// on the thread that made this object.
class BackgroundServer : public QObject
{
    Q_OBJECT

public:
    BackgroundServer(QString baseDir, QString programVersion, QObject* parent = nullptr);
    // Stops the server (waiting for a start that is still running) and ends the thread.
    ~BackgroundServer() override;

    // Starts the work; call once.
    void start();
    // After `ready`: whether this process owns the instance (and stops it at the end).
    bool ownsInstance() const { return m_ownsInstance; }
    bool isReady() const { return m_ready; }

Q_SIGNALS:
    // A step has begun: one of the base texts of server_steps.
    void step(const QString& baseText);
    // The server answers; how to reach the program's database.
    void ready(const mendora::ConnectionParams& params);
    // The server cannot be made or started, with the reason.
    void failed(const QString& reason);

private:
    QString m_baseDir;
    QString m_programVersion;
    QThread m_thread;
    // Lives on m_thread, like the server process it starts.
    QObject* m_worker = nullptr;
    std::unique_ptr<EmbeddedServer> m_server;
    bool m_ownsInstance = false;
    bool m_ready = false;
};

} // namespace mendora
