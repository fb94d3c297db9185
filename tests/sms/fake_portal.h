#pragma once

#include "sms/sms_account.h"

#include <memory>
#include <mutex>
#include <ostream>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace mendora::test {

// Certificates made for the tests by the openssl command, once per process: a test CA, the
// server's certificate for 127.0.0.1 signed by it, and a second CA that signed nothing.
struct TestCertificates
{
    QString caFile;
    QString serverCertificate;
    QString serverKey;
    QString otherCaFile;
};
const TestCertificates& Certificates();

// The operator's three servers on 127.0.0.1 over HTTPS (account server, business portal,
// mass-SMS server), playing one message's exchange. Each server checks what the sender sends
// (cookies, headers, GWT bodies, form and multipart fields) and answers 400 to a request that
// is wrong, noting why in problems(). The knobs make a step fail or go slowly and change the
// pages the sender reads.
class FakePortal
{
public:
    static constexpr char UserName[] = "dealer";
    static constexpr char Password[] = "p&ss|1";
    static constexpr char SenderNumber[] = "MyShop 1";
    static constexpr char SubscriberIndex[] = "42";

    FakePortal();
    ~FakePortal();

    // The account that reaches these servers and trusts the test CA.
    SmsAccount account() const;

    // Knobs, set before the exchange.
    int failRequest = 0; // the n-th request (from 1) answers 500
    int slowRequest = 0; // the n-th request is answered after slowMilliseconds
    int slowMilliseconds = 0;
    int loginRefusals = 0; // login form posts answered without the sign-in cookie
    QByteArray balance = "12.50";
    bool balanceOnPage = true; // false: the pages have no "<strong>"
    bool createsMailing = true;
    bool confirmsMailing = true;

    struct Part
    {
        QByteArray name;
        QByteArray filename;
        QByteArray contentType;
        QByteArray value;
        bool operator==(const Part&) const = default;
    };
    struct Request
    {
        QByteArray server; // "account", "portal", "sms"
        QByteArray method;
        QByteArray target; // path and query as sent
        QByteArray body;
        QList<Part> parts; // of a multipart body, in order
    };
    QList<Request> requests() const;
    QStringList problems() const;
    int requestCount() const;

private:
    struct Servers;
    std::unique_ptr<Servers> m_servers;
    mutable std::mutex m_lock;
    QList<Request> m_requests;
    QStringList m_problems;
    friend struct Servers;
};

} // namespace mendora::test

// Lists of texts in test failures as their text.
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '"' << list.join(QStringLiteral("\", \"")).toStdString() << '"';
}
