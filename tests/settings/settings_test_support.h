#pragma once

#include "settings/settings_store.h"

#include <memory>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// A settings store and key file of their own in a temporary folder, so that no test ever
// reads or writes the user's real settings.
class ScratchSettings
{
public:
    QString settingsFile() const
    {
        return m_dir.filePath(QStringLiteral("config/Mendora/Mendora.conf"));
    }
    QString keyFile() const { return m_dir.filePath(QStringLiteral("data/mendora/settings.key")); }
    QString folder() const { return m_dir.path(); }

    // A new store object on the same files, as a later start of the program would open.
    std::unique_ptr<mendora::SettingsStore> open() const
    {
        return std::make_unique<mendora::SettingsStore>(settingsFile(),
                                                        mendora::SecretStore(keyFile()));
    }

    QByteArray fileContent() const
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};

// Sets an environment variable for the life of the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};
