#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

namespace mendora {

// Keeps secrets of the settings (database, SMS account and initial administrator passwords)
// out of plain text on disk. A protected value is "secretbox:" followed by the base64 of a
// random nonce and the libsodium secret box of the UTF-8 text, under a per-user key held in
// a file that only its owner may read. A value without that prefix is a plain value written
// by an older desk or by hand; it is taken as it stands.
class SecretStore
{
public:
    explicit SecretStore(QString keyFilePath = defaultKeyFilePath());

    // <user data folder>/mendora/settings.key
    static QString defaultKeyFilePath();
    static bool isProtected(const QString& stored);

    const QString& keyFilePath() const { return m_keyFilePath; }

    // The protected form, creating the key file on first use; nullopt when no key could be
    // read or created (the caller then stores nothing rather than the plain text).
    std::optional<QString> protect(const QString& plain) const;
    // The plain text of a stored value; nullopt for a protected value that does not open
    // with this user's key (another user's key, a lost key file, a damaged value).
    std::optional<QString> unprotect(const QString& stored) const;

private:
    std::optional<QByteArray> readKey() const;
    std::optional<QByteArray> readOrCreateKey() const;

    QString m_keyFilePath;
};

} // namespace mendora
