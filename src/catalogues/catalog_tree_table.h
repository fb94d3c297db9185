#pragma once

#include <optional>
#include <QList>
#include <QPointer>
#include <QString>

namespace mendora {

class Dataset;

// One entry of a self-referencing catalogue table (faults, works, part categories).
struct CatalogEntry
{
    int id = 0;
    int parentId = -1;
    QString name;
    bool hasChildren = false;
};

// The table side of a catalogue tree: reads the entries under a parent, adds, renames and
// deletes entries. The table holds every row and is narrowed by its local filter only while
// one level is read; the child dataset follows the table's current row by `ParentId` and
// tells whether an entry has entries under it.
class CatalogTreeTable
{
public:
    // Entries at the top level have this parent.
    static constexpr int TopLevel = -1;

    CatalogTreeTable(Dataset* child, Dataset* table);

    Dataset* child() const { return m_child; }
    Dataset* table() const { return m_table; }
    bool isOpen() const;

    // The entries under `parentId`, by name. The table is read again first, so that entries
    // another desk deleted or added since are seen.
    QList<CatalogEntry> Children(int parentId);
    // Appends and posts an entry; returns its id.
    int Append(int parentId, const QString& name);
    // Rename and Remove find the row by id; false when it is no longer there.
    bool Rename(int id, const QString& name);
    bool Remove(int id);

private:
    bool locate(int id);

    QPointer<Dataset> m_child;
    QPointer<Dataset> m_table;
};

} // namespace mendora
