/*
 * Wraps one libcurl easy handle for HTTPS exchanges with the portal. The constructor fixes the
 * transport rules; get and post set the method and pass through perform, which gathers the body,
 * headers and status. Cookies set by the portal stay in the handle's memory between requests and
 * are read or wiped with cookie and clearCookies. A request stops early once the given cancel flag
 * is set.
 */
#include "sms/portal_client.h"

#include <curl/curl.h>
#include <mutex>

namespace mendora {

namespace {

size_t collect(char* data, size_t size, size_t count, void* target)
{
    // Returning the full byte count tells libcurl all the data was taken; any other count would
    // abort the transfer.
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

int stopWhenCancelled(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* flag = static_cast<const std::atomic<bool>*>(cancelled);
    // A non-zero return makes libcurl abort the transfer with an error; with no flag given, it
    // never stops.
    return flag && flag->load() ? 1 : 0;
}

CURL* handle(void* curl)
{
    return static_cast<CURL*>(curl);
}

} // namespace

PortalClient::PortalClient(const QString& trustedCertificates, int timeoutSeconds,
                           const std::atomic<bool>* cancelled)
{
    // The library's global set-up is not safe to run from two threads at once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_curl = curl_easy_init();
    CURL* curl = handle(m_curl);
    // Only HTTPS is allowed, with TLS 1.2 as the lowest version, redirects are not followed, and
    // the peer's certificate and host name are checked.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trustedCertificates.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, trustedCertificates.toLocal8Bit().constData());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, ""); // the cookie engine, in memory only
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    // The connect wait is the smaller of the total timeout and 30 seconds; for example, a
    // 60-second timeout must connect within 30.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(qMin(timeoutSeconds, 30)));
    // Signals are not used, as libcurl needs when handles are used from several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl calls the progress callback only with progress turned on, so cancelling depends on
    // this setting.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopWhenCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancelled);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect);
}

PortalClient::~PortalClient()
{
    curl_easy_cleanup(handle(m_curl));
}

std::optional<PortalResponse> PortalClient::get(const QByteArray& url,
                                                const QList<QByteArray>& headers)
{
    // HTTPGET resets a handle left in POST mode by an earlier post.
    curl_easy_setopt(handle(m_curl), CURLOPT_HTTPGET, 1L);
    return perform(url, headers);
}

std::optional<PortalResponse> PortalClient::post(const QByteArray& url,
                                                 const QByteArray& contentType,
                                                 const QByteArray& body,
                                                 const QList<QByteArray>& headers)
{
    CURL* curl = handle(m_curl);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // The size is set before the body is copied, so the whole body is copied even if it holds zero
    // bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.constData());
    QList<QByteArray> all = headers;
    all.prepend("Content-Type: " + contentType);
    // The portal is not asked to confirm a body before it is sent.
    all.append("Expect:");
    return perform(url, all);
}

std::optional<PortalResponse> PortalClient::perform(const QByteArray& url,
                                                    const QList<QByteArray>& headers)
{
    CURL* curl = handle(m_curl);
    PortalResponse response;
    curl_slist* list = nullptr;
    for (const QByteArray& header : headers)
        list = curl_slist_append(list, header.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
    const CURLcode code = curl_easy_perform(curl);
    // The handle keeps the pointer to the header list, so it is cleared before the list is freed.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(list);
    // On failure, m_lastError holds libcurl's text and no response is returned; a cancelled
    // request also ends here, as aborted by the callback.
    if (code != CURLE_OK) {
        m_lastError = QString::fromUtf8(curl_easy_strerror(code));
        return std::nullopt;
    }
    // The status is read only after a completed exchange, and m_lastError is cleared, so it
    // describes the last request.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    m_lastError.clear();
    return response;
}

QByteArray PortalClient::cookie(const QByteArray& name) const
{
    curl_slist* cookies = nullptr;
    curl_easy_getinfo(handle(m_curl), CURLINFO_COOKIELIST, &cookies);
    QByteArray value;
    for (curl_slist* each = cookies; each; each = each->next) {
        // domain, subdomains, path, secure, expiry, name, value
        const QList<QByteArray> fields = QByteArray(each->data).split('\t');
        // With several cookies of that name, for example on different paths, the last one listed
        // wins; no match gives an empty value.
        if (fields.size() >= 7 && fields[5] == name)
            value = fields[6];
    }
    curl_slist_free_all(cookies);
    return value;
}

void PortalClient::clearCookies()
{
    // "ALL" wipes every cookie held in memory, so the next request starts without a session.
    curl_easy_setopt(handle(m_curl), CURLOPT_COOKIELIST, "ALL");
}

} // namespace mendora
