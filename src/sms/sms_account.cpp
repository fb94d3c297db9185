/*
 * Reads and writes the SMS account as keys of the Sms settings section, through a SettingsStore
 * the caller supplies. The password goes through the store's secret calls and every other value
 * through plain text calls. Both directions share the key names below, so a written account reads
 * back the same.
 */
#include "sms/sms_account.h"

#include "settings/settings_store.h"

namespace mendora {

namespace {
const QString UserName = QStringLiteral("UserName");
const QString Password = QStringLiteral("Password");
const QString SenderNumber = QStringLiteral("SenderNumber");
const QString SubscriberIndex = QStringLiteral("SubscriberIndex");
const QString AccountServer = QStringLiteral("AccountServer");
const QString BusinessPortal = QStringLiteral("BusinessPortal");
const QString MassSmsServer = QStringLiteral("MassSmsServer");
const QString TrustedCertificates = QStringLiteral("TrustedCertificates");
} // namespace

SmsAccount ReadSmsAccount(const SettingsStore& store)
{
    const QString& section = settings_keys::Sms;
    SmsAccount account;
    account.userName = store.readText(section, UserName, {});
    account.password = store.readSecret(section, Password, {});
    account.senderNumber = store.readText(section, SenderNumber, {});
    account.subscriberIndex = store.readText(section, SubscriberIndex, {});
    // A missing server key falls back to the address a fresh SmsAccount already holds, not to
    // empty. The timeout is not stored at all and keeps its default.
    account.accountServer = store.readText(section, AccountServer, account.accountServer);
    account.businessPortal = store.readText(section, BusinessPortal, account.businessPortal);
    account.massSmsServer = store.readText(section, MassSmsServer, account.massSmsServer);
    account.trustedCertificates = store.readText(section, TrustedCertificates, {});
    return account;
}

bool WriteSmsAccount(SettingsStore& store, const SmsAccount& account)
{
    const QString& section = settings_keys::Sms;
    // The password is written first, so when it cannot be protected the function returns before
    // any other key changes.
    if (!store.writeSecret(section, Password, account.password))
        return false;
    store.writeText(section, UserName, account.userName);
    store.writeText(section, SenderNumber, account.senderNumber);
    store.writeText(section, SubscriberIndex, account.subscriberIndex);
    store.writeText(section, AccountServer, account.accountServer);
    store.writeText(section, BusinessPortal, account.businessPortal);
    store.writeText(section, MassSmsServer, account.massSmsServer);
    store.writeText(section, TrustedCertificates, account.trustedCertificates);
    // The result rests on the password step and this sync.
    return store.sync();
}

} // namespace mendora
