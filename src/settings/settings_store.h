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
class SettingsStore
{
public:
    explicit SettingsStore(const QString& filePath = defaultFilePath(),
                           SecretStore secrets = SecretStore());

    // <user configuration folder>/Mendora/Mendora.conf
    static QString defaultFilePath();

    QString filePath() const { return m_settings->fileName(); }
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
    std::unique_ptr<QSettings> m_settings;
    SecretStore m_secrets;
};

} // namespace mendora
