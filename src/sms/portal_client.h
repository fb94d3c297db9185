#pragma once

#include <atomic>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>

namespace mendora {

// One answer of the portal.
struct PortalResponse
{
    long status = 0;
    QByteArray headers; // the raw header lines
    QByteArray body;
};

// An HTTPS client for one message's exchange: it keeps the cookies it receives and sends them
// back, follows no redirection by itself, speaks TLS 1.2 or newer only and verifies the
// server's certificate (against the system's store, or the given file). A request ends early
// when `cancelled` is set.
class PortalClient
{
public:
    PortalClient(const QString& trustedCertificates, int timeoutSeconds,
                 const std::atomic<bool>* cancelled);
    ~PortalClient();
    PortalClient(const PortalClient&) = delete;
    PortalClient& operator=(const PortalClient&) = delete;

    // Nothing when no answer came (no connection, refused certificate, timeout, cancel).
    std::optional<PortalResponse> get(const QByteArray& url, const QList<QByteArray>& headers = {});
    std::optional<PortalResponse> post(const QByteArray& url, const QByteArray& contentType,
                                       const QByteArray& body,
                                       const QList<QByteArray>& headers = {});

    // The value of the named cookie the client holds (any domain); empty when none.
    QByteArray cookie(const QByteArray& name) const;
    void clearCookies();
    // Why the last request had no answer, as the transfer library says it.
    const QString& lastError() const { return m_lastError; }

private:
    std::optional<PortalResponse> perform(const QByteArray& url, const QList<QByteArray>& headers);

    void* m_curl;
    QString m_lastError;
};

} // namespace mendora
