#pragma once

#include "catalogues/widgets/catalog_tree_binding.h"

#include <QPointer>
#include <QWidget>

namespace mendora {

class Dataset;
class TDBMemo;
class CataloguesModule;
class Dataset;
class TWindowChrome;

// A small borderless window with a catalogue tree that drops down beside the order card:
// double-clicking a leaf appends it to the card's description, and the catalogue itself is
// edited in place. It closes when another window is clicked.
class TCatalogTreeForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize DesignedSize{219, 242};

    // The tree is bound to its datasets (see CatalogTreeBinding); `target` receives the leaves.
    void BindTree(Dataset* child, Dataset* table, Dataset* trigger, TDBMemo* target);
    // Shows the window with its top left corner at a screen point.
    void ShowAt(QPoint at);

    QTreeWidget* tree() const { return m_tree; }
    CatalogTreeBinding* binding() const { return m_binding; }
    TWindowChrome* chrome() const { return m_chrome; }

protected:
    TCatalogTreeForm(const QString& name, const QString& title, QWidget* parent);

    bool event(QEvent* event) override;

private:
    TWindowChrome* m_chrome;
    QTreeWidget* m_tree;
    QPointer<CatalogTreeBinding> m_binding;
};

// The standard fault descriptions, appended to the current repair cycle's faults.
class TFaultsForm : public TCatalogTreeForm
{
    Q_OBJECT

public:
    explicit TFaultsForm(QWidget* parent = nullptr);
    // The tree follows `cycles`: it is filled while they are open.
    void Bind(const CataloguesModule& catalogues, Dataset* cycles, TDBMemo* faults);
};

// The standard work descriptions, appended to the current works row's works.
class TWorksForm : public TCatalogTreeForm
{
    Q_OBJECT

public:
    explicit TWorksForm(QWidget* parent = nullptr);
    // The tree follows `works` (of the current cycle): it is filled while they are open.
    void Bind(const CataloguesModule& catalogues, Dataset* works, TDBMemo* worksMemo);
};

} // namespace mendora
