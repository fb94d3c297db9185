#pragma once

#include "data/connection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <vector>

namespace mendora {

// The rows of a dataset as the server sent them. The stored result of the client library is
// kept as it is (one block of text cells per row) and indexed, so opening costs little more
// than the fetch itself; only rows written by the program get a copy of their own.
class RowStore
{
public:
    using Cells = QList<QByteArray>; // a null QByteArray is SQL NULL

    void reset(StoredResult result, int columnCount);
    void clear();

    int count() const { return static_cast<int>(m_records.size()); }
    int columnCount() const { return m_columnCount; }
    bool isNull(int record, int column) const;
    QByteArrayView cell(int record, int column) const;
    Cells cells(int record) const;

    // A row written by the program replaces the server's copy.
    void replace(int record, Cells cells);
    int append(Cells cells);

private:
    struct Record
    {
        char** raw = nullptr; // a row of the stored result, or
        int owned = -1;       // an index into m_owned
    };

    StoredResult m_result;
    int m_columnCount = 0;
    std::vector<Record> m_records;
    std::vector<Cells> m_owned;
};

} // namespace mendora
