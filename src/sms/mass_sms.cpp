/*
 * Runs a queue of short messages through a dispatcher thread that gives each message its own
 * sender thread, and reports their progress back as signals. Enqueue and Stop wake the dispatcher
 * through m_wake. The dispatcher takes the whole queue at once and starts one sender per message.
 * Each sender calls stepDone, senderBalanceRead and finally senderEnded, and these post their work
 * to the object's own thread, so every signal they cause is emitted there. When both locks are
 * held, m_queueLock is taken first and m_runningLock inside it, as in startSenders.
 */
#include "sms/mass_sms.h"

#include "sms/portal_exchange.h"

#include <cmath>
#include <QMutexLocker>

namespace mendora {

TMassSmsKyivstarMessageSendProcessThread::TMassSmsKyivstarMessageSendProcessThread(
    TMassSmsKyivstar& service, TShortMessage message, SmsAccount account)
    : m_service(service), m_message(std::move(message)), m_account(std::move(account))
{}

void TMassSmsKyivstarMessageSendProcessThread::run()
{
    // The hooks run on the sender's thread; the service methods they call only post work to the
    // object's thread.
    PortalExchangeHooks hooks;
    hooks.stepDone = [this] { m_service.stepDone(); };
    hooks.balanceRead = [this](const TShortMessage& message) {
        m_service.senderBalanceRead(message);
    };
    // The flag that cancel sets is handed to the exchange here.
    SendThroughPortal(m_message, m_account, m_cancelled, hooks);
    // Called last, so the handler can wait for this thread and then delete it.
    m_service.senderEnded(this);
}

void TMassSmsKyivstarSendThread::run()
{
    // Each wake-up starts senders for every message queued since the last one; a stop ends the
    // loop even while messages are still queued.
    while (m_service.waitForWork())
        m_service.startSenders();
    // Stopping cancels the running senders but does not wait for them; their ends arrive through
    // senderEnded.
    m_service.cancelRunning();
}

TMassSmsKyivstar::TMassSmsKyivstar(QObject* parent) : QObject(parent) {}

TMassSmsKyivstar::~TMassSmsKyivstar()
{
    Stop();
    if (m_dispatcher) {
        m_dispatcher->wait();
        delete m_dispatcher;
    }
    // Senders that ended after the event loop stopped are released here.
    cancelRunning();
    // The list is emptied under the lock, so each sender still listed is waited for and deleted
    // only here.
    QList<TMassSmsKyivstarMessageSendProcessThread*> running;
    {
        QMutexLocker lock(&m_runningLock);
        running.swap(m_running);
    }
    for (TMassSmsKyivstarMessageSendProcessThread* sender : running) {
        sender->wait();
        delete sender;
    }
}

void TMassSmsKyivstar::setAccount(const SmsAccount& account)
{
    QMutexLocker lock(&m_queueLock);
    m_account = account;
}

SmsAccount TMassSmsKyivstar::account() const
{
    QMutexLocker lock(&m_queueLock);
    return m_account;
}

bool TMassSmsKyivstar::Start()
{
    if (m_started)
        return false;
    {
        QMutexLocker lock(&m_queueLock);
        // m_stop must be cleared before the new dispatcher starts; if it were still set from an
        // earlier Stop, its first waitForWork would return false and it would end at once.
        m_stop = false;
    }
    if (m_dispatcher) {
        // The dispatcher of an earlier start ends on its own after the stop.
        m_dispatcher->wait();
        delete m_dispatcher;
    }
    m_dispatcher = new TMassSmsKyivstarSendThread(*this);
    m_dispatcher->start(QThread::LowPriority);
    m_started = true;
    return true;
}

void TMassSmsKyivstar::Enqueue(const TShortMessage& message)
{
    // Only these five fields are copied, so any other field of the message keeps its default in
    // the sender and in the signals.
    TShortMessage copy;
    copy.orderId = message.orderId;
    copy.sourceOrderId = message.sourceOrderId;
    copy.senderWorkerId = message.senderWorkerId;
    copy.phoneNumber = message.phoneNumber;
    copy.text = message.text;
    {
        QMutexLocker lock(&m_queueLock);
        m_pending.append(copy);
    }
    // Emitted directly, so messageQueued runs on the thread calling Enqueue, unlike the signals
    // the senders cause.
    Q_EMIT messageQueued(copy);
    QMutexLocker lock(&m_queueLock);
    // The flag is set after the message is in the queue, so the dispatcher that wakes on it finds
    // the message; several calls made before it wakes are taken in one pass.
    m_newMessage = true;
    m_wake.wakeAll();
}

void TMassSmsKyivstar::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    QMutexLocker lock(&m_queueLock);
    // Stop only signals the dispatcher and returns without waiting; the destructor or the next
    // Start waits for it.
    m_stop = true;
    m_wake.wakeAll();
}

void TMassSmsKyivstar::Cancel()
{
    // A started service with no running sender returns here with its queue untouched.
    if (m_started && !Busy())
        return;
    cancelRunning();
    QMutexLocker lock(&m_queueLock);
    m_pending.clear();
}

int TMassSmsKyivstar::RunningCount() const
{
    QMutexLocker lock(&m_runningLock);
    return int(m_running.size());
}

QDateTime TMassSmsKyivstar::batchStart() const
{
    QMutexLocker lock(&m_queueLock);
    return m_batchStart;
}

bool TMassSmsKyivstar::waitForWork()
{
    QMutexLocker lock(&m_queueLock);
    // The loop makes a spurious wake-up wait again; the flag is cleared under the same lock, so a
    // message enqueued after this point wakes the next wait.
    while (!m_stop && !m_newMessage)
        m_wake.wait(&m_queueLock);
    m_newMessage = false;
    return !m_stop;
}

void TMassSmsKyivstar::startSenders()
{
    QList<TShortMessage> messages;
    SmsAccount account;
    bool firstOfBatch = false;
    {
        QMutexLocker lock(&m_queueLock);
        messages.swap(m_pending);
        account = m_account;
        if (messages.isEmpty())
            return;
        // RunningCount takes m_runningLock while m_queueLock is held. A batch starts only when no
        // sender runs, so messages queued while senders run join the current batch and keep its
        // start time.
        if (RunningCount() == 0) {
            m_batchStart = QDateTime::currentDateTime();
            firstOfBatch = true;
        }
        // Each message adds 190 points. For example, three messages give a total of 570, and after
        // 19 steps of 10 the remaining 380 yields lround(190 / 570 × 100) = 33 percent.
        m_total += PointsPerMessage * int(messages.size());
        m_remaining += PointsPerMessage * int(messages.size());
    }
    // Posted, so timer(true) is emitted on the object's thread after the counters are set.
    if (firstOfBatch)
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT timer(true); }, Qt::QueuedConnection);
    for (const TShortMessage& message : messages) {
        auto* sender = new TMassSmsKyivstarMessageSendProcessThread(*this, message, account);
        {
            // The sender is listed before it starts, so its senderEnded finds it in m_running.
            QMutexLocker lock(&m_runningLock);
            m_running.append(sender);
        }
        sender->start(QThread::LowPriority);
    }
}

void TMassSmsKyivstar::cancelRunning()
{
    QMutexLocker lock(&m_runningLock);
    // Only sets each sender's flag; the senders are left to end on their own.
    for (TMassSmsKyivstarMessageSendProcessThread* sender : std::as_const(m_running))
        sender->cancel();
}

void TMassSmsKyivstar::stepDone()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            int percentage = 0;
            int total = 0;
            {
                QMutexLocker lock(&m_queueLock);
                // Runs on the object's thread. Remaining falls by 10 per step, and a total of 0
                // (after the last sender reset the counters) leaves the percentage at 0.
                m_remaining -= PointsPerStep;
                total = m_total;
                if (total > 0)
                    percentage = int(std::lround(double(total - m_remaining) / total * 100));
            }
            Q_EMIT progress(percentage, total);
        },
        Qt::QueuedConnection);
}

void TMassSmsKyivstar::senderBalanceRead(const TShortMessage& message)
{
    QMetaObject::invokeMethod(
        this, [this, message] { Q_EMIT balanceRead(message); }, Qt::QueuedConnection);
}

void TMassSmsKyivstar::senderEnded(TMassSmsKyivstarMessageSendProcessThread* sender)
{
    QMetaObject::invokeMethod(
        this,
        [this, sender] {
            int left = 0;
            {
                QMutexLocker lock(&m_runningLock);
                // A sender the destructor has already taken out is not found, and this call leaves
                // it alone.
                if (!m_running.removeOne(sender))
                    return;
                left = int(m_running.size());
            }
            // senderEnded is called from inside run, so the thread may still be finishing; waiting
            // before delete keeps the QThread from being destroyed while it runs.
            sender->wait();
            const bool cancelled = sender->isCancelled();
            const TShortMessage message = sender->message();
            delete sender;
            if (cancelled)
                Q_EMIT messageCancelled(message);
            else
                Q_EMIT messageDone(message);
            // The counters are reset and the timer turned off only when the last sender has ended.
            // Whether allCancelled or allFinished follows depends only on that last sender's flag.
            if (left > 0)
                return;
            {
                QMutexLocker lock(&m_queueLock);
                m_total = m_remaining = 0;
            }
            Q_EMIT timer(false);
            if (cancelled)
                Q_EMIT allCancelled();
            else
                Q_EMIT allFinished();
        },
        Qt::QueuedConnection);
}

} // namespace mendora
