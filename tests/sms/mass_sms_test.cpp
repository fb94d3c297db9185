/*
 * Drives the mass-SMS service against FakePortal and checks the signals it emits. Events connects
 * to each signal, keeps a readable log and runs a local event loop that allFinished or
 * allCancelled ends, with a 30-second fallback. The tests cover one batch for two messages
 * enqueued together, cancelling a batch while a request is delayed, and stopping the service while
 * its first request is still held.
 */
#include "sms/fake_portal.h"
#include "sms/mass_sms.h"
#include "sms/sms_messages.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>

using namespace mendora;
using test::FakePortal;

namespace {

// What the service told the interface thread, in order.
struct Events
{
    explicit Events(TMassSmsKyivstar& service)
    {
        QObject::connect(&service, &TMassSmsKyivstar::messageQueued,
                         [this](const TShortMessage& m) { log << "queued " + m.phoneNumber; });
        QObject::connect(&service, &TMassSmsKyivstar::balanceRead,
                         [this](const TShortMessage&) { ++balanceReads; });
        QObject::connect(&service, &TMassSmsKyivstar::messageDone, [this](const TShortMessage& m) {
            log << QStringLiteral("done %1 %2").arg(m.phoneNumber).arg(m.result);
            done << m;
        });
        QObject::connect(&service, &TMassSmsKyivstar::messageCancelled,
                         [this](const TShortMessage& m) { log << "cancelled " + m.phoneNumber; });
        QObject::connect(&service, &TMassSmsKyivstar::progress, [this](int percentage, int total) {
            percentages << percentage;
            totals << total;
        });
        QObject::connect(&service, &TMassSmsKyivstar::timer,
                         [this](bool on) { log << (on ? "timer on" : "timer off"); });
        QObject::connect(&service, &TMassSmsKyivstar::allCancelled, [this] {
            log << "all cancelled";
            loop.quit();
        });
        // Both end signals quit loop, so waitForTheEnd returns at the first finish or cancel.
        QObject::connect(&service, &TMassSmsKyivstar::allFinished, [this] {
            log << "all finished";
            loop.quit();
        });
    }
    void waitForTheEnd()
    {
        // The fallback logs "timed out" and quits, so a stuck exchange fails the log checks
        // instead of hanging the test.
        QTimer::singleShot(30000, &loop, [this] {
            log << "timed out";
            loop.quit();
        });
        loop.exec();
    }

    QEventLoop loop;
    QStringList log;
    QList<TShortMessage> done;
    QList<int> percentages;
    QList<int> totals;
    int balanceReads = 0;
};

// Only the phone number varies between messages; order id and text are fixed.
TShortMessage message(const char* number)
{
    TShortMessage m;
    m.orderId = QStringLiteral("5");
    m.phoneNumber = QString::fromLatin1(number);
    m.text = QStringLiteral("Готово");
    return m;
}

} // namespace

TEST(MassSms, TwoMessagesQueuedTogetherMakeOneBatch)
{
    FakePortal portal;
    TMassSmsKyivstar service;
    service.setAccount(portal.account());
    Events events(service);
    ASSERT_TRUE(service.Start());
    // A second Start on a running service returns false.
    EXPECT_FALSE(service.Start());
    service.Enqueue(message("111"));
    service.Enqueue(message("222"));
    events.waitForTheEnd();

    EXPECT_EQ(portal.problems(), QStringList());
    EXPECT_EQ(events.log.mid(0, 3), QStringList({"queued 111", "queued 222", "timer on"}));
    EXPECT_EQ(events.log.mid(events.log.size() - 2), QStringList({"timer off", "all finished"}));
    EXPECT_TRUE(events.log.contains("done 111 1") && events.log.contains("done 222 1"))
        << events.log.join(u',').toStdString();
    EXPECT_EQ(events.balanceReads, 2);
    // One batch of 380 points, counted up to the whole of both messages.
    ASSERT_EQ(events.percentages.size(), 38);
    EXPECT_EQ(events.totals.first(), 380);
    EXPECT_EQ(events.percentages.last(), 100);
    EXPECT_TRUE(std::is_sorted(events.percentages.cbegin(), events.percentages.cend()));
    EXPECT_EQ(service.RunningCount(), 0);

    // A later message starts a batch of its own.
    events.percentages.clear();
    events.totals.clear();
    service.Enqueue(message("333"));
    events.waitForTheEnd();
    EXPECT_EQ(events.totals.first(), 190);
    EXPECT_EQ(events.percentages.first(), 5);
}

TEST(MassSms, ACancelledBatchEndsWithoutDoneMessages)
{
    FakePortal portal;
    portal.slowRequest = 3;
    portal.slowMilliseconds = 2000;
    TMassSmsKyivstar service;
    service.setAccount(portal.account());
    Events events(service);
    service.Start();
    // Cancels on any progress signal that arrives while the service is busy.
    QObject::connect(&service, &TMassSmsKyivstar::progress, &service, [&service] {
        // Cancelled while its third request is under way.
        if (service.Busy())
            service.Cancel();
    });
    service.Enqueue(message("111"));
    events.waitForTheEnd();
    EXPECT_TRUE(events.done.isEmpty());
    EXPECT_EQ(events.log.mid(events.log.size() - 3),
              QStringList({"cancelled 111", "timer off", "all cancelled"}));
}

TEST(MassSms, StoppingTheServiceCancelsTheRunningSenders)
{
    FakePortal portal;
    // The first request is held two seconds, so the sender is still waiting on it when the service
    // is stopped.
    portal.slowRequest = 1;
    portal.slowMilliseconds = 2000;
    auto service = std::make_unique<TMassSmsKyivstar>();
    service->setAccount(portal.account());
    service->Start();
    service->Enqueue(message("111"));
    // The portal records a request before its delay, so this loop ends while the first request is
    // still being held.
    while (portal.requestCount() < 1)
        QThread::msleep(5);
    EXPECT_TRUE(service->Busy());
    // What the main window does when the user agrees to close while sending.
    service->Stop();
    service.reset();
    // Still one request after the service is gone: stopping it sent nothing further.
    EXPECT_EQ(portal.requestCount(), 1);
}
