/*
 * Opens a database connection on a worker thread and reports the outcome through signals on this
 * object's own thread. start validates the request and claims the running flag. The worker fills
 * an Outcome and queues apply back to this object, which emits opened, failed or a not-connected
 * status, clears the flag and emits finished. When the client library reports only a connection in
 * progress, a raw TCP probe finds the system's reason, which ConnectionFailureText writes into the
 * message.
 */
#include "users/connection_attempt.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "settings/program_log.h"
#include "users/connection_status.h"
#include "users/login_messages.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <QRegularExpression>
#include <QThread>
#include <sys/socket.h>
#include <unistd.h>

namespace mendora {

// What the worker hands to apply: a connection on success, otherwise the error text, the client
// library's code (0 for other exceptions) and, after a probe, the system's errno.
struct TConnectionAttempt::Outcome
{
    std::shared_ptr<Connection> connection;
    QString error;
    unsigned int code = 0;
    int systemError = 0;
};

namespace {

// The system's error of a plain TCP connection to the server; 0 when it connects or the name is
// not found (the client library names that itself). The client library connects with a timeout
// and then tells only "in progress" (EINPROGRESS) of a refused or unreachable server.
int probeConnection(const QString& host, quint16 port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints,
                    &found) != 0)
        return 0;
    int error = 0;
    // Each resolved address is tried in turn; the loop stops at the first that connects, otherwise
    // the error of the last one tried is returned.
    for (const addrinfo* address = found; address; address = address->ai_next) {
        const int socket =
            ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                     address->ai_protocol);
        if (socket < 0) {
            error = errno;
            continue;
        }
        error = 0;
        if (::connect(socket, address->ai_addr, address->ai_addrlen) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                pollfd wait{socket, POLLOUT, 0};
                // A non-blocking connect finishes in the background; poll waits up to five seconds
                // for the socket to become writable, and SO_ERROR then gives the result.
                if (::poll(&wait, 1, 5000) <= 0) {
                    error = ETIMEDOUT;
                } else {
                    socklen_t size = sizeof error;
                    ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size);
                }
            }
        }
        ::close(socket);
        if (error == 0)
            break;
    }
    freeaddrinfo(found);
    return error;
}

const QRegularExpression& trailingNumber()
{
    // Matches a parenthesised, possibly negative number at the end of a message, which the code
    // reads as the error number; the static is built once and used from both threads.
    static const QRegularExpression number(QStringLiteral("\\((-?\\d+)\\)\\s*$"));
    return number;
}

} // namespace

QString ConnectionFailureText(const QString& message, unsigned int code, int systemError)
{
    // The client library's errors of a connection that the network refused or never made:
    // CR_CONNECTION_ERROR, CR_CONN_HOST_ERROR, CR_UNKNOWN_HOST, CR_SERVER_LOST.
    constexpr unsigned int UnknownHost = 2005;
    if (code != 2002 && code != 2003 && code != UnknownHost && code != 2013)
        return message;
    const QRegularExpressionMatch match = trailingNumber().match(message);
    if (!match.hasMatch())
        return message;
    QString text = message.trimmed();
    int error = match.captured(1).toInt();
    // The probe's errno replaces the library's number, except for an unknown host, whose number is
    // a resolver code that gai_strerror reads. Example: a code 2003 message ending in the number
    // of EINPROGRESS, with systemError ECONNREFUSED, becomes the same text ending in
    // ECONNREFUSED's number, then ": " and strerror's text for it.
    if (systemError != 0 && code != UnknownHost) {
        error = systemError;
        text = text.left(match.capturedStart()) + QStringLiteral("(%1)").arg(error);
    }
    if (error == 0)
        return message;
    const QString reason =
        QString::fromLocal8Bit(code == UnknownHost ? gai_strerror(error) : std::strerror(error));
    return reason.isEmpty() ? message : text + QStringLiteral(": ") + reason;
}

TConnectionAttempt::TConnectionAttempt(QObject* parent)
    : QObject(parent), m_library(ClientLibrary())
{}

TConnectionAttempt::~TConnectionAttempt()
{
    // The worker's lambda uses this object, so the destructor blocks until the worker has
    // finished.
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
    // Any empty field refuses silently, with no signal, unlike a bad port.
    if (request.Host.isEmpty() || request.Port.isEmpty() || request.User.isEmpty() ||
        request.Password.isEmpty() || request.Database.isEmpty())
        return false;
    bool isNumber = false;
    const uint port = request.Port.toUInt(&isNumber);
    // Ports 0 and above 65535 are rejected before the narrowing cast to quint16 below.
    if (!isNumber || port < 1 || port > 65535) {
        m_lastError =
            FormatMessage(Locales().TranslateMessage(login_messages::BadPort), {request.Port});
        Q_EMIT failed(m_lastError);
        return false;
    }
    bool idle = false;
    // The compare-exchange claims the running flag atomically, so of two calls that passed the
    // load check above only one starts a thread; apply clears the flag.
    if (!m_running.compare_exchange_strong(idle, true))
        return false;
    m_stopRequested = false;

    ConnectionParams params;
    params.host = request.Host;
    params.port = static_cast<quint16>(port);
    params.user = request.User;
    params.password = request.Password;
    params.database = request.Database;
    params.tlsCaFile = request.TlsCaFile;
    Q_EMIT statusChanged(StatusAttempt, params.host);

    // params is captured by value, so the worker never reads the request after start returns.
    QThread* thread = QThread::create([this, params] {
        auto outcome = std::make_shared<Outcome>();
        // When m_stopRequested is set by the time the thread runs, the open is skipped and apply
        // reports not connected.
        if (!m_stopRequested) {
            try {
                auto connection = std::make_shared<Connection>();
                connection->open(params);
                outcome->connection = std::move(connection);
            } catch (const DatabaseError& error) {
                outcome->error = error.message();
                outcome->code = error.code();
                // "In progress" is no reason: ask the network itself.
                const QRegularExpressionMatch number = trailingNumber().match(outcome->error);
                // The probe runs only for the two connection codes, when the trailing number is
                // EINPROGRESS and no socket path is set.
                if ((error.code() == 2002 || error.code() == 2003) && number.hasMatch() &&
                    number.captured(1).toInt() == EINPROGRESS && params.socket.isEmpty())
                    outcome->systemError = probeConnection(params.host, params.port);
            } catch (const std::exception& error) {
                outcome->error = QString::fromLocal8Bit(error.what());
            } catch (...) {
                // Reported as "not connected" below.
            }
        }
        // The outcome is applied on the thread that owns this object.
        QMetaObject::invokeMethod(
            this, [this, outcome] { apply(outcome); }, Qt::QueuedConnection);
    });
    // The QThread deletes itself once its run has finished.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    thread->start();
    return true;
}

void TConnectionAttempt::apply(const std::shared_ptr<Outcome>& outcome)
{
    if (outcome->connection) {
        const ConnectionParams& params = outcome->connection->params();
        qCInfo(logConnection).noquote() << FormatMessage(
            Locales().TranslateMessage(login_messages::ConnectedLog),
            {params.host + u':' + QString::number(params.port) + u'/' + params.database});
        Q_EMIT opened(std::move(outcome->connection));
    } else if (!outcome->error.isEmpty()) {
        m_lastError = ConnectionFailureText(outcome->error, outcome->code, outcome->systemError);
        qCWarning(logConnection).noquote() << FormatMessage(
            Locales().TranslateMessage(login_messages::NotConnectedLog), {m_lastError});
        Q_EMIT failed(m_lastError);
    } else {
        Q_EMIT statusChanged(StatusNotConnected, {});
    }
    // The flag is cleared before finished is emitted, so a handler of finished may call start
    // again at once.
    m_running = false;
    Q_EMIT finished();
}

} // namespace mendora
