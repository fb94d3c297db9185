#pragma once

#include "users/client_library.h"

#include <atomic>
#include <functional>
#include <memory>
#include <QObject>
#include <QPointer>
#include <QString>

class QThread;

namespace mendora {

class Connection;

// The five connection boxes of the login window, as typed.
struct TConnectionRequest
{
    QString Host;
    QString Port;
    QString User;
    QString Password;
    QString Database;
    // Not a box: the stored authority of the server's certificate, when there is one.
    QString TlsCaFile;
};

// The background connection attempt of the login window. Only the opening of the
// connection runs on a worker thread; every signal is emitted on the thread that owns this
// object (the interface thread), and the opened connection is handed over there, so that
// no window and no other code touches it from the worker. One attempt runs at a time.
class TConnectionAttempt : public QObject
{
    Q_OBJECT

public:
    explicit TConnectionAttempt(QObject* parent = nullptr);
    // Waits for a running attempt: its worker must not outlive the object it reports to.
    ~TConnectionAttempt() override;

    // Without the client library no attempt starts; the process-wide answer unless set.
    void setClientLibrary(const TClientLibrary& library) { m_library = library; }
    // Tells whether the program's connection is open already; then no attempt starts.
    void setConnectedCheck(std::function<bool()> isConnected)
    {
        m_isConnected = std::move(isConnected);
    }

    // StartConnect: clears the last error and starts an attempt unless connected, an attempt
    // is running, the library is missing (status 5), a box is empty (silently) or the port is
    // not a number from 1 to 65535 (failed with the reason). Returns true when an attempt
    // started.
    bool start(const TConnectionRequest& request);
    // Asks a running attempt to stop. One already inside the server call finishes it, and
    // its outcome is applied.
    void requestStop() { m_stopRequested = true; }

    bool isRunning() const { return m_running.load(); }
    // The server's text of the last failed attempt; empty when none.
    const QString& lastError() const { return m_lastError; }

Q_SIGNALS:
    // A status code with its argument (see TConnectionStatus).
    void statusChanged(int code, const QString& argument);
    // The attempt opened the connection; the receiver takes it over.
    void opened(std::shared_ptr<mendora::Connection> connection);
    // The attempt failed with the server's error text (and the network's reason, see
    // ConnectionFailureText), or the port was refused.
    void failed(const QString& message);
    // The attempt is over, whatever its outcome; a new one may start.
    void finished();

private:
    struct Outcome;
    void apply(const std::shared_ptr<Outcome>& outcome);

    TClientLibrary m_library;
    std::function<bool()> m_isConnected;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopRequested{false};
    QString m_lastError;
    QPointer<QThread> m_thread;
};

// The text of a failed connection: the client library's message, and when it ends with the
// system's error number of a network failure ("Can't connect to server on 'x' (111)"), the
// system's words for it ("... (111): Connection refused"). A system error found otherwise (the
// attempt asks the network itself when the library says only "in progress") takes the place
// of the library's number.
QString ConnectionFailureText(const QString& message, unsigned int code, int systemError = 0);

} // namespace mendora
