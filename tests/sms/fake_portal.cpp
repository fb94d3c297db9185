#include "sms/fake_portal.h"

#include <chrono>
#include <httplib.h>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <thread>

namespace mendora::test {

namespace {

// Aborts the whole test process through qFatal when openssl does not finish within 60 seconds or
// exits non-zero; stdout and stderr are merged so the fatal message carries openssl's own error
// text.
void runOpenssl(const QString& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        qFatal("openssl %s: %s", qPrintable(arguments.join(u' ')), openssl.readAll().constData());
}

// Makes a self-signed prime256v1 CA certificate and unencrypted key, name.pem and name.key, valid
// for two days; the subject carries the name so the two CAs differ.
void makeCa(const QString& folder, const QString& name)
{
    runOpenssl(folder, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", name + ".key", "-out", name + ".pem", "-days", "2",
                        "-subj", "/CN=Mendora test " + name});
}

// Conversions between httplib's std::string and Qt's QByteArray, byte for byte.
std::string text(const QByteArray& bytes)
{
    return bytes.toStdString();
}

QByteArray bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// The service value the account server expects in the login query and, undecoded, in the referer;
// it names plain http and port 80, not the ports the servers really listen on.
const QByteArray Service = "http://127.0.0.1:80/tbmb/disclaimer/show.do";

} // namespace

// The function-local statics are built on the first call only, and the temporary folder lives
// until process exit, so the returned paths stay valid for every later test.
const TestCertificates& Certificates()
{
    static QTemporaryDir folder;
    static const TestCertificates certificates = [] {
        const QString path = folder.path();
        makeCa(path, QStringLiteral("ca"));
        // The second CA signs nothing, so the server certificate does not chain to it.
        makeCa(path, QStringLiteral("other"));
        runOpenssl(path,
                   {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"});
        QFile extensions(path + "/server.ext");
        extensions.open(QIODevice::WriteOnly);
        extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        extensions.close();
        // Signs the server request with the test CA; -CAcreateserial writes a serial file beside
        // ca.pem.
        runOpenssl(path, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                          "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile",
                          "server.ext"});
        return TestCertificates{path + "/ca.pem", path + "/server.pem", path + "/server.key",
                                path + "/other.pem"};
    }();
    return certificates;
}

// Holds the three servers and their routes; through fake, as a friend, it reads the knobs and
// writes the request and problem logs.
struct FakePortal::Servers
{
    explicit Servers(FakePortal& fake);
    ~Servers();

    // Counts the request and records it; false when the knobs make it fail.
    bool begin(const char* server, const httplib::Request& request, httplib::Response& response,
               const QList<Part>& parts = {});
    // Notes a wrong request; it is answered 400.
    bool expect(bool condition, httplib::Response& response, const QString& problem);
    bool hasCookie(const httplib::Request& request, const QByteArray& cookie);
    QByteArray address(const httplib::SSLServer& server) const
    {
        return "https://127.0.0.1:" + QByteArray::number(ports.at(&server == &account  ? 0
                                                                  : &server == &portal ? 1
                                                                                       : 2));
    }
    QByteArray balancePage(const QByteArray& balanceText, const QByteArray& extra = {}) const;
    void routeAccount();
    void routePortal();
    void routeSms();

    FakePortal& fake;
    httplib::SSLServer account;
    httplib::SSLServer portal;
    httplib::SSLServer sms;
    // Bound ports indexed 0 account, 1 portal, 2 sms; the login redirect reads index 1 directly.
    QList<int> ports;
    std::vector<std::thread> threads;
};

FakePortal::Servers::Servers(FakePortal& fake)
    : fake(fake), account(Certificates().serverCertificate.toLocal8Bit().constData(),
                          Certificates().serverKey.toLocal8Bit().constData()),
      portal(Certificates().serverCertificate.toLocal8Bit().constData(),
             Certificates().serverKey.toLocal8Bit().constData()),
      sms(Certificates().serverCertificate.toLocal8Bit().constData(),
          Certificates().serverKey.toLocal8Bit().constData())
{
    // Binding comes before routing and listening so the ports are known as soon as the constructor
    // returns and account() can report them.
    for (httplib::SSLServer* server : {&account, &portal, &sms})
        ports << server->bind_to_any_port("127.0.0.1");
    routeAccount();
    routePortal();
    routeSms();
    // listen_after_bind blocks until stop(), so each server gets its own thread.
    for (httplib::SSLServer* server : {&account, &portal, &sms})
        threads.emplace_back([server] { server->listen_after_bind(); });
    // A stop that came before the server listened would leave it listening for ever.
    for (httplib::SSLServer* server : {&account, &portal, &sms}) {
        while (!server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

FakePortal::Servers::~Servers()
{
    // All three are stopped before any join, since each thread stays in its blocking listen until
    // its own server is stopped.
    for (httplib::SSLServer* server : {&account, &portal, &sms})
        server->stop();
    for (std::thread& thread : threads)
        thread.join();
}

bool FakePortal::Servers::begin(const char* server, const httplib::Request& request,
                                httplib::Response& response, const QList<Part>& parts)
{
    // number is the request's position from 1 across all three servers, taken under the lock so
    // concurrent handlers get distinct numbers; a knob left at 0 never matches.
    int number = 0;
    {
        std::lock_guard lock(fake.m_lock);
        fake.m_requests.append(
            {server, bytes(request.method), bytes(request.target), bytes(request.body), parts});
        number = int(fake.m_requests.size());
    }
    // The delay comes after recording, so requestCount() already counts a request that is still
    // being held; one request can be both slow and failing.
    if (number == fake.slowRequest)
        std::this_thread::sleep_for(std::chrono::milliseconds(fake.slowMilliseconds));
    if (number == fake.failRequest) {
        // The 500 has no body; the caller returns at once on false.
        response.status = 500;
        return false;
    }
    return true;
}

bool FakePortal::Servers::expect(bool condition, httplib::Response& response,
                                 const QString& problem)
{
    // Only a failed condition writes to problems; the handler returns after false so the 400
    // stands.
    if (condition)
        return true;
    std::lock_guard lock(fake.m_lock);
    fake.m_problems << problem;
    response.status = 400;
    return false;
}

bool FakePortal::Servers::hasCookie(const httplib::Request& request, const QByteArray& cookie)
{
    // Compares whole name=value pairs after trimming, so a header of A=1; CASTGC=TGT-1 matches
    // CASTGC=TGT-1 while CASTGC=TGT-10 does not; a missing header gives an empty string and no
    // match.
    const QByteArray cookies = bytes(request.get_header_value("Cookie"));
    for (const QByteArray& each : cookies.split(';'))
        if (each.trimmed() == cookie)
            return true;
    return false;
}

QByteArray FakePortal::Servers::balancePage(const QByteArray& balanceText,
                                            const QByteArray& extra) const
{
    // extra goes first inside the body; the balance paragraph depends on balanceOnPage, while the
    // two fieldset amounts are always present whatever the balance.
    QByteArray page = "<html><body>" + extra;
    if (fake.balanceOnPage)
        page += "<p>Баланс: <strong>" + balanceText + " грн</strong></p>";
    page += "<fieldset><legend>Доступно</legend><p><h5>&nbsp;&nbsp;10.00 грн</h5></p></fieldset>"
            "<fieldset><legend>Зарезервовано</legend><p><h5>&nbsp;&nbsp;2.50 грн</h5></p>"
            "</fieldset></body></html>";
    return page;
}

void FakePortal::Servers::routeAccount()
{
    // With the sign-in cookie from a successful login post, the login page skips the form and
    // sends a service ticket straight to the portal's sso.do.
    account.Get("/cas/login", [this](const httplib::Request& q, httplib::Response& r) {
        if (!begin("account", q, r))
            return;
        if (hasCookie(q, "CASTGC=TGT-1")) {
            // Signed in already: a ticket for the portal's single sign-on.
            r.status = 302;
            r.set_header("Location", text(address(portal) + "/tbmb/sso.do?ticket=ST-2"));
            return;
        }
        // Without that cookie the query must carry the exact service value and the ua locale.
        if (!expect(bytes(q.get_param_value("service")) == Service &&
                        q.get_param_value("locale") == "ua",
                    r, "login page: service " + QString::fromStdString(q.target)))
            return;
        // The session id set here is required as a cookie by the RPC and the login post, and also
        // appears in the paths of the routes below.
        r.set_header("Set-Cookie", "JSESSIONID=JS123; Path=/cas; Secure; HttpOnly");
        // The hidden lt, execution and _eventId values reappear in the expected login post body.
        r.set_content("<form><input type=\"hidden\" name=\"lt\" value=\"LT-1-x\" />"
                      "<input type=\"hidden\" name=\"execution\" value=\"e1s1\" />"
                      "<input type=\"hidden\" name=\"_eventId\" value=\"submit\" /></form>",
                      "text/html");
    });
    // httplib route paths are regular expressions, hence the escaped dots; the value served in ec
    // names the next script's path and must come back as the X-GWT-Permutation header.
    account.Get(R"(/cas/auth/auth\.nocache\.js;jsessionid=JS123)",
                [this](const httplib::Request& q, httplib::Response& r) {
                    if (begin("account", q, r))
                        r.set_content("var $wnd;ec='0A1B2C';function x(){}", "text/javascript");
                });
    // The second quoted value served here reappears right after the module base in both expected
    // RPC bodies.
    account.Get(R"(/cas/auth/0A1B2C\.cache\.js)",
                [this](const httplib::Request& q, httplib::Response& r) {
                    if (begin("account", q, r))
                        r.set_content("a='authSupport.rpc','5TR0NG';", "text/javascript");
                });
    // Accepts exactly two RPC bodies, each compared byte for byte, and answers each with a fixed
    // reply; the second reply carries the token the login post must send.
    account.Post(
        "/cas/auth/authSupport.rpc", [this](const httplib::Request& q, httplib::Response& r) {
            if (!begin("account", q, r))
                return;
            // The module base ends in a slash and is built from this server's real port, so the
            // expected bodies change with each run's port.
            const QByteArray base = address(account) + "/cas/auth/";
            if (!expect(q.get_header_value("Content-Type") == "text/x-gwt-rpc; charset=UTF-8" &&
                            bytes(q.get_header_value("X-GWT-Module-Base")) == base &&
                            q.get_header_value("X-GWT-Permutation") == "0A1B2C" &&
                            hasCookie(q, "JSESSIONID=JS123"),
                        r, QStringLiteral("rpc headers")))
                return;
            const QByteArray head =
                "7|0|6|" + base + "|5TR0NG|ua.kyivstar.cas.shared.rpc.AuthSupportRPCService|";
            const QByteArray details = head + "getAccountShortDetails|java.lang.String/2004016611|"
                                              "dealer|1|2|3|4|1|5|6|";
            // The user name and password appear as plain strings, the password's | written as a
            // backslash and an exclamation mark; the login page address reappears near the end.
            const QByteArray authenticate =
                "7|0|9|" + base +
                "|5TR0NG|ua.kyivstar.cas.shared.rpc.AuthSupportRPCService|"
                "authenticate|java.lang.String/2004016611|Z|dealer|p&ss\\!1|" +
                address(account) + "/cas/login#password:|1|2|3|4|5|5|5|5|6|5|7|8|0|0|9|";
            if (bytes(q.body) == details)
                r.set_content(R"(//OK[1,["ua.AccountShortDetails/1","dealer","mobile"],0,7])",
                              "application/json");
            else if (bytes(q.body) == authenticate)
                r.set_content(R"(//OK[1,["java.lang.String/2004016611","T0KEN-9"],0,7])",
                              "application/json");
            else
                expect(false, r, "rpc body " + QString::fromStdString(q.body));
        });
    account.Post(
        R"(/cas/login;jsessionid=JS123)", [this](const httplib::Request& q, httplib::Response& r) {
            if (!begin("account", q, r))
                return;
            // The server reads the referer decoded.
            const QByteArray loginPage =
                address(account) + "/cas/login?service=" + Service + "&locale=ua";
            const std::pair<bool, const char*> checks[] = {
                {bytes(q.get_param_value("service")) == Service, "service"},
                {q.get_header_value("Content-Type") == "application/x-www-form-urlencoded",
                 "content type"},
                {bytes(q.get_header_value("Origin")) == address(account), "origin"},
                {bytes(q.get_header_value("Referer")) == loginPage, "referer"},
                {q.get_header_value("User-Agent").starts_with("Mozilla/5.0 (Windows NT"), "agent"},
                {q.get_header_value("DNT") == "1", "dnt"},
                {hasCookie(q, "JSESSIONID=JS123"), "cookie"}};
            // Checks run in order and the first failing one answers 400 with its name, target and
            // referer, so each request reports only its first wrong item.
            for (const auto& [ok, what] : checks) {
                if (!expect(ok, r,
                            QStringLiteral("login form %1: %2")
                                .arg(QLatin1String(what),
                                     QString::fromStdString(q.target + " " +
                                                            q.get_header_value("Referer")))))
                    return;
            }
            // The body must match byte for byte, field order included, with the password's & and |
            // percent-encoded and the token from the authenticate reply.
            if (!expect(bytes(q.body) == "execution=e1s1&lt=LT-1-x&_eventId=submit&password=p%26ss%"
                                         "7C1&username=dealer&token=T0KEN-9&authenticationType="
                                         "MOBILE_PASSWORD",
                        r, "login form body " + QString::fromStdString(q.body)))
                return;
            // While loginRefusals is above zero each post uses up one refusal and gets a 200 page
            // without the sign-in cookie or redirect; decrementing under the lock keeps two
            // concurrent posts from sharing one refusal.
            bool refuse = false;
            {
                std::lock_guard lock(fake.m_lock);
                refuse = fake.loginRefusals > 0;
                if (refuse)
                    --fake.loginRefusals;
            }
            if (refuse) {
                r.set_content("<p>Невірний пароль</p>", "text/html");
                return;
            }
            // Success sets the cookie the login page checks later and redirects with the ticket
            // ST-1 that the disclaimer route requires.
            r.set_header("Set-Cookie", "CASTGC=TGT-1; Path=/cas; Secure");
            r.status = 302;
            // The service address as the account server names it: http, the portal's port.
            r.set_header("Location", "http://127.0.0.1:" + std::to_string(ports.at(1)) +
                                         "/tbmb/disclaimer/show.do?ticket=ST-1");
        });
}

void FakePortal::Servers::routePortal()
{
    // hop registers a GET that requires cookie when one is given, then redirects to next, or
    // serves the final welcome page when next is empty; cookie is kept as a pointer, so it must
    // outlive the server, as the string literals below do.
    const auto hop = [this](const char* path, const char* cookie, const std::string& next) {
        portal.Get(path, [this, cookie, next](const httplib::Request& q, httplib::Response& r) {
            if (!begin("portal", q, r))
                return;
            if (cookie && !expect(hasCookie(q, cookie), r, QStringLiteral("portal cookie")))
                return;
            if (next.empty()) {
                r.set_content("<p>Ласкаво просимо</p>", "text/html");
                return;
            }
            r.status = 302;
            r.set_header("Location", next);
        });
    };
    // With a ticket, it must be ST-1 and the route sets the portal session cookie and redirects to
    // itself without it; without one, it needs that cookie and sends the sender to the account
    // login, whose cookie check leads back to sso.do.
    portal.Get("/tbmb/disclaimer/show.do", [this](const httplib::Request& q, httplib::Response& r) {
        if (!begin("portal", q, r))
            return;
        if (q.has_param("ticket")) {
            if (!expect(q.get_param_value("ticket") == "ST-1", r, QStringLiteral("ticket")))
                return;
            r.set_header("Set-Cookie", "TBMB=S1; Path=/tbmb; Secure");
            r.status = 302;
            r.set_header("Location", "/tbmb/disclaimer/show.do"); // relative
            return;
        }
        if (!expect(hasCookie(q, "TBMB=S1"), r, QStringLiteral("portal session")))
            return;
        r.status = 302;
        r.set_header("Location", text(address(account) + "/cas/login?service=http%3A%2F%2F"
                                                         "127.0.0.1%3A80%2Ftbmb%2Fsso.do"));
    });
    // sso.do, home.do and welcome.do form a redirect chain, each requiring the session cookie;
    // sso.do does not check the ticket it is given.
    hop("/tbmb/sso.do", "TBMB=S1", "/tbmb/home.do");
    hop("/tbmb/home.do", "TBMB=S1", "/tbmb/welcome.do");
    hop("/tbmb/welcome.do", "TBMB=S1", "");
    // Answers with an empty body; it only checks the session and that subIdxValue equals the
    // subscriber index.
    portal.Get("/tbmb/tsm/overview.do", [this](const httplib::Request& q, httplib::Response& r) {
        if (begin("portal", q, r))
            expect(hasCookie(q, "TBMB=S1") && q.get_param_value("subIdxValue") == "42", r,
                   QStringLiteral("overview"));
    });
    portal.Get("/tbmb/addssotoken", [this](const httplib::Request& q, httplib::Response& r) {
        if (!begin("portal", q, r))
            return;
        // The SSO target must name the mass-SMS login with an empty token, and the redirect
        // appends the token SSO-7 that the mass-SMS login demands.
        const QByteArray target = address(sms) + "/sdp-ui/login.do?action=login&token=";
        if (!expect(hasCookie(q, "TBMB=S1") && q.get_param_value("_r") == "cpa2b" &&
                        bytes(q.get_param_value("_url")) == target &&
                        q.get_header_value("Cache-Control") == "no-cache",
                    r, "sso token " + QString::fromStdString(q.target)))
            return;
        r.status = 302;
        r.set_header("Location", text(target + "SSO-7"));
    });
}

void FakePortal::Servers::routeSms()
{
    // Sets the mass-SMS session cookie and serves a balance page built from the balance knob.
    sms.Get("/sdp-ui/login.do", [this](const httplib::Request& q, httplib::Response& r) {
        if (!begin("sms", q, r))
            return;
        if (!expect(q.get_param_value("token") == "SSO-7", r, QStringLiteral("sms token")))
            return;
        r.set_header("Set-Cookie", "SDP=D1; Path=/sdp-ui; Secure");
        r.set_content(text(balancePage(fake.balance)), "text/html; charset=UTF-8");
    });
    sms.Post("/sdp-ui/cpa2b/delivery.do", [this](const httplib::Request& q, httplib::Response& r,
                                                 const httplib::ContentReader& read) {
        // The reader calls the first callback at each part's headers and the second for each chunk
        // of its data, so chunks go to the latest part; parts are read before begin so the
        // recorded request carries them.
        QList<Part> parts;
        read(
            [&parts](const httplib::MultipartFormData& part) {
                parts.append(
                    {bytes(part.name), bytes(part.filename), bytes(part.content_type), {}});
                return true;
            },
            [&parts](const char* data, size_t length) {
                parts.last().value.append(data, qsizetype(length));
                return true;
            });
        if (!begin("sms", q, r, parts))
            return;
        // The boundary is fixed, so the sender must use exactly this Content-Type.
        if (!expect(hasCookie(q, "SDP=D1") &&
                        q.get_header_value("Content-Type") ==
                            "multipart/form-data; boundary=---------------------------"
                            "7dd26133110280",
                    r, QStringLiteral("delivery headers")))
            return;
        // The action is the third part's value; with fewer than three parts it is empty and falls
        // to the 400 branch.
        const QByteArray action = parts.size() > 2 ? parts.at(2).value : QByteArray();
        if (action == "create") {
            // createsMailing chooses between an iid of 4711 and an empty iid in the hidden field.
            r.set_content(
                text(balancePage(fake.balance, fake.createsMailing
                                                   ? "<input type=\"hidden\" name=\"iid\" "
                                                     "value=\"4711\"/>"
                                                   : "<input type=\"hidden\" name=\"iid\" "
                                                     "value=\"\"/>")),
                "text/html; charset=UTF-8");
        } else if (action == "submitRecipients") {
            r.set_content("<p>Отримувачі: 1</p>", "text/html; charset=UTF-8");
        } else if (action == "start") {
            // The page shows a fixed balance of 12.25 instead of the knob, with a message chosen
            // by confirmsMailing.
            r.set_content(
                text(balancePage("12.25", fake.confirmsMailing
                                              ? "<div class=\"message\"/>Рассылка запущена</div>"
                                              : "<div class=\"message\"/>Ошибка</div>")),
                "text/html; charset=UTF-8");
        } else {
            expect(false, r, "delivery action " + QString::fromUtf8(action));
        }
    });
    // A GET of the delivery page serves a fixed balance of 12.20.
    sms.Get("/sdp-ui/cpa2b/delivery.do", [this](const httplib::Request& q, httplib::Response& r) {
        if (begin("sms", q, r))
            r.set_content(text(balancePage("12.20")), "text/html; charset=UTF-8");
    });
}

// The servers are listening once the constructor returns.
FakePortal::FakePortal() : m_servers(std::make_unique<Servers>(*this)) {}

FakePortal::~FakePortal() = default;

// The account points at the three servers' real ports, trusts only the test CA and uses a
// five-second request timeout.
SmsAccount FakePortal::account() const
{
    SmsAccount account;
    account.userName = QString::fromLatin1(UserName);
    account.password = QString::fromLatin1(Password);
    account.senderNumber = QString::fromLatin1(SenderNumber);
    account.subscriberIndex = QString::fromLatin1(SubscriberIndex);
    account.accountServer = QString::fromLatin1(m_servers->address(m_servers->account));
    account.businessPortal = QString::fromLatin1(m_servers->address(m_servers->portal));
    account.massSmsServer = QString::fromLatin1(m_servers->address(m_servers->sms));
    account.trustedCertificates = Certificates().caFile;
    account.requestTimeoutSeconds = 5;
    return account;
}

// Returns a copy taken under the lock, so callers can read it while handlers keep appending.
QList<FakePortal::Request> FakePortal::requests() const
{
    std::lock_guard lock(m_lock);
    return m_requests;
}

QStringList FakePortal::problems() const
{
    std::lock_guard lock(m_lock);
    return m_problems;
}

int FakePortal::requestCount() const
{
    std::lock_guard lock(m_lock);
    return int(m_requests.size());
}

} // namespace mendora::test
