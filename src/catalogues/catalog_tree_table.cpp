/*
 * Wraps a self-referencing catalogue table and a child dataset that follows the table's current
 * row, so that a tree view can read one level at a time and add, rename or delete entries.
 * Children narrows the table's local filter to one parent and puts the filter and sort back when
 * it is done. Append and locate clear the filter before they append or find a row, so they work on
 * the whole table.
 */
#include "catalogues/catalog_tree_table.h"

#include "data/dataset.h"

#include <QScopeGuard>

namespace mendora {

namespace {

const QString Id = QStringLiteral("Id");
const QString ParentId = QStringLiteral("ParentId");
const QString Name = QStringLiteral("Name");

} // namespace

CatalogTreeTable::CatalogTreeTable(Dataset* child, Dataset* table) : m_child(child), m_table(table)
{}

bool CatalogTreeTable::isOpen() const
{
    return m_child && m_table && m_child->isOpen() && m_table->isOpen();
}

QList<CatalogEntry> CatalogTreeTable::Children(int parentId)
{
    QList<CatalogEntry> entries;
    if (!isOpen())
        return entries;
    Dataset& table = *m_table;
    const QString sort = table.sortField();
    const bool descending = table.isSortDescending();
    // Runs on every way out, an exception from refresh or moveTo included, so the table is left
    // unfiltered and in the caller's sort order.
    auto restore = qScopeGuard([&] {
        table.setFilter(QString());
        table.setSort(sort, descending);
    });
    table.setFilter(QString());
    table.refresh();
    // Ascending by Name is set only when the table is not already sorted that way; a sort field
    // that differs from Name only in case counts as the same.
    if (sort.compare(Name, Qt::CaseInsensitive) != 0 || descending)
        table.setSort(Name);
    table.setFilter(QStringLiteral(" ( %1 = %2 ) ").arg(ParentId).arg(parentId));
    // Moving the table re-reads the child dataset for each row.
    for (int row = 0; row < table.recordCount(); ++row) {
        table.moveTo(row);
        CatalogEntry entry;
        entry.id = table.value(Id).toInt();
        entry.parentId = table.value(ParentId).toInt();
        entry.name = table.text(Name);
        // Read after moveTo, once the child dataset has followed the new row; a closed child makes
        // every entry look as if it had no children.
        entry.hasChildren = m_child->isOpen() && !m_child->isEmpty();
        entries << entry;
    }
    return entries;
}

int CatalogTreeTable::Append(int parentId, const QString& name)
{
    Dataset& table = *m_table;
    table.setFilter(QString());
    table.append();
    try {
        table.setValue(ParentId, parentId);
        table.setValue(Name, name);
        table.post();
    } catch (...) {
        // The failed row does not stay behind as an unsaved insert.
        table.cancel();
        throw;
    }
    // Read from the row that stays current after post.
    return table.value(Id).toInt();
}

bool CatalogTreeTable::Rename(int id, const QString& name)
{
    if (!locate(id))
        return false;
    m_table->setValue(Name, name);
    m_table->post();
    return true;
}

bool CatalogTreeTable::Remove(int id)
{
    if (!locate(id))
        return false;
    m_table->remove();
    return true;
}

bool CatalogTreeTable::locate(int id)
{
    if (!m_table || !m_table->isOpen())
        return false;
    m_table->setFilter(QString());
    return m_table->locate(Id, id);
}

} // namespace mendora
