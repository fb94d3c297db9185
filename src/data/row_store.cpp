/*
 * Holds a query's rows without copying them. reset indexes each row of the client library's stored
 * result and keeps the result alive. Reads go to those rows unless replace or append has given a
 * record its own Cells. clear drops both together.
 */
#include "data/row_store.h"

#include <mysql.h>

namespace mendora {

void RowStore::reset(StoredResult result, int columnCount)
{
    clear();
    m_columnCount = columnCount;
    if (!result)
        return;
    // The result is moved into m_result only after the rows are indexed; the row pointers stay
    // valid because the same result object is kept.
    m_records.reserve(static_cast<size_t>(mysql_num_rows(result.get())));
    while (MYSQL_ROW row = mysql_fetch_row(result.get()))
        m_records.push_back(Record{row, -1});
    m_result = std::move(result);
}

void RowStore::clear()
{
    m_records.clear();
    m_records.shrink_to_fit();
    m_owned.clear();
    m_result.reset();
}

bool RowStore::isNull(int record, int column) const
{
    const Record& r = m_records[static_cast<size_t>(record)];
    if (r.raw)
        return r.raw[column] == nullptr;
    return m_owned[static_cast<size_t>(r.owned)][column].isNull();
}

QByteArrayView RowStore::cell(int record, int column) const
{
    const Record& r = m_records[static_cast<size_t>(record)];
    if (!r.raw)
        return m_owned[static_cast<size_t>(r.owned)][column];
    const char* start = r.raw[column];
    if (!start)
        return {};
    // A stored row keeps its cells back to back, each followed by a terminating zero, and
    // one pointer past the last cell: the next non-null pointer bounds this cell.
    for (int next = column + 1; next <= m_columnCount; ++next) {
        if (const char* end = r.raw[next])
            return QByteArrayView(start, end - start - 1);
    }
    return QByteArrayView(start, qstrlen(start));
}

RowStore::Cells RowStore::cells(int record) const
{
    Cells result;
    result.reserve(m_columnCount);
    for (int c = 0; c < m_columnCount; ++c) {
        if (isNull(record, c))
            result.append(QByteArray());
        else {
            const QByteArrayView v = cell(record, c);
            // An empty cell becomes "" rather than a null QByteArray, so it is not read back as
            // NULL.
            result.append(v.isEmpty() ? QByteArray("") : v.toByteArray());
        }
    }
    return result;
}

void RowStore::replace(int record, Cells cells)
{
    Record& r = m_records[static_cast<size_t>(record)];
    // Only the first replacement moves a record off the stored result; later ones overwrite its
    // copy in place.
    if (r.owned >= 0) {
        m_owned[static_cast<size_t>(r.owned)] = std::move(cells);
        return;
    }
    r.raw = nullptr;
    r.owned = static_cast<int>(m_owned.size());
    m_owned.push_back(std::move(cells));
}

int RowStore::append(Cells cells)
{
    m_records.push_back(Record{nullptr, static_cast<int>(m_owned.size())});
    m_owned.push_back(std::move(cells));
    return count() - 1;
}

} // namespace mendora
