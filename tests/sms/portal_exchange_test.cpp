/*
 * Tests that drive one text message through the portal exchange against a local fake portal that
 * records every request it receives. The helper send() runs SendThroughPortal with hooks that
 * count finished steps and balance reads and collect the trace lines into an Outcome. The tests
 * compare those counts, the message's result and failure text, and the fake portal's request log
 * for several cases: a full run, a failure at each request, refusals by the portal, login retries,
 * an untrusted certificate, an unreachable server and a cancel. The last test runs the same
 * exchange through the command-line entry point.
 */
#include "sms/fake_portal.h"
#include "sms/portal_exchange.h"
#include "sms/send_sms_command.h"
#include "sms/sms_messages.h"

#include <gtest/gtest.h>
#include <QTextStream>
#include <thread>

using namespace mendora;
using test::FakePortal;

namespace {

// Builds the one message every test sends; the Cyrillic text checks that non-Latin letters reach
// the mailing requests as UTF-8.
TShortMessage message()
{
    TShortMessage m;
    m.orderId = QStringLiteral("17");
    m.phoneNumber = QStringLiteral("+380501234567");
    m.text = QStringLiteral("Ваш Smartfon готовий");
    return m;
}

// Collects what a run reports: the message after the exchange has filled in its result, failure
// and balances, the return value, and what the hooks saw.
struct Outcome
{
    TShortMessage message;
    bool result = false;
    int steps = 0;
    int balanceReads = 0;
    QStringList trace;
};

// When no cancel flag is given, a local flag that is never set stands in, so the exchange always
// gets a flag to poll. The hooks capture run by reference, so they must not outlive this call.
Outcome send(const SmsAccount& account, std::atomic<bool>* cancel = nullptr)
{
    std::atomic<bool> never = false;
    Outcome run{message()};
    PortalExchangeHooks hooks;
    hooks.stepDone = [&run] { ++run.steps; };
    hooks.balanceRead = [&run](const TShortMessage&) { ++run.balanceReads; };
    hooks.trace = [&run](const QString& line) { run.trace << line; };
    // The message is passed by reference and filled in, so both run.result and run.message.result
    // can be checked.
    run.result = SendThroughPortal(run.message, account, cancel ? *cancel : never, hooks);
    return run;
}

} // namespace

TEST(PortalExchange, SendsOneMessageThroughAllFourteenSteps)
{
    FakePortal portal;
    const Outcome run = send(portal.account());
    EXPECT_EQ(portal.problems(), QStringList());
    ASSERT_TRUE(run.result) << run.message.failure.toStdString();
    EXPECT_TRUE(run.message.result);
    // Each of the 19 requests counts as one step when nothing goes wrong, and the balance hook
    // fires once.
    EXPECT_EQ(run.steps, 19);
    EXPECT_EQ(run.balanceReads, 1);
    // The balance read before sending is split into 10 available and 2.5 reserved, which add up to
    // 12.5; the balance after sending is lower.
    EXPECT_DOUBLE_EQ(run.message.before.balance, 12.5);
    EXPECT_DOUBLE_EQ(run.message.before.available, 10);
    EXPECT_DOUBLE_EQ(run.message.before.reserved, 2.5);
    EXPECT_DOUBLE_EQ(run.message.after.balance, 12.2);

    const QList<FakePortal::Request> requests = portal.requests();
    ASSERT_EQ(requests.size(), 19);
    QStringList route;
    for (const FakePortal::Request& request : requests)
        route << QString::fromLatin1(request.server + ' ' + request.method + ' ' +
                                     request.target.split('?').first());
    EXPECT_EQ(
        route,
        QStringList(
            {"account GET /cas/login", "account GET /cas/auth/auth.nocache.js;jsessionid=JS123",
             "account GET /cas/auth/0A1B2C.cache.js", "account POST /cas/auth/authSupport.rpc",
             "account POST /cas/auth/authSupport.rpc", "account POST /cas/login;jsessionid=JS123",
             "portal GET /tbmb/disclaimer/show.do", "portal GET /tbmb/disclaimer/show.do",
             "account GET /cas/login", "portal GET /tbmb/sso.do", "portal GET /tbmb/home.do",
             "portal GET /tbmb/welcome.do", "portal GET /tbmb/tsm/overview.do",
             "portal GET /tbmb/addssotoken", "sms GET /sdp-ui/login.do",
             "sms POST /sdp-ui/cpa2b/delivery.do", "sms POST /sdp-ui/cpa2b/delivery.do",
             "sms POST /sdp-ui/cpa2b/delivery.do", "sms GET /sdp-ui/cpa2b/delivery.do"}));

    // The three mailing requests, part by part: Cyrillic as UTF-8, the sender percent-encoded.
    using Part = FakePortal::Part;
    // The mailing requests must carry the UTF-8 bytes of the same text the message holds.
    const QByteArray text = QStringLiteral("Ваш Smartfon готовий").toUtf8();
    const QByteArray file = "application/octet-stream";
    // The create request, the 16th, has iid "0" because no mailing exists yet. The next two reuse
    // the id the portal returned for it.
    EXPECT_EQ(requests[15].parts, (QList<Part>{{"iid", {}, {}, "0"},
                                               {"recipientsCount", {}, {}, "0"},
                                               {"action", {}, {}, "create"},
                                               {"contentTypeId", {}, {}, "1"},
                                               {"description", {}, {}, ""},
                                               {"sourceNumber", {}, {}, "MyShop%201"},
                                               {"message", {}, {}, text}}));
    // submitRecipients adds the number and an empty file part. The recipient count rises to 1 only
    // on the start request, where the recipients field is empty again.
    EXPECT_EQ(requests[16].parts, (QList<Part>{{"iid", {}, {}, "4711"},
                                               {"recipientsCount", {}, {}, "0"},
                                               {"action", {}, {}, "submitRecipients"},
                                               {"description", {}, {}, ""},
                                               {"sourceNumber", {}, {}, "MyShop%201"},
                                               {"message", {}, {}, text},
                                               {"recipients", {}, {}, "+380501234567"},
                                               {"recipientsFileIndexed[0]", {}, file, ""},
                                               {"testRecipient", {}, {}, ""}}));
    EXPECT_EQ(requests[17].parts, (QList<Part>{{"iid", {}, {}, "4711"},
                                               {"recipientsCount", {}, {}, "1"},
                                               {"action", {}, {}, "start"},
                                               {"description", {}, {}, ""},
                                               {"sourceNumber", {}, {}, "MyShop%201"},
                                               {"message", {}, {}, text},
                                               {"recipients", {}, {}, ""},
                                               {"recipientsFileIndexed[0]", {}, file, ""},
                                               {"testRecipient", {}, {}, ""}}));
    // The trace tells each step without the password, the session id or a ticket.
    const QString trace = run.trace.join(u'\n');
    // These are the fake portal's password, session id and ticket; none of them may appear in any
    // trace line.
    EXPECT_FALSE(trace.contains(QStringLiteral("p&ss"))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("JS123"))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("ST-1"))) << trace.toStdString();
}

// Each request in turn is made to fail. The run has to stop exactly there: with failing = 5 the
// portal sees 5 requests and only 4 steps finish.
TEST(PortalExchange, AnyRequestThatFailsEndsTheMessageUnsent)
{
    for (int failing = 1; failing <= 19; ++failing) {
        FakePortal portal;
        portal.failRequest = failing;
        const Outcome run = send(portal.account());
        EXPECT_FALSE(run.result) << failing;
        EXPECT_FALSE(run.message.result) << failing;
        EXPECT_EQ(run.message.failure, sms_message::NoAnswer.toString()) << failing;
        EXPECT_EQ(portal.requestCount(), failing) << "nothing after the failed request";
        EXPECT_EQ(run.steps, failing - 1) << failing;
        EXPECT_EQ(portal.problems(), QStringList());
    }
}

// Each case sets up one refusal and gives the failure it expects, how many requests are made
// before the exchange stops, and whether the balance had been read by then.
TEST(PortalExchange, EndsTheMessageWhenThePortalRefusesIt)
{
    struct Case
    {
        const char* what;
        std::function<void(FakePortal&)> set;
        QStringView failure;
        int requests;
        bool balanceRead;
    };
    // The balance cases stop after the 15th request, the first on the sms server, which carries
    // the balance. A missing mailing stops after the create request (16). An unconfirmed start
    // stops after the start request (18). Three refused logins stop at 8: the six account-server
    // requests plus two more login posts, before any balance is read.
    const Case cases[] = {
        {"zero balance", [](FakePortal& p) { p.balance = "0.00"; }, sms_message::NoBalance, 15,
         true},
        {"no <strong> on the page", [](FakePortal& p) { p.balanceOnPage = false; },
         sms_message::NoBalance, 15, true},
        {"no mailing made", [](FakePortal& p) { p.createsMailing = false; }, sms_message::NoMailing,
         16, true},
        {"mailing not confirmed", [](FakePortal& p) { p.confirmsMailing = false; },
         sms_message::NotStarted, 18, true},
        {"three refused logins", [](FakePortal& p) { p.loginRefusals = 3; },
         sms_message::LoginFailed, 8, false},
    };
    for (const Case& c : cases) {
        FakePortal portal;
        c.set(portal);
        const Outcome run = send(portal.account());
        EXPECT_FALSE(run.result) << c.what;
        EXPECT_EQ(run.message.failure, c.failure.toString()) << c.what;
        EXPECT_EQ(portal.requestCount(), c.requests) << c.what;
        EXPECT_EQ(run.balanceReads, c.balanceRead ? 1 : 0) << c.what;
        EXPECT_EQ(portal.problems(), QStringList()) << c.what;
    }
}

// Two refusals cost two extra login posts, so there are 21 requests in all. Only the first attempt
// counts as a step, so the steps stay at 19.
TEST(PortalExchange, TriesTheLoginFormThreeTimesCountingTheFirstOnly)
{
    FakePortal portal;
    portal.loginRefusals = 2;
    const Outcome run = send(portal.account());
    EXPECT_TRUE(run.result) << run.message.failure.toStdString();
    EXPECT_EQ(portal.requestCount(), 21);
    EXPECT_EQ(run.steps, 19);
}

TEST(PortalExchange, RefusesAServerItDoesNotTrust)
{
    FakePortal portal;
    SmsAccount account = portal.account();
    // Points the trusted certificates at a CA that did not sign the fake portal's certificate, so
    // the TLS handshake fails.
    account.trustedCertificates = test::Certificates().otherCaFile;
    const Outcome run = send(account);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.message.failure, sms_message::NoAnswer.toString());
    // The handshake failed before any request reached the server.
    EXPECT_EQ(portal.requestCount(), 0);
    EXPECT_EQ(run.steps, 0);
}

TEST(PortalExchange, FailsWithoutAnAccountOrAServer)
{
    // A default account has no servers or credentials, so the exchange fails with NoAccount before
    // trying anything.
    SmsAccount incomplete;
    const Outcome withoutAccount = send(incomplete);
    EXPECT_EQ(withoutAccount.message.failure, sms_message::NoAccount.toString());

    FakePortal portal;
    SmsAccount account = portal.account();
    account.accountServer = QStringLiteral("https://127.0.0.1:1");
    const Outcome unreachable = send(account);
    EXPECT_FALSE(unreachable.result);
    EXPECT_EQ(unreachable.message.failure, sms_message::NoAnswer.toString());
    // The one trace line is for the first request that was tried; no answer ever followed it.
    EXPECT_EQ(unreachable.trace.size(), 1);
}

TEST(PortalExchange, ACancelEndsTheRequestUnderWay)
{
    FakePortal portal;
    // The canceller thread waits until the 11th request has reached the portal, then sets the flag
    // while that request is still held back for two seconds.
    portal.slowRequest = 11; // the fifth redirection after the login
    portal.slowMilliseconds = 2000;
    std::atomic<bool> cancel = false;
    std::thread canceller([&] {
        while (portal.requestCount() < 11)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cancel = true;
    });
    const Outcome run = send(portal.account(), &cancel);
    canceller.join();
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.message.failure, sms_message::Cancelled.toString());
    // Ten requests finished before the cancel. The eleventh left a trace line for its start but no
    // status.
    EXPECT_EQ(run.steps, 10);
    // The slow request was abandoned, not waited for: it has no status in the trace.
    ASSERT_EQ(run.trace.size(), 11);
    EXPECT_FALSE(run.trace.last().endsWith(QStringLiteral(": 302")))
        << run.trace.last().toStdString();
}

TEST(SendSmsCommand, PrintsEachStepAndTheResult)
{
    FakePortal portal;
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // The command returns 0 when the message was sent and writes nothing to the error stream.
    EXPECT_EQ(RunSendSmsCommand(portal.account(), QStringLiteral("+380501234567"),
                                QStringLiteral("Тест"), outStream, errStream),
              0);
    EXPECT_EQ(out.count(u'\n'), 21) << out.toStdString(); // 19 requests, balances, result
    // The numbered lines print the full https address of the local fake portal, so the step
    // numbering and the server can both be seen in the output.
    EXPECT_TRUE(out.contains(QStringLiteral("14. https://127.0.0.1:"))) << out.toStdString();
    EXPECT_TRUE(err.isEmpty());

    // Only out is cleared: err is still empty from the first run, so the check below sees only the
    // second run's refusal. The command then returns 1 and writes the failure text to err.
    portal.confirmsMailing = false;
    out.clear();
    EXPECT_EQ(RunSendSmsCommand(portal.account(), QStringLiteral("+380501234567"),
                                QStringLiteral("Тест"), outStream, errStream),
              1);
    EXPECT_TRUE(err.contains(sms_message::NotStarted.toString())) << err.toStdString();
}
