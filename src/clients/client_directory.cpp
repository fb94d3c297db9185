#include "clients/client_directory.h"

#include "data/connection.h"
#include "data/text_helpers.h"

namespace mendora {

void ClientDirectory::load(Connection& connection)
{
    const auto rows = connection.queryRows(
        QStringLiteral("select id, parentid, name, fullname, contacts\nfrom clientsnames\n"
                       "order by name, id"),
        {});
    QList<ClientEntry> entries;
    entries.reserve(rows.size());
    for (const auto& row : rows) {
        ClientEntry e;
        e.id = row.value(0).toInt();
        e.groupId = row.value(1).toInt();
        e.name = connection.decode(row.value(2));
        e.fullName = connection.decode(row.value(3));
        e.contacts = connection.decode(row.value(4));
        entries.append(std::move(e));
    }
    setEntries(std::move(entries));
}

void ClientDirectory::setEntries(QList<ClientEntry> entries)
{
    m_entries = std::move(entries);
    m_folded.clear();
    m_digits.clear();
    m_folded.reserve(m_entries.size());
    m_digits.reserve(m_entries.size());
    for (const ClientEntry& e : std::as_const(m_entries)) {
        // A line break cannot be typed into the search box, so it keeps the parts apart.
        m_folded.append((e.name + u'\n' + e.fullName + u'\n' + e.contacts).toCaseFolded());
        m_digits.append(DigitsOf(e.contacts));
    }
}

int ClientDirectory::indexOf(int id) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == id)
            return i;
    }
    return -1;
}

QList<int> ClientDirectory::find(const QString& fragment, int limit) const
{
    QList<int> found;
    const QString needle = fragment.trimmed().toCaseFolded();
    if (needle.isEmpty() || limit <= 0)
        return found;
    const QString digits = IsPhoneLike(needle) ? DigitsOf(needle) : QString();
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_folded[i].contains(needle) || (!digits.isEmpty() && m_digits[i].contains(digits))) {
            found.append(i);
            if (found.size() >= limit)
                break;
        }
    }
    return found;
}

} // namespace mendora
