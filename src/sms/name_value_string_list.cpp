/*
 * Keeps named values in insertion order and finds them by a case-insensitive linear search,
 * growing the reserved room in steps; for example, from 8 it grows to 12, then 28, 44, 60, 76,
 * then 95.
 */
#include "sms/name_value_string_list.h"

namespace mendora {

qsizetype TNameValueStringList::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TNameValueStringList::setValue(const QString& name, const QString& value)
{
    const qsizetype at = indexOf(name);
    if (at >= 0) {
        m_items[at].value = value;
        return;
    }
    if (m_items.size() == m_capacity) {
        m_capacity += m_capacity > 64 ? m_capacity / 4 : m_capacity > 8 ? 16 : 4;
        m_items.reserve(m_capacity);
    }
    m_items.append({name, value});
}

QString TNameValueStringList::value(const QString& name) const
{
    const qsizetype at = indexOf(name);
    return at >= 0 ? m_items[at].value : QString();
}

void TNameValueStringList::clear()
{
    m_items.clear();
    // The counted room goes back to zero, so growth starts again at 4.
    m_capacity = 0;
}

} // namespace mendora
