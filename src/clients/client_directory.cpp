#include "clients/client_directory.h"

#include "data/connection.h"
#include "data/text_helpers.h"

#include <algorithm>
#include <numeric>

namespace mendora {

namespace {

// The Cyrillic letters of Ukrainian and Russian, lower case, in alphabet order. A name's
// place in name order is its case-folded text with each of these moved, in this order, after
// every digit and Latin letter (Unicode puts "є", "і", "ї" and "ґ" after "я"), compared as
// plain text.
constexpr QStringView CyrillicOrder =
    u"абвгґдеёєжзиіїйклмнопрстуфхцчшщъыьэюя"; // untranslated: a sort order

} // namespace

void ClientDirectory::load(Connection& connection)
{
    beginLoad();
    while (!loadStep(connection, 20000)) {
    }
}

void ClientDirectory::Entries::append(ClientEntry entry)
{
    // A line break cannot be typed into the search box, so it keeps the parts apart.
    const QString all =
        (entry.name + u'\n' + entry.fullName + u'\n' + entry.contacts).toCaseFolded();
    QString key = all.left(entry.name.size());
    for (QChar& c : key) {
        if (c.unicode() < 0x0400 || c.unicode() > 0x04FF)
            continue;
        const qsizetype place = CyrillicOrder.indexOf(c);
        if (place >= 0)
            c = QChar(char16_t(0xE000 + place));
    }
    folded.append(all);
    digits.append(DigitsOf(entry.contacts));
    nameKeys.append(key);
    entries.append(std::move(entry));
}

void ClientDirectory::Entries::sortByName()
{
    QList<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        const int byKey = nameKeys.at(a).compare(nameKeys.at(b));
        return byKey != 0 ? byKey < 0 : entries[a].id < entries[b].id;
    });
    Entries sorted;
    sorted.entries.reserve(entries.size());
    sorted.folded.text.reserve(folded.text.size());
    sorted.folded.starts.reserve(entries.size() + 1);
    sorted.digits.text.reserve(digits.text.size());
    sorted.digits.starts.reserve(entries.size() + 1);
    for (const int i : std::as_const(order)) {
        sorted.entries.append(std::move(entries[i]));
        sorted.folded.append(folded.at(i));
        sorted.digits.append(digits.at(i));
    }
    *this = std::move(sorted);
}

void ClientDirectory::setEntries(QList<ClientEntry> entries)
{
    m_loaded = true;
    m_current = {};
    for (ClientEntry& e : entries)
        m_current.append(std::move(e));
    m_current.sortByName();
}

void ClientDirectory::beginLoad()
{
    m_reading = {};
    m_lastIdRead = 0;
    m_loading = true;
}

bool ClientDirectory::loadStep(Connection& connection, int rows)
{
    if (!m_loading)
        return true;
    rows = std::max(rows, 1);
    // By key, a range at a time: each step costs the same however far the reading is.
    const auto found = connection.queryRows(
        QStringLiteral("select id, parentid, name, fullname, contacts\nfrom clientsnames\n"
                       "where id > :last\norder by id\nlimit %1")
            .arg(rows),
        {{QStringLiteral("last"), m_lastIdRead}});
    for (const auto& row : found) {
        ClientEntry e;
        e.id = row.value(0).toInt();
        e.groupId = row.value(1).toInt();
        e.name = connection.decode(row.value(2));
        e.fullName = connection.decode(row.value(3));
        e.contacts = connection.decode(row.value(4));
        m_reading.append(std::move(e));
    }
    if (!found.isEmpty())
        m_lastIdRead = m_reading.entries.last().id;
    if (found.size() >= rows)
        return false;
    m_loading = false;
    m_loaded = true;
    m_reading.sortByName();
    m_current = std::move(m_reading);
    m_reading = {};
    return true;
}

int ClientDirectory::indexOf(int id) const
{
    for (int i = 0; i < size(); ++i) {
        if (m_current.entries[i].id == id)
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
    for (int i = 0; i < size(); ++i) {
        if (m_current.folded.at(i).contains(needle) ||
            (!digits.isEmpty() && m_current.digits.at(i).contains(digits))) {
            found.append(i);
            if (found.size() >= limit)
                break;
        }
    }
    return found;
}

} // namespace mendora
