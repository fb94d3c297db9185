#pragma once

#include "catalogues/catalog_tree_table.h"

#include <QObject>
#include <QPointer>
#include <QTreeWidget>

namespace mendora {

class TDBMemo;

// Binds a tree to a self-referencing catalogue table (`Id`, `ParentId`, `Name`). Levels are
// read when first expanded (a node not read yet holds one empty placeholder); entries are
// added with Insert (sibling) or Ctrl+Insert (child) and named in place, renamed in place,
// deleted with everything under them by Delete, and F5 reads the tree anew. The tree is built
// while a trigger dataset is open and emptied when it closes.
//
// A double-click on a leaf appends its text to the target memo when there is one, otherwise
// it is announced by leafChosen.
class CatalogTreeBinding : public QObject
{
    Q_OBJECT

public:
    // Each node carries the id and the parent id of its row in these roles.
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int ParentIdRole = Qt::UserRole + 1;

    CatalogTreeBinding(QTreeWidget* tree, Dataset* child, Dataset* table, Dataset* trigger,
                       TDBMemo* targetMemo = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    CatalogTreeTable& entries() { return m_entries; }

    // Reads the children of `node`, or the top level when it is null (which first empties the
    // tree). A node whose children are read already is left alone.
    void LoadChildren(QTreeWidgetItem* node);
    // Empties the tree and reads the top level again.
    void Reload();
    // Deletes the node's row and the rows of everything under it, children first, in one
    // transaction: when a row cannot be deleted, none is and the tree is read again.
    void DeleteSubtree(QTreeWidgetItem* node);
    // A new node beside the selected one (or under it), selected and open for naming.
    void StartAdding(bool asChild);

    static bool isPlaceholder(const QTreeWidgetItem* node);
    bool isLeaf(const QTreeWidgetItem* node) const;

Q_SIGNALS:
    void leafChosen(QTreeWidgetItem* leaf);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void datasetOpened();
    void clear();
    void editingStarted(QTreeWidgetItem* node);
    void editingEnded(bool accepted);
    void doubleClicked(QTreeWidgetItem* node);
    void clearMarks();
    void deleteBranch(QTreeWidgetItem* node);
    static int idOf(const QTreeWidgetItem* node);

    QPointer<QTreeWidget> m_tree;
    CatalogTreeTable m_entries;
    QPointer<Dataset> m_trigger;
    QPointer<TDBMemo> m_memo;
    QTreeWidgetItem* m_adding = nullptr;
    QTreeWidgetItem* m_editing = nullptr;
    QString m_nameBeforeEditing;
};

} // namespace mendora
