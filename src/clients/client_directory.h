#pragma once

#include <QList>
#include <QString>
#include <QStringView>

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
//
// A window reads the clients in steps between events (`beginLoad`, then `loadStep` until
// it says all is read), so that the directory is ready before the first keystroke without
// holding up the window.
class ClientDirectory
{
public:
    // Reads every client at once.
    void load(Connection& connection);
    // The entries to search, as read (or made): the directory counts as loaded.
    void setEntries(QList<ClientEntry> entries);
    // Forgets every entry and any reading begun.
    void clear()
    {
        setEntries({});
        m_loaded = m_loading = false;
    }

    // Starts reading the clients again. The entries read before stay searchable until the new
    // reading is complete and takes their place.
    void beginLoad();
    // Reads the next `rows` clients of the reading begun; true once every client is read and
    // the entries are replaced (or when no reading was begun).
    bool loadStep(Connection& connection, int rows = 5000);
    bool isLoading() const { return m_loading; }
    // Whether a complete reading exists to search in.
    bool isLoaded() const { return m_loaded; }

    int size() const { return int(m_current.entries.size()); }
    const ClientEntry& entry(int index) const { return m_current.entries.at(index); }
    // The position of a client, or -1.
    int indexOf(int id) const;

    // The positions of the clients that match, in name order (letters of any case together,
    // Ukrainian and Russian letters in their alphabet's order), at most `limit` of them. An
    // empty fragment matches nobody.
    QList<int> find(const QString& fragment, int limit = 500) const;

private:
    // The entries with what the search compares, made as they are read: for each entry its
    // name, full name and contacts case-folded, the digits of its contacts and its name's
    // place in name order, each kind one text after the other in one string (an entry's part
    // runs from its start to the next entry's), so that a search runs through memory in one
    // direction.
    struct Texts
    {
        QString text;
        QList<qsizetype> starts{0};
        void append(QStringView part)
        {
            text += part;
            starts.append(text.size());
        }
        QStringView at(qsizetype i) const
        {
            return QStringView(text).sliced(starts[i], starts[i + 1] - starts[i]);
        }
    };
    struct Entries
    {
        QList<ClientEntry> entries;
        Texts folded;
        Texts digits;
        Texts nameKeys; // only while reading

        void append(ClientEntry entry);
        // Puts the entries in name order (of their keys, then of their ids).
        void sortByName();
    };

    Entries m_current;
    Entries m_reading; // the reading in steps so far, by id
    int m_lastIdRead = 0;
    bool m_loading = false;
    bool m_loaded = false;
};

} // namespace mendora
