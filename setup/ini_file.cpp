/*
 * Turns ini text into an ordered list of sections, each holding key/value pairs in file order.
 * Lines are trimmed and classified as comment, section header or key=value. Lookups scan that list
 * linearly with case-insensitive comparison, so the first matching section, and within it the
 * first matching key, wins.
 */
#include "setup/ini_file.h"

#include <QFile>

namespace mendora::setup {

IniFile IniFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

IniFile IniFile::parse(const QByteArray& text)
{
    IniFile ini;
    QByteArray body = text;
    // A UTF-8 byte-order mark is dropped so that a first line of "[Settings]" is still recognised
    // as a header.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    // Splitting on '\n' and then trimming also removes the '\r' of CRLF files.
    for (const QByteArray& raw : body.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Comments count only at the start of a line; a ';' inside a value is kept.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Whitespace inside the brackets is dropped: "[ Shop ]" names the section "Shop".
            ini.m_sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines with no '=' or with an empty key are skipped, as are pairs that come before the
        // first section.
        if (equals <= 0 || ini.m_sections.isEmpty())
            continue;
        QString value = line.mid(equals + 1).trimmed();
        // One enclosing pair of quotes is removed: "\"a b\"" becomes a b. A lone '"' (size 1)
        // stays as it is.
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.mid(1, value.size() - 2);
        ini.m_sections.last().entries.append({line.left(equals).trimmed(), value});
    }
    return ini;
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    for (const Section& candidate : m_sections)
        if (candidate.name.compare(section, Qt::CaseInsensitive) == 0)
            return &candidate;
    return nullptr;
}

bool IniFile::hasSection(const QString& section) const
{
    return find(section) != nullptr;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList keys;
    if (const Section* found = find(section))
        for (const auto& entry : found->entries)
            if (!keys.contains(entry.first, Qt::CaseInsensitive))
                keys << entry.first;
    return keys;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    if (const Section* found = find(section))
        for (const auto& entry : found->entries)
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
                return entry.second;
    return std::nullopt;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& section : m_sections)
        names << section.name;
    return names;
}

} // namespace mendora::setup
