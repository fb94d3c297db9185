#pragma once

#include <optional>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace mendora::setup {

// An ini file read as it is written: sections and keys keep the order of the file. Section
// and key names are looked up without regard to case, as ini files are; values lose the
// enclosing double quotes. The file is UTF-8.
class IniFile
{
public:
    // A missing or unreadable file gives an empty one.
    static IniFile load(const QString& path);
    static IniFile parse(const QByteArray& text);

    bool hasSection(const QString& section) const;
    // The keys of the section as written, in file order; empty when the section is missing.
    QStringList keys(const QString& section) const;
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& fallback) const
    {
        return value(section, key).value_or(fallback);
    }
    // The names of the sections, in file order.
    QStringList sections() const;

private:
    struct Section
    {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    const Section* find(const QString& section) const;
    QList<Section> m_sections;
};

} // namespace mendora::setup
