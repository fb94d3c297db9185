#pragma once

#include "settings/secret_store.h"

#include <memory>
#include <QSettings>
#include <QString>
#include <QStringView>

namespace mendora {

// The per-user settings store: sections of named values, every value kept as text
// (integers in decimal, booleans as "0" and "1"). Reading always supplies a default, which
// a missing section, a missing or empty value, or a number that does not parse yields.
//
// Beneath the user's file lies, when given, the computer's shared file (written by an
// installation as root for every user): a value the user's file lacks is read from it.
// Writing always goes to the user's file.
class SettingsStore
{
public:
    explicit SettingsStore(const QString& filePath = defaultFilePath(),
                           SecretStore secrets = SecretStore(),
                           const QString& sharedFilePath = QString());

    // <user configuration folder>/Mendora/Mendora.conf
    static QString defaultFilePath();
    // <first system configuration folder, /etc/xdg>/Mendora/Mendora.conf
    static QString defaultSharedFilePath();

    QString filePath() const { return m_settings->fileName(); }
    QString sharedFilePath() const { return m_sharedPath; }
    // The shared file exists but this user cannot read it (its values are then missing).
    bool sharedFileUnreadable() const;
    // Whether the user's own file, or the shared file, holds a non-empty value.
    bool hasOwnValue(const QString& section, const QString& key) const;
    bool hasSharedValue(const QString& section, const QString& key) const;
    const SecretStore& secrets() const { return m_secrets; }

    QString readText(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBoolean(const QString& section, const QString& key, bool defaultValue) const;
    // A secret: a protected value is opened, a plain one taken as it is; a protected
    // value that does not open reads as empty, never as the protected text.
    QString readSecret(const QString& section, const QString& key,
                       const QString& defaultValue) const;

    void writeText(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBoolean(const QString& section, const QString& key, bool value);
    // Writes the protected form; returns false, leaving the stored value as it was, when
    // the secret could not be protected.
    bool writeSecret(const QString& section, const QString& key, const QString& value);

    // Puts what was written on disk; false when that failed.
    bool sync();
    // Why the last sync failed, in the base language ("" when it did not): the file could
    // not be written, or it is not a settings file.
    QStringView lastWriteProblem() const;

private:
    QString layeredText(const QString& section, const QString& key) const;

    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<QSettings> m_shared;
    QString m_sharedPath;
    SecretStore m_secrets;
};

} // namespace mendora
