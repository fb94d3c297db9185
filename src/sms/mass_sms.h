#pragma once

#include "sms/short_message.h"
#include "sms/sms_account.h"

#include <atomic>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>

namespace mendora {

class TMassSmsKyivstar;

// One message's exchange with the portal, on its own thread.
class TMassSmsKyivstarMessageSendProcessThread : public QThread
{
    Q_OBJECT

public:
    TMassSmsKyivstarMessageSendProcessThread(TMassSmsKyivstar& service, TShortMessage message,
                                             SmsAccount account);

    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    // Read once the thread has ended.
    const TShortMessage& message() const { return m_message; }

protected:
    void run() override;

private:
    TMassSmsKyivstar& m_service;
    TShortMessage m_message;
    const SmsAccount m_account;
    std::atomic<bool> m_cancelled = false;
};

// The dispatcher: waits for new messages or the stop, and starts a sender for each message.
class TMassSmsKyivstarSendThread : public QThread
{
    Q_OBJECT

public:
    explicit TMassSmsKyivstarSendThread(TMassSmsKyivstar& service) : m_service(service) {}

protected:
    void run() override;

private:
    TMassSmsKyivstar& m_service;
};

// The sender service: a queue of messages, the dispatcher that hands each to a sender of its
// own, and the events of their progress. Every event is raised on the thread that made the
// service (the interface thread), never on a sender's.
class TMassSmsKyivstar : public QObject
{
    Q_OBJECT

public:
    // Progress points of one message: 19 requests, 10 points each.
    static constexpr int PointsPerMessage = 190;
    static constexpr int PointsPerStep = 10;

    explicit TMassSmsKyivstar(QObject* parent = nullptr);
    // Stops the dispatcher, cancels the running senders and waits for them.
    ~TMassSmsKyivstar() override;

    // The account every sender started from now on uses.
    void setAccount(const SmsAccount& account);
    SmsAccount account() const;

    // Starts the dispatcher; false when it runs already.
    bool Start();
    bool isStarted() const { return m_started; }
    // Queues a copy of the message (order, number, text and who sends it).
    void Enqueue(const TShortMessage& message);
    // At exit: the dispatcher cancels the running senders and ends.
    void Stop();
    // Cancels the running senders and empties the queue, when senders run (or the service
    // was never started).
    void Cancel();
    int RunningCount() const;
    bool Busy() const { return RunningCount() > 0; }
    // When the current batch started (the first of its senders).
    QDateTime batchStart() const;

Q_SIGNALS:
    void messageQueued(const TShortMessage& message);
    void balanceRead(const TShortMessage& message);
    void messageDone(const TShortMessage& message);
    // A message whose sender was cancelled (the order's log keeps it as not sent).
    void messageCancelled(const TShortMessage& message);
    void progress(int percentage, int total);
    void timer(bool on);
    void allCancelled();
    void allFinished();

private:
    friend class TMassSmsKyivstarSendThread;
    friend class TMassSmsKyivstarMessageSendProcessThread;

    // Dispatcher side.
    bool waitForWork(); // false: stop
    void startSenders();
    void cancelRunning();
    // Sender side: passed to the interface thread.
    void stepDone();
    void senderBalanceRead(const TShortMessage& message);
    void senderEnded(TMassSmsKyivstarMessageSendProcessThread* sender);

    // The queue, the progress counters, the account and the dispatcher's wake-up flags.
    mutable QMutex m_queueLock;
    QWaitCondition m_wake;
    QList<TShortMessage> m_pending;
    int m_total = 0;
    int m_remaining = 0;
    bool m_newMessage = false;
    bool m_stop = false;
    SmsAccount m_account;
    QDateTime m_batchStart;
    // The running senders.
    mutable QMutex m_runningLock;
    QList<TMassSmsKyivstarMessageSendProcessThread*> m_running;

    std::atomic<bool> m_started = false;
    TMassSmsKyivstarSendThread* m_dispatcher = nullptr;
};

} // namespace mendora
