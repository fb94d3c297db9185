/*
 * Keeps settings in a per-user INI file through QSettings, with an optional read-only shared file
 * beneath it. Every read goes through layeredText: a non-empty value in the user's file wins,
 * otherwise the shared file's value is used. Writes only ever touch the user's file and reach the
 * disk on sync, whose status lastWriteProblem turns into a message. Integers and flags are stored
 * as decimal text, and secrets pass through SecretStore to be protected and unprotected.
 */
#include "settings/settings_store.h"

#include "locale/program_messages.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace mendora {

namespace {

QString valuePath(const QString& section, const QString& key)
{
    // Produces keys like "Connection/Host", which the INI format stores as Host under
    // [Connection].
    return section + u'/' + key;
}

QString textOf(const QVariant& value)
{
    // An unquoted comma in a hand-edited file makes the INI reader return a list.
    return value.typeId() == QMetaType::QStringList
               ? value.toStringList().join(QStringLiteral(", "))
               : value.toString();
}

} // namespace

SettingsStore::SettingsStore(const QString& filePath, SecretStore secrets,
                             const QString& sharedFilePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat)),
      m_sharedPath(sharedFilePath), m_secrets(std::move(secrets))
{
    // Readability is checked once, here. A shared file that appears or becomes readable later is
    // not seen by this store, and m_shared stays null.
    if (!sharedFilePath.isEmpty() && QFileInfo(sharedFilePath).isReadable())
        m_shared = std::make_unique<QSettings>(sharedFilePath, QSettings::IniFormat);
}

QString SettingsStore::defaultSharedFilePath()
{
    const QStringList folders =
        qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts);
    // Takes the first entry of XDG_CONFIG_DIRS, or /etc/xdg when the variable is unset or holds
    // only colons. Example: "/opt/conf:/etc/xdg" gives "/opt/conf/Mendora/Mendora.conf".
    const QString first = folders.isEmpty() ? QStringLiteral("/etc/xdg") : folders.first();
    return first + QStringLiteral("/Mendora/Mendora.conf");
}

bool SettingsStore::sharedFileUnreadable() const
{
    // True only when a path is set and the file exists but cannot be read; a missing file is not
    // treated as a problem. The check looks at the file as it is now, not at construction.
    return !m_sharedPath.isEmpty() && QFileInfo::exists(m_sharedPath) &&
           !QFileInfo(m_sharedPath).isReadable();
}

bool SettingsStore::hasOwnValue(const QString& section, const QString& key) const
{
    // A key that is present but empty counts as absent, which is also what lets the shared value
    // through in layeredText.
    return !textOf(m_settings->value(valuePath(section, key))).isEmpty();
}

bool SettingsStore::hasSharedValue(const QString& section, const QString& key) const
{
    return m_shared && !textOf(m_shared->value(valuePath(section, key))).isEmpty();
}

QString SettingsStore::layeredText(const QString& section, const QString& key) const
{
    const QString own = textOf(m_settings->value(valuePath(section, key)));
    // Without a shared file, the user's own text is returned even when it is empty.
    if (!own.isEmpty() || !m_shared)
        return own;
    return textOf(m_shared->value(valuePath(section, key)));
}

QString SettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Mendora/Mendora.conf");
}

QString SettingsStore::readText(const QString& section, const QString& key,
                                const QString& defaultValue) const
{
    const QString text = layeredText(section, key);
    return text.isEmpty() ? defaultValue : text;
}

int SettingsStore::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // Spaces around the number are ignored; anything that is not a decimal integer, such as "0x10"
    // or "1.5", gives the default.
    const int value = readText(section, key, QString()).trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool SettingsStore::readBoolean(const QString& section, const QString& key, bool defaultValue) const
{
    // Example: "2" reads as true, "0" as false, and "yes" falls back to the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QString SettingsStore::readSecret(const QString& section, const QString& key,
                                  const QString& defaultValue) const
{
    const QString stored = readText(section, key, defaultValue);
    // The default also passes through unprotect, and any value that fails to unprotect, stored or
    // default, yields an empty string.
    return m_secrets.unprotect(stored).value_or(QString());
}

void SettingsStore::writeText(const QString& section, const QString& key, const QString& value)
{
    m_settings->setValue(valuePath(section, key), value);
}

void SettingsStore::writeInteger(const QString& section, const QString& key, int value)
{
    writeText(section, key, QString::number(value));
}

void SettingsStore::writeBoolean(const QString& section, const QString& key, bool value)
{
    writeText(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool SettingsStore::writeSecret(const QString& section, const QString& key, const QString& value)
{
    const std::optional<QString> sealed = m_secrets.protect(value);
    // Nothing is written when protection fails, so the previous value stays in the file.
    if (!sealed)
        return false;
    writeText(section, key, *sealed);
    return true;
}

bool SettingsStore::sync()
{
    m_settings->sync();
    // lastWriteProblem later reads this same status to explain a failure.
    return m_settings->status() == QSettings::NoError;
}

QStringView SettingsStore::lastWriteProblem() const
{
    switch (m_settings->status()) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return messages::SettingsFileNotWritable;
    case QSettings::FormatError:
        return messages::SettingsFileDamaged;
    }
    return {};
}

} // namespace mendora
