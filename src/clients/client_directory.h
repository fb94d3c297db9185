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
    // The entries with what the search compares, made as they are read.
    struct Entries
    {
        QList<ClientEntry> entries;
        // While reading: per entry, the name, full name and contacts case-folded, the digits
        // of the contacts and the name's place in name order.
        QList<QString> folded;
        QList<QString> digits;
        QList<QString> nameKeys;
        // Once in name order: the folded texts and the digits one after the other, each
        // entry's from its start to the next one's, so that a search runs through memory in
        // one direction.
        QString foldedText;
        QList<qsizetype> foldedStarts;
        QString digitText;
        QList<qsizetype> digitStarts;

        void append(ClientEntry entry);
        // Puts the entries in name order (of their keys, then of their ids) and joins their
        // texts.
        void sortByName();
        QStringView foldedOf(int i) const
        {
            return QStringView(foldedText)
                .sliced(foldedStarts[i], foldedStarts[i + 1] - foldedStarts[i]);
        }
        QStringView digitsOf(int i) const
        {
            return QStringView(digitText).sliced(digitStarts[i],
                                                 digitStarts[i + 1] - digitStarts[i]);
        }
    };

    Entries m_current;
    Entries m_reading; // the reading in steps so far, by id
    int m_lastIdRead = 0;
    bool m_loading = false;
    bool m_loaded = false;
};

} // namespace mendora
