#pragma once

#include <QList>
#include <QString>

namespace mendora {

class Connection;

// One client as the search finds it.
struct ClientEntry
{
    int id = 0;
    int groupId = 0;
    QString name;
    QString fullName;
    QString contacts;
};

// Every client of the catalogue, kept in memory so that a search by any fragment of the
// name, the full name or the contacts answers at once while the user types. A fragment
// matches without regard to case; one made of digits (and the spaces, dashes, brackets and
// plus of a phone number) also matches the digits of the contacts whatever stands between
// them, so "067 12" finds "(067) 123-45-67".
class ClientDirectory
{
public:
    // Reads every client, by name.
    void load(Connection& connection);
    void setEntries(QList<ClientEntry> entries);
    void clear() { setEntries({}); }

    int size() const { return int(m_entries.size()); }
    const ClientEntry& entry(int index) const { return m_entries.at(index); }
    // The position of a client, or -1.
    int indexOf(int id) const;

    // The positions of the clients that match, in name order, at most `limit` of them. An
    // empty fragment matches nobody.
    QList<int> find(const QString& fragment, int limit = 500) const;

private:
    QList<ClientEntry> m_entries;
    QList<QString> m_folded; // name, full name and contacts, case-folded
    QList<QString> m_digits; // the digits of the contacts
};

} // namespace mendora
