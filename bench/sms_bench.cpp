// One SMS through the whole portal exchange (19 HTTPS requests) against the local fake
// portal, and ten messages queued at once through the sender service. Its last lines are
// sms_exchange_ms=... and sms_batch_of_ten_ms=...

#include "bench_timing.h"
#include "sms/fake_portal.h"
#include "sms/mass_sms.h"
#include "sms/portal_exchange.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>

using namespace mendora;

// Times nine single sends and three batches of ten, then prints the median of each set on stdout.
int main(int argc, char** argv)
{
    // The application object exists before the fake portal and the sender service, which rely on
    // Qt's event processing.
    QCoreApplication application(argc, argv);
    test::FakePortal portal;
    const SmsAccount account = portal.account();
    std::vector<double> singles;
    for (int run = 0; run < 9; ++run) {
        singles.push_back(bench::millisecondsOf([&] {
            TShortMessage message;
            message.phoneNumber = QStringLiteral("+380501234567");
            message.text = QStringLiteral("Ваш телефон готовий");
            // The cancellation flag stays false, so an exchange is never cut short.
            const std::atomic<bool> never = false;
            // A failed send aborts the run, so the medians cover only complete exchanges.
            if (!SendThroughPortal(message, account, never))
                qFatal("not sent: %s", qPrintable(message.failure));
        }));
    }
    std::vector<double> batches;
    TMassSmsKyivstar service;
    service.setAccount(account);
    // The service is started once and reused by all three batches.
    service.Start();
    for (int run = 0; run < 3; ++run) {
        batches.push_back(bench::millisecondsOf([&] {
            QEventLoop loop;
            // The connection is made before anything is queued, so allFinished cannot fire before
            // the loop listens for it. Each batch gets a fresh loop and connection.
            QObject::connect(&service, &TMassSmsKyivstar::allFinished, &loop, &QEventLoop::quit);
            for (int i = 0; i < 10; ++i) {
                TShortMessage message;
                // The numbers end in 0..9, so the ten messages are distinct.
                message.phoneNumber = QStringLiteral("+38050123456%1").arg(i);
                message.text = QStringLiteral("Готово");
                service.Enqueue(message);
            }
            // Blocks until the service reports that the whole batch is finished, which ends the
            // timed interval.
            loop.exec();
        }));
    }
    QTextStream out(stdout);
    out << "sms_exchange_ms=" << bench::median(singles) << Qt::endl;
    out << "sms_batch_of_ten_ms=" << bench::median(batches) << Qt::endl;
    return 0;
}
