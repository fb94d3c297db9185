/*
 * Sends one short message through the portal as a fixed sequence of numbered requests on one
 * PortalClient. The client's cookies carry the session from the account server to the business
 * portal and on to the mass-SMS service. SendThroughPortal checks the account and runs an
 * Exchange. Each request of run goes through get or post into answered, which writes the trace
 * line, sets the failure reason, stores the next redirection target and reports the step. Values
 * read from one answer feed the later requests, so the steps must run in this order and stop at
 * the first request without a usable answer.
 */
#include "sms/portal_exchange.h"

#include "sms/name_value_string_list.h"
#include "sms/portal_client.h"
#include "sms/portal_text.h"
#include "sms/sms_messages.h"

#include <QUrl>

namespace mendora {

namespace {

using portal::MultipartPart;

// A whole header line, sent as the first of the browser headers of the login form in step 6.
const QByteArray UserAgent =
    "User-Agent: Mozilla/5.0 (Windows NT 5.1; rv:51.0) Gecko/20100101 Firefox/51.0";
const QByteArray GwtContentType = "text/x-gwt-rpc; charset=UTF-8";
// The service and parameter type named in the string tables of the GWT-RPC bodies of steps 4 and
// 5, copied into them as they stand.
const QByteArray AuthService = "ua.kyivstar.cas.shared.rpc.AuthSupportRPCService";
const QByteArray JavaString = "java.lang.String/2004016611";
// Three tries of the login form at most.
constexpr int LoginTries = 3;
// Redirections followed after the login: the first and five more.
constexpr int LoginRedirections = 6;

QByteArray address(const QString& endpoint)
{
    QByteArray text = endpoint.trimmed().toUtf8();
    while (text.endsWith('/'))
        text.chop(1);
    return text;
}

// One run's state: references to the caller's message, account, cancel flag and hooks, which must
// outlive it, plus its own client, the three base addresses, the login page values and the last
// redirection target.
class Exchange
{
public:
    Exchange(TShortMessage& message, const SmsAccount& account, const std::atomic<bool>& cancelled,
             const PortalExchangeHooks& hooks)
        : m_message(message), m_account(account), m_cancelled(cancelled), m_hooks(hooks),
          m_client(account.trustedCertificates, account.requestTimeoutSeconds, &cancelled),
          m_accountServer(address(account.accountServer)),
          m_portal(address(account.businessPortal)), m_massSms(address(account.massSmsServer))
    {}

    bool run();

private:
    // Each request: its answer, or nothing after a failure or a cancel (the reason is set).
    std::optional<PortalResponse> get(int step, const QByteArray& url,
                                      const QList<QByteArray>& headers = {}, bool counted = true);
    std::optional<PortalResponse> post(int step, const QByteArray& url,
                                       const QByteArray& contentType, const QByteArray& body,
                                       const QList<QByteArray>& headers = {}, bool counted = true);
    std::optional<PortalResponse> answered(int step, const QByteArray& url,
                                           std::optional<PortalResponse> response, bool counted);
    // Forces the result to false and returns false, so run can end with `return fail(...)`.
    bool fail(QStringView reason)
    {
        m_message.failure = reason.toString();
        m_message.result = false;
        return false;
    }
    void trace(const QString& line)
    {
        if (m_hooks.trace)
            m_hooks.trace(line);
    }
    QList<MultipartPart> deliveryParts(const QByteArray& iid, const QByteArray& count,
                                       const QByteArray& action) const;

    TShortMessage& m_message;
    const SmsAccount& m_account;
    const std::atomic<bool>& m_cancelled;
    const PortalExchangeHooks& m_hooks;
    PortalClient m_client;
    const QByteArray m_accountServer;
    const QByteArray m_portal;
    const QByteArray m_massSms;
    // Login page values by name (jsessionid, execution, lt, _eventId), kept from step 1 until the
    // form of step 6 is built.
    TNameValueStringList m_values;
    // Replaced by every answered request: the followable Location of that answer, or empty. Steps
    // 7 and 10 follow it.
    QByteArray m_location;
};

std::optional<PortalResponse> Exchange::get(int step, const QByteArray& url,
                                            const QList<QByteArray>& headers, bool counted)
{
    // A flag already set when the request is due means the request is never sent.
    if (m_cancelled)
        return std::nullopt;
    return answered(step, url, m_client.get(url, headers), counted);
}

std::optional<PortalResponse> Exchange::post(int step, const QByteArray& url,
                                             const QByteArray& contentType, const QByteArray& body,
                                             const QList<QByteArray>& headers, bool counted)
{
    if (m_cancelled)
        return std::nullopt;
    return answered(step, url, m_client.post(url, contentType, body, headers), counted);
}

// Turns the client's result into the exchange's. A missing answer, a cancel during the request or
// a status of 400 or more sets the reason and gives nothing. Otherwise it stores the redirection
// target and reports the step. Passing counted=false on the login retries keeps a complete run at
// 19 reported steps: 5 for steps 1-5, 1 for step 6, up to 6 redirections, 3 for steps 8-10 and 4
// for the mailing.
std::optional<PortalResponse> Exchange::answered(int step, const QByteArray& url,
                                                 std::optional<PortalResponse> response,
                                                 bool counted)
{
    // The address without its session id and query, which may carry a ticket.
    qsizetype end = 0;
    // The trace shows the address cut at the first '?' or ';'. For
    // ".../cas/login;jsessionid=X?service=..." it shows ".../cas/login", so no session id or
    // ticket appears.
    while (end < url.size() && url[end] != '?' && url[end] != ';')
        ++end;
    const QString shown = QString::fromUtf8(url.left(end));
    if (!response) {
        trace(QStringLiteral("%1. %2: %3").arg(step).arg(shown, m_client.lastError()));
        // The client ends a request early on cancel, so a missing answer with the flag set counts
        // as a cancel rather than as no answer.
        fail(m_cancelled ? sms_message::Cancelled : sms_message::NoAnswer);
        return std::nullopt;
    }
    trace(QStringLiteral("%1. %2: %3").arg(step).arg(shown).arg(response->status));
    // An answer that arrived while the flag was being set still ends the exchange here, before its
    // Location is used.
    if (m_cancelled) {
        fail(sms_message::Cancelled);
        return std::nullopt;
    }
    // Redirection statuses pass; only statuses of 400 and above stop the exchange.
    if (response->status >= 400) {
        fail(sms_message::NoAnswer);
        return std::nullopt;
    }
    const QByteArray location = portal::lastHeader(response->headers, "Location");
    // An answer without Location clears the target, which is what ends the redirection loop of
    // step 7.
    m_location = location.isEmpty() ? QByteArray() : portal::followableLocation(location, url);
    if (counted && m_hooks.stepDone)
        m_hooks.stepDone();
    return response;
}

// Builds the fields of one delivery.do post. "create" sends the content type, description, sender
// and text. Every other action sends description, sender, text, a recipients field, an empty file
// part and an empty test recipient. The recipients field holds the message's number only for
// "submitRecipients", so "start" with iid "42" and count "1" sends it empty.
QList<MultipartPart> Exchange::deliveryParts(const QByteArray& iid, const QByteArray& count,
                                             const QByteArray& action) const
{
    // Every byte other than an ASCII letter or digit becomes %XX, so "+12" is sent as "%2B12".
    const QByteArray source = portal::percentEncodeKeepingAlnum(m_account.senderNumber);
    const QByteArray text = m_message.text.toUtf8();
    QList<MultipartPart> parts{{"iid", iid}, {"recipientsCount", count}, {"action", action}};
    if (action == "create") {
        parts << MultipartPart{"contentTypeId", "1"} << MultipartPart{"description", {}}
              << MultipartPart{"sourceNumber", source} << MultipartPart{"message", text};
        return parts;
    }
    parts << MultipartPart{"description", {}} << MultipartPart{"sourceNumber", source}
          << MultipartPart{"message", text}
          << MultipartPart{"recipients", action == "submitRecipients"
                                             ? m_message.phoneNumber.toUtf8()
                                             : QByteArray()}
          << MultipartPart{"recipientsFileIndexed[0]", {}, true}
          << MultipartPart{"testRecipient", {}};
    return parts;
}

bool Exchange::run()
{
    // Reset before any request so that a reused message starts with no result and no reason. The
    // client also starts with no cookies.
    m_message.result = false;
    m_message.failure.clear();
    m_client.clearCookies();

    // 1. The login page of the account server, for the business portal's service.
    const QByteArray service =
        "http://" + QUrl::fromEncoded(m_portal).host().toUtf8() + ":80/tbmb/disclaimer/show.do";
    // The service address names the portal's host on http port 80. Here it is only a query value;
    // the redirection made from it later is rewritten by followableLocation to https without the
    // port.
    const QByteArray loginQuery =
        "?service=" + portal::urlEncoded(QString::fromUtf8(service)) + "&locale=ua";
    const QByteArray loginPage = m_accountServer + "/cas/login" + loginQuery;
    auto page = get(1, loginPage);
    if (!page)
        return false;
    // Read from the page's Set-Cookie header and repeated in the path of steps 2 and 6; with no
    // such cookie it stays empty.
    m_values.setValue(QStringLiteral("jsessionid"),
                      QString::fromUtf8(portal::setCookieValue(page->headers, "JSESSIONID")));
    // Each hidden form field is the text between name="X" value=" and the next quote. A missing
    // field still goes into the form, empty.
    for (const char* field : {"execution", "lt", "_eventId"}) {
        m_values.setValue(QString::fromLatin1(field),
                          QString::fromUtf8(portal::textAfter(
                              page->body, QByteArray("name=\"") + field + "\" value=\"", "\"")));
    }
    const QByteArray jsessionid = m_values.value(QStringLiteral("jsessionid")).toUtf8();

    // 2, 3. The authentication script: its permutation and the RPC's strong name.
    page = get(2, m_accountServer + "/cas/auth/auth.nocache.js;jsessionid=" + jsessionid);
    if (!page)
        return false;
    // The permutation follows "ec='" in the loader script. It names the cached script of step 3
    // and is sent in the X-GWT-Permutation header.
    const QByteArray permutation = portal::textAfter(page->body, "ec='", "'");
    page = get(3, m_accountServer + "/cas/auth/" + permutation + ".cache.js");
    if (!page)
        return false;
    const QByteArray strongName = portal::textAfter(page->body, "'authSupport.rpc','", "'");

    // 4, 5. The account's kind of authentication and a token for the password.
    const QByteArray moduleBase = m_accountServer + "/cas/auth/";
    const QByteArray rpc = m_accountServer + "/cas/auth/authSupport.rpc";
    const QList<QByteArray> gwtHeaders{"X-GWT-Module-Base: " + moduleBase,
                                       "X-GWT-Permutation: " + permutation};
    const QByteArray user = portal::gwtString(m_account.userName);
    // The count after "7|0|" must match the strings listed: six here (module base, strong name,
    // service, method, type, user), and the trailing numbers index into that table. gwtString
    // escapes the user name so a '|' in it cannot shift the table.
    page = post(4, rpc, GwtContentType,
                "7|0|6|" + moduleBase + '|' + strongName + '|' + AuthService +
                    "|getAccountShortDetails|" + JavaString + '|' + user + "|1|2|3|4|1|5|6|",
                gwtHeaders);
    if (!page)
        return false;
    // The quoted value right after the user name in the answer. In the form it is upper-cased with
    // "_PASSWORD" appended, so "abc" is sent as "ABC_PASSWORD".
    const QByteArray authenticationType =
        portal::textAfter(page->body, m_account.userName.toUtf8() + "\",\"", "\"");
    page = post(5, rpc, GwtContentType,
                "7|0|9|" + moduleBase + '|' + strongName + '|' + AuthService + "|authenticate|" +
                    JavaString + "|Z|" + user + '|' + portal::gwtString(m_account.password) + '|' +
                    m_accountServer + "/cas/login#password:|1|2|3|4|5|5|5|5|6|5|7|8|0|0|9|",
                gwtHeaders);
    if (!page)
        return false;
    // The token is the first quoted value that follows `","` in the authenticate answer; an absent
    // one is sent empty.
    const QByteArray token = portal::textAfter(page->body, "\",\"", "\"");

    // 6. The login form, until the account server hands out its ticket-granting cookie.
    const auto form = [this](const QString& name, const QString& value) {
        // Only the value is URL-encoded; the names are plain ASCII.
        return name.toUtf8() + '=' + portal::urlEncoded(value);
    };
    const QByteArray loginForm =
        form(QStringLiteral("execution"), m_values.value(QStringLiteral("execution"))) + '&' +
        form(QStringLiteral("lt"), m_values.value(QStringLiteral("lt"))) + '&' +
        form(QStringLiteral("_eventId"), m_values.value(QStringLiteral("_eventId"))) + '&' +
        form(QStringLiteral("password"), m_account.password) + '&' +
        form(QStringLiteral("username"), m_account.userName) + '&' +
        form(QStringLiteral("token"), QString::fromUtf8(token)) + '&' +
        form(QStringLiteral("authenticationType"),
             QString::fromUtf8(authenticationType.toUpper() + "_PASSWORD"));
    const QList<QByteArray> browserHeaders{
        UserAgent,
        "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
        "Accept-Language: ru-RU,ru;q=0.8,en-US;q=0.5,en;q=0.3",
        "Origin: " + m_accountServer,
        "Referer: " + loginPage,
        "DNT: 1",
        "Connection: keep-alive",
        "Upgrade-Insecure-Requests: 1"};
    // Success is judged only by the CASTGC cookie, not by the status or body of the answer.
    bool signedIn = false;
    // Posts the same form up to three times and stops once CASTGC is held. An answered post
    // without the cookie is retried; an unanswered one ends the exchange. Only the first try is
    // reported as a step.
    for (int attempt = 1; attempt <= LoginTries && !signedIn; ++attempt) {
        if (!post(6, m_accountServer + "/cas/login;jsessionid=" + jsessionid + loginQuery,
                  "application/x-www-form-urlencoded", loginForm, browserHeaders, attempt == 1))
            return false;
        signedIn = !m_client.cookie("CASTGC").isEmpty();
    }
    // After three answered posts without the cookie the login counts as refused. The trace names
    // the cookie, never a value.
    if (!signedIn) {
        trace(QStringLiteral("6. CASTGC: -"));
        return fail(sms_message::LoginFailed);
    }

    // 7. The redirections that carry the sign-in over to the business portal.
    for (int hop = 0; hop < LoginRedirections && !m_location.isEmpty(); ++hop) {
        // Each answered hop replaces m_location, so the loop ends at the first answer without
        // Location or after six hops.
        if (!get(7, m_location))
            return false;
    }

    // 8-10. The account's overview, then the mass-SMS service through the portal's token.
    if (!get(8, m_portal + "/tbmb/tsm/overview.do?subIdxValue=" +
                    portal::urlEncoded(m_account.subscriberIndex)))
        return false;
    // The mass-SMS login address goes URL-encoded as _url to the portal's token service. Step 10
    // follows the Location of that answer.
    const QByteArray smsLogin = m_massSms + "/sdp-ui/login.do?action=login&token=";
    if (!get(9,
             m_portal + "/tbmb/addssotoken?_r=cpa2b&_url=" +
                 portal::urlEncoded(QString::fromUtf8(smsLogin)),
             {"Cache-Control: no-cache"}))
        return false;
    // An empty target here is still requested; the client's answer decides whether the exchange
    // goes on.
    page = get(10, m_location);
    if (!page)
        return false;
    // Balances read here fill `before`. `after` starts as a copy, so values the later pages lack
    // stay equal to the earlier ones.
    portal::readBalances(page->body, m_message.before);
    m_message.after = m_message.before;
    trace(QStringLiteral("10. %1 / %2 / %3")
              .arg(m_message.before.balance)
              .arg(m_message.before.available)
              .arg(m_message.before.reserved));
    // Runs before the balance check, so the caller sees the balances even when the exchange stops
    // for lack of money.
    if (m_hooks.balanceRead)
        m_hooks.balanceRead(m_message);
    // Written as !(x > 0) so that zero, a negative or a NaN balance all stop before any mailing is
    // created.
    if (!(m_message.before.balance > 0))
        return fail(sms_message::NoBalance);

    // 11-14. The mailing: created, given its recipient, started, and its page read.
    const QByteArray delivery = m_massSms + "/sdp-ui/cpa2b/delivery.do";
    // A fixed boundary, shared by the content type and by every body built for steps 11-13.
    const QByteArray multipart = portal::multipartContentType();
    // Creates the mailing with iid and recipient count "0"; the answer carries the new mailing's
    // iid in a hidden field.
    page = post(11, delivery, multipart, portal::multipartBody(deliveryParts("0", "0", "create")));
    if (!page)
        return false;
    const QByteArray iid = portal::textAfter(page->body, "name=\"iid\" value=\"", "\"");
    // Without an iid the later posts would address no mailing, so the exchange stops with its own
    // reason.
    if (iid.isEmpty())
        return fail(sms_message::NoMailing);
    // The number goes only with this step; its answer is checked for status alone.
    if (!post(12, delivery, multipart,
              portal::multipartBody(deliveryParts(iid, "0", "submitRecipients"))))
        return false;
    // Starts the mailing, now with recipient count "1"; the answer holds the confirmation and
    // updated balances.
    page = post(13, delivery, multipart, portal::multipartBody(deliveryParts(iid, "1", "start")));
    if (!page)
        return false;
    // The start is judged before the reason is set, but the balances are read either way. A failed
    // start still reports what the page showed.
    const bool started = portal::mailingStarted(page->body);
    portal::readBalances(page->body, m_message.after);
    if (!started)
        return fail(sms_message::NotStarted);
    // The mailing page is read once more only to refresh the balances; the result becomes true
    // only after it answers.
    page = get(14, delivery);
    if (!page)
        return false;
    portal::readBalances(page->body, m_message.after);
    m_message.result = true;
    return true;
}

} // namespace

// An incomplete account fails with NoAccount and sends no request. Otherwise one Exchange runs to
// completion or to its first failure, and its result is returned.
bool SendThroughPortal(TShortMessage& message, const SmsAccount& account,
                       const std::atomic<bool>& cancelled, const PortalExchangeHooks& hooks)
{
    if (!account.isComplete()) {
        message.result = false;
        message.failure = sms_message::NoAccount.toString();
        return false;
    }
    return Exchange(message, account, cancelled, hooks).run();
}

} // namespace mendora
