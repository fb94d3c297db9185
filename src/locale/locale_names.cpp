/*
 * Implements the two containers of the catalogue: TLocaleNames pairs language identifiers with
 * texts, and TLocaleNamesList holds items that are searched by key hash, text hash or text. Every
 * lookup scans in entry order and returns the first match. Returned pointers and references point
 * into a QList, so they stay valid only until that list is next appended to.
 */
#include "locale/locale_names.h"

#include <algorithm>

namespace mendora {

void TLocaleNames::set(std::int32_t lcid, const QString& text)
{
    for (TLocaleName& name : m_names) {
        if (name.LCID == lcid) {
            name.Text = text;
            return;
        }
    }
    m_names.append({lcid, text});
}

QString TLocaleNames::get(std::int32_t lcid, const QString& fallback) const
{
    for (const TLocaleName& name : m_names) {
        if (name.LCID == lcid)
            return name.Text;
    }
    return fallback;
}

bool TLocaleNames::holdsText(const QString& text) const
{
    return std::any_of(m_names.cbegin(), m_names.cend(),
                       [&text](const TLocaleName& name) { return name.Text == text; });
}

TLocaleNamesListItem& TLocaleNamesList::append(TLocaleNamesListItem item)
{
    m_items.append(std::move(item));
    // The reference points into m_items, so a later append may move the item and leave this
    // reference dangling.
    return m_items.last();
}

TLocaleNamesListItem* TLocaleNamesList::findByTextHash(std::uint32_t hash)
{
    for (TLocaleNamesListItem& item : m_items) {
        if (item.TextHash == hash)
            return &item;
    }
    return nullptr;
}

const TLocaleNamesListItem* TLocaleNamesList::findByTextHash(std::uint32_t hash) const
{
    // Reuses the non-const scan, which only reads the items.
    return const_cast<TLocaleNamesList*>(this)->findByTextHash(hash);
}

const TLocaleNamesListItem* TLocaleNamesList::findByKeyHash(std::uint32_t hash) const
{
    for (const TLocaleNamesListItem& item : m_items) {
        if (item.KeyHash == hash)
            return &item;
    }
    return nullptr;
}

TLocaleNamesListItem* TLocaleNamesList::findByText(std::int32_t lcid, const QString& text)
{
    for (TLocaleNamesListItem& item : m_items) {
        const QString itemText = item.Names.get(lcid);
        // The null default fallback separates a missing language from a stored text, so an item
        // without this language never matches, not even an empty search text.
        if (!itemText.isNull() && itemText == text)
            return &item;
    }
    return nullptr;
}

const TLocaleNamesListItem* TLocaleNamesList::findHolding(const QString& text) const
{
    for (const TLocaleNamesListItem& item : m_items) {
        if (item.Names.holdsText(text))
            return &item;
    }
    return nullptr;
}

} // namespace mendora
