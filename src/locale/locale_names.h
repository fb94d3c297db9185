#pragma once

#include <cstdint>
#include <QList>
#include <QString>

namespace mendora {

// One text in one language (a Windows locale identifier).
struct TLocaleName
{
    std::int32_t LCID = 0;
    QString Text;
};

// One text in its languages, in the order they were entered.
class TLocaleNames
{
public:
    // Replaces the text of the first entry with that language, or appends one.
    void set(std::int32_t lcid, const QString& text);
    // The text of the first entry with that language, or the fallback.
    QString get(std::int32_t lcid, const QString& fallback = {}) const;
    bool holdsText(const QString& text) const;

    qsizetype count() const { return m_names.size(); }
    const TLocaleName& entry(qsizetype i) const { return m_names.at(i); }

private:
    QList<TLocaleName> m_names;
};

// One translatable text of the catalogue. KeyHash (0 when none) finds it from a message key,
// TextHash from the base text of a caption.
struct TLocaleNamesListItem
{
    std::uint32_t KeyHash = 0;
    std::uint32_t TextHash = 0;
    TLocaleNames Names;
};

// The catalogue. Lookups take the first match in entry order; later duplicates are never
// consulted. Entries are only ever appended.
class TLocaleNamesList
{
public:
    TLocaleNamesListItem& append(TLocaleNamesListItem item);
    TLocaleNamesListItem* findByTextHash(std::uint32_t hash);
    const TLocaleNamesListItem* findByTextHash(std::uint32_t hash) const;
    const TLocaleNamesListItem* findByKeyHash(std::uint32_t hash) const;
    // The first entry whose text in that language is exactly the given text.
    TLocaleNamesListItem* findByText(std::int32_t lcid, const QString& text);
    // The first entry that holds the text in any language.
    const TLocaleNamesListItem* findHolding(const QString& text) const;

    qsizetype count() const { return m_items.size(); }
    const TLocaleNamesListItem& entry(qsizetype i) const { return m_items.at(i); }

private:
    QList<TLocaleNamesListItem> m_items;
};

} // namespace mendora
