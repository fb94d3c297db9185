#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A locale file written into a temporary folder for one test.
class LocaleFile
{
public:
    explicit LocaleFile(const QByteArray& content)
    {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("settings.xml")); }

private:
    QTemporaryDir m_dir;
};
