#pragma once

#include <QString>

namespace mendora {

class SettingsStore;

// The business account the senders sign in with and the operator's three addresses. The
// addresses are settings so that a changed portal (or a test's own) can be named.
struct SmsAccount
{
    QString userName;
    QString password;
    QString senderNumber;    // the originator shown to recipients
    QString subscriberIndex; // of the business account, in the portal's overview address
    QString accountServer = QStringLiteral("https://auth.kyivstar.ua");
    QString businessPortal = QStringLiteral("https://b2b.kyivstar.ua");
    QString massSmsServer = QStringLiteral("https://sms.kyivstar.ua");
    // A file of certificates to trust instead of the system's store; empty: the system's.
    QString trustedCertificates;
    // How long one request may take before it counts as failed.
    int requestTimeoutSeconds = 60;

    // Whether the values a sender needs are there.
    bool isComplete() const
    {
        return !userName.isEmpty() && !password.isEmpty() && !accountServer.isEmpty() &&
               !businessPortal.isEmpty() && !massSmsServer.isEmpty();
    }
};

namespace settings_keys {
inline const QString Sms = QStringLiteral("Sms");
}

// The account as stored (section Sms); the password is kept in protected form only.
SmsAccount ReadSmsAccount(const SettingsStore& store);
// False when the password could not be protected (nothing of the account is written then)
// or the store could not be written.
bool WriteSmsAccount(SettingsStore& store, const SmsAccount& account);

} // namespace mendora
