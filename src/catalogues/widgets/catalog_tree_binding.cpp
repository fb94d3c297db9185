/*
 * Keeps a QTreeWidget in step with a catalogue table read through CatalogTreeTable, reading each
 * level only when its node is expanded. Until then, one empty child with no id stands in for the
 * unread children. Key releases seen by the event filter can start adding, drop the new node,
 * delete a branch or reload. The delegate reports when an editor opens and closes, and
 * editingStarted and editingEnded turn that into an Append or a Rename of the row. m_adding and
 * m_editing mark the one node being named, and they are cleared before that node can be freed or
 * the tree emptied.
 */
#include "catalogues/widgets/catalog_tree_binding.h"

#include "data/dataset.h"
#include "data/transaction.h"
#include "data/widgets/db_memo.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace mendora {

namespace {

// Tells when the tree opens an editor on a node, so that renaming can be told from adding.
class NamingDelegate : public QStyledItemDelegate
{
public:
    NamingDelegate(std::function<void(const QModelIndex&)> started, QObject* parent)
        : QStyledItemDelegate(parent), m_started(std::move(started))
    {}

    // Runs before the base class builds the editor, so editingStarted still sees the node's text
    // from before any typing.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        m_started(index);
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

private:
    std::function<void(const QModelIndex&)> m_started;
};

// Builds an editable node for one row. A row with children gets a single child with empty text and
// no IdRole, which isPlaceholder recognises and LoadChildren swaps for the real children.
QTreeWidgetItem* makeNode(const CatalogEntry& entry)
{
    auto* node = new QTreeWidgetItem(QStringList{entry.name});
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    node->setData(0, CatalogTreeBinding::IdRole, entry.id);
    node->setData(0, CatalogTreeBinding::ParentIdRole, entry.parentId);
    if (entry.hasChildren)
        node->addChild(new QTreeWidgetItem(QStringList{QString()}));
    return node;
}

} // namespace

CatalogTreeBinding::CatalogTreeBinding(QTreeWidget* tree, Dataset* child, Dataset* table,
                                       Dataset* trigger, TDBMemo* targetMemo)
    : QObject(tree), m_tree(tree), m_entries(child, table), m_trigger(trigger), m_memo(targetMemo)
{
    // Only the platform's edit key opens an editor, which leaves double-clicks to doubleClicked.
    tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    auto* delegate = new NamingDelegate(
        [this](const QModelIndex& index) { editingStarted(m_tree->itemFromIndex(index)); }, tree);
    tree->setItemDelegate(delegate);
    // After the view's own handling, so that the typed text is in the node.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // RevertModelCache is the hint for a cancelled edit such as Escape. Any other
                // hint, including NoHint when focus leaves the editor, counts as accepted.
                editingEnded(hint != QAbstractItemDelegate::RevertModelCache);
            });
    connect(tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* node) { LoadChildren(node); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* node) { doubleClicked(node); });
    // The filter always returns the base result, so the tree still gets every key it watches.
    tree->installEventFilter(this);

    // datasetOpened loads only when child, table and trigger are all non-null and open, so loading
    // waits for the last of them to open.
    for (Dataset* dataset : {child, table, trigger}) {
        if (dataset)
            connect(dataset, &Dataset::afterOpen, this, &CatalogTreeBinding::datasetOpened);
    }
    if (trigger)
        connect(trigger, &Dataset::afterClose, this, &CatalogTreeBinding::clear);
    // A trigger that is already open sends no afterOpen, so the top level is read here.
    if (trigger && trigger->isOpen())
        LoadChildren(nullptr);
}

bool CatalogTreeBinding::isPlaceholder(const QTreeWidgetItem* node)
{
    // A new node being named also has empty text and no id, which is why callers compare against
    // m_adding as well.
    return node && node->text(0).isEmpty() && !node->data(0, IdRole).isValid();
}

bool CatalogTreeBinding::isLeaf(const QTreeWidgetItem* node) const
{
    // An unread node that has rows under it still holds its placeholder, so childCount() is 1 and
    // it is not a leaf.
    return node && node != m_adding && node->childCount() == 0 && !isPlaceholder(node) &&
           node->data(0, IdRole).isValid();
}

int CatalogTreeBinding::idOf(const QTreeWidgetItem* node)
{
    // A null node stands for the top level. A node without IdRole gives 0, because an invalid
    // QVariant converts to 0.
    return node ? node->data(0, IdRole).toInt() : CatalogTreeTable::TopLevel;
}

void CatalogTreeBinding::LoadChildren(QTreeWidgetItem* node)
{
    if (!m_tree || !m_entries.isOpen())
        return;
    // Only a node whose sole child is the placeholder is read. For example, a node already holding
    // 3 children returns here, and so does a node with none. The m_adding check keeps a new
    // unnamed child from being read as a placeholder.
    if (node &&
        !(node->childCount() == 1 && node->child(0) != m_adding && isPlaceholder(node->child(0))))
        return;
    const QList<CatalogEntry> entries = m_entries.Children(idOf(node));
    QList<QTreeWidgetItem*> nodes;
    for (const CatalogEntry& entry : entries)
        nodes << makeNode(entry);
    if (node) {
        // The placeholder is taken out and freed before the real children go in.
        delete node->takeChild(0);
        node->addChildren(nodes);
    } else {
        // The tree is emptied first, so reading the top level twice never duplicates nodes, and
        // the marks are dropped along with it.
        clear();
        m_tree->addTopLevelItems(nodes);
    }
}

void CatalogTreeBinding::Reload()
{
    clear();
    LoadChildren(nullptr);
}

void CatalogTreeBinding::DeleteSubtree(QTreeWidgetItem* node)
{
    if (!node || isPlaceholder(node) || !m_entries.isOpen())
        return;
    try {
        // The whole branch goes, or none of it.
        Transaction transaction(m_entries.table()->connection());
        deleteBranch(node);
        transaction.commit();
    } catch (...) {
        // The rows are back; so are their nodes. A second failure leaves the error above.
        try {
            // This runs before the error is rethrown, so the tree matches the table again.
            Reload();
        } catch (...) {
        }
        throw;
    }
}

void CatalogTreeBinding::deleteBranch(QTreeWidgetItem* node)
{
    // Unread children are read first so that every row under the node is removed, not only the
    // shown ones. The loop goes from the last child back, so deleting one child does not shift the
    // indexes still to visit.
    LoadChildren(node);
    for (int i = node->childCount() - 1; i >= 0; --i)
        deleteBranch(node->child(i));
    // A node whose row cannot be found is left in place; F5 shows the table as it is.
    if (m_entries.Remove(idOf(node)))
        delete node;
}

void CatalogTreeBinding::StartAdding(bool asChild)
{
    // Only one node is named at a time, so a second request while adding or renaming does nothing.
    if (!m_tree || m_adding || m_editing)
        return;
    QTreeWidgetItem* selected = m_tree->currentItem();
    // When a placeholder is selected, the new node goes beside or under the placeholder's parent
    // instead.
    if (isPlaceholder(selected))
        selected = selected->parent();
    // A child goes under the selected node. A sibling goes under the selected node's parent, and
    // with nothing selected both cases give the top level.
    QTreeWidgetItem* parent = asChild ? selected : (selected ? selected->parent() : nullptr);
    // The parent's own entries are read first, so that the new one joins them.
    if (parent)
        LoadChildren(parent);
    auto* node = new QTreeWidgetItem(QStringList{QString()});
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    // This is set before editItem, so that editingStarted, called from the delegate, does not take
    // the new node for a rename.
    m_adding = node;
    if (parent) {
        // For example, a child of a parent with 4 children gets after = 3 and goes at 4, and with
        // no children it goes at 0. A sibling of child 1 goes at 2.
        const int after = asChild ? parent->childCount() - 1 : parent->indexOfChild(selected);
        parent->insertChild(after + 1, node);
        parent->setExpanded(true);
    } else {
        // In this branch selected is either top-level or null. With a selection the new node goes
        // right after it, otherwise it goes last.
        const int after = selected ? m_tree->indexOfTopLevelItem(selected) : -1;
        m_tree->insertTopLevelItem(after >= 0 ? after + 1 : m_tree->topLevelItemCount(), node);
    }
    m_tree->setCurrentItem(node);
    m_tree->editItem(node, 0);
}

void CatalogTreeBinding::editingStarted(QTreeWidgetItem* node)
{
    // Editors opened while a node is already marked are ignored, so m_nameBeforeEditing keeps the
    // text from before the first edit.
    if (node && !m_adding && !m_editing) {
        m_editing = node;
        m_nameBeforeEditing = node->text(0);
    }
}

void CatalogTreeBinding::editingEnded(bool accepted)
{
    QTreeWidgetItem* node = m_adding ? m_adding : m_editing;
    const bool adding = m_adding != nullptr;
    // The marks are cleared before any delete below, so they never point at a freed node.
    clearMarks();
    if (!node)
        return;
    const QString name = node->text(0);
    // A name made only of spaces counts as empty. A refused rename gets back the text saved in
    // editingStarted.
    if (!accepted || name.trimmed().isEmpty()) {
        // An entry is only written with a name; an unnamed new node goes again.
        if (adding)
            delete node;
        else
            node->setText(0, m_nameBeforeEditing);
        return;
    }
    if (adding) {
        // The parent id comes from the node's place in the tree. The id returned by Append is
        // stored on the node so that later renames and deletes find the row.
        const int parentId = idOf(node->parent());
        const int id = m_entries.Append(parentId, name);
        node->setData(0, IdRole, id);
        node->setData(0, ParentIdRole, parentId);
    } else {
        m_entries.Rename(idOf(node), name);
    }
}

void CatalogTreeBinding::doubleClicked(QTreeWidgetItem* node)
{
    // Placeholders, the node being added and nodes with children are all ignored.
    if (!isLeaf(node))
        return;
    if (m_memo)
        m_memo->AppendLine(node->text(0));
    else
        Q_EMIT leafChosen(node);
}

void CatalogTreeBinding::datasetOpened()
{
    const std::initializer_list<Dataset*> all{m_entries.child(), m_entries.table(), m_trigger};
    for (Dataset* dataset : all) {
        if (!dataset || !dataset->isOpen())
            return;
    }
    QTreeWidgetItem* selected = m_tree ? m_tree->currentItem() : nullptr;
    // With a real node selected, only its unread children are read, and an already loaded node is
    // left alone. With no selection, or a placeholder selected, the tree is emptied and the top
    // level read.
    LoadChildren(isPlaceholder(selected) ? nullptr : selected);
}

void CatalogTreeBinding::clear()
{
    clearMarks();
    if (m_tree)
        m_tree->clear();
}

void CatalogTreeBinding::clearMarks()
{
    // Only the marks are reset here; no node is freed.
    m_adding = nullptr;
    m_editing = nullptr;
}

bool CatalogTreeBinding::eventFilter(QObject* watched, QEvent* event)
{
    // Only key releases on the tree itself are handled. Auto-repeats are skipped, so a held key
    // acts once.
    if (watched != m_tree || event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat())
        return QObject::eventFilter(watched, event);
    const bool busy = m_adding || m_editing;
    switch (key->key()) {
    case Qt::Key_Insert: {
        // Insert alone adds a sibling and Ctrl+Insert a child; with any other modifier held
        // the key adds nothing. The keypad's Insert counts as Insert.
        const Qt::KeyboardModifiers held =
            key->modifiers() &
            (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!busy && (held == Qt::NoModifier || held == Qt::ControlModifier))
            StartAdding(held == Qt::ControlModifier);
        break;
    }
    case Qt::Key_Escape:
        if (m_adding) {
            // The marks are cleared before the node is freed, so no pointer to it is left.
            QTreeWidgetItem* node = m_adding;
            clearMarks();
            delete node;
        }
        break;
    case Qt::Key_Delete:
        // While a name is typed the key belongs to the editor.
        if (!busy)
            DeleteSubtree(m_tree->currentItem());
        break;
    case Qt::Key_F5:
        // F5 acts even while a node is being named, because clear() drops the marks along with the
        // nodes.
        Reload();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mendora
