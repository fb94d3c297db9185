#include "users/connection_attempt.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "users/connection_status.h"

#include <QThread>

namespace mendora {

struct TConnectionAttempt::Outcome
{
    std::shared_ptr<Connection> connection;
    QString error;
};

TConnectionAttempt::TConnectionAttempt(QObject* parent)
    : QObject(parent), m_library(ClientLibrary())
{}

TConnectionAttempt::~TConnectionAttempt()
{
    if (m_thread)
        m_thread->wait();
}

bool TConnectionAttempt::start(const TConnectionRequest& request)
{
    m_lastError.clear();
    if (m_isConnected && m_isConnected())
        return false;
    if (m_running.load())
        return false;
    if (!m_library.Available) {
        Q_EMIT statusChanged(StatusClientLibraryMissing, m_library.Name);
        return false;
    }
    if (request.Host.isEmpty() || request.Port.isEmpty() || request.User.isEmpty() ||
        request.Password.isEmpty() || request.Database.isEmpty())
        return false;
    bool isNumber = false;
    const uint port = request.Port.toUInt(&isNumber);
    if (!isNumber || port > 65535)
        return false;
    bool idle = false;
    if (!m_running.compare_exchange_strong(idle, true))
        return false;
    m_stopRequested = false;

    ConnectionParams params;
    params.host = request.Host;
    params.port = static_cast<quint16>(port);
    params.user = request.User;
    params.password = request.Password;
    params.database = request.Database;
    Q_EMIT statusChanged(StatusAttempt, params.host);

    QThread* thread = QThread::create([this, params] {
        auto outcome = std::make_shared<Outcome>();
        if (!m_stopRequested) {
            try {
                auto connection = std::make_shared<Connection>();
                connection->open(params);
                outcome->connection = std::move(connection);
            } catch (const DatabaseError& error) {
                outcome->error = error.message();
            } catch (...) {
                // Reported as "not connected" below.
            }
        }
        // The outcome is applied on the thread that owns this object.
        QMetaObject::invokeMethod(
            this, [this, outcome] { apply(outcome); }, Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    thread->start();
    return true;
}

void TConnectionAttempt::apply(const std::shared_ptr<Outcome>& outcome)
{
    if (outcome->connection) {
        Q_EMIT opened(std::move(outcome->connection));
    } else if (!outcome->error.isEmpty()) {
        m_lastError = outcome->error;
        Q_EMIT failed(m_lastError);
    } else {
        Q_EMIT statusChanged(StatusNotConnected, {});
    }
    m_running = false;
    Q_EMIT finished();
}

} // namespace mendora
