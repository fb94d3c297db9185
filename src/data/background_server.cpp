#include "data/background_server.h"

#include "data/data_messages.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "locale/message_format.h"
#include "settings/program_log.h"

namespace mendora {

BackgroundServer::BackgroundServer(QString baseDir, QString programVersion, QObject* parent)
    : QObject(parent), m_baseDir(std::move(baseDir)), m_programVersion(std::move(programVersion))
{
    m_thread.setObjectName(QStringLiteral("private server"));
}

BackgroundServer::~BackgroundServer()
{
    if (m_thread.isRunning()) {
        // The server's process belongs to the thread that started it: stop it there.
        QMetaObject::invokeMethod(
            m_worker, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    delete m_worker;
}

void BackgroundServer::start()
{
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_worker, [this] {
        // Runs on m_thread; every report is handed to the thread of this object, which the
        // destructor keeps alive until this work is over.
        const auto report = [this](auto&& signal) {
            QMetaObject::invokeMethod(this, std::forward<decltype(signal)>(signal),
                                      Qt::QueuedConnection);
        };
        try {
            m_server = std::make_unique<EmbeddedServer>(m_baseDir);
            const ConnectionParams params =
                m_server->start(m_programVersion, [this, &report](const QString& baseText) {
                    qCInfo(logServer).noquote() << baseText << m_baseDir;
                    report([this, baseText] { Q_EMIT step(baseText); });
                });
            const bool owns = m_server->ownsInstance();
            // The catalogue is read on this object's thread only.
            report([this, params, owns] {
                qCInfo(logServer).noquote() << FormatMessage(DataText(datamessages::ServerReady),
                                                             {QString::number(params.port)});
                m_ownsInstance = owns;
                m_ready = true;
                Q_EMIT ready(params);
            });
        } catch (const DatabaseError& error) {
            const QString reason = error.message();
            report([this, reason] {
                qCCritical(logServer).noquote()
                    << FormatMessage(DataText(datamessages::ServerNotStarted), {reason});
                Q_EMIT failed(reason);
            });
        }
    });
}

} // namespace mendora
