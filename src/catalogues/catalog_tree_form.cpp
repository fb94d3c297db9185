/*
 * Builds a tool window holding a one-column tree over catalogue data. The window opens at a given
 * point, takes the focus and closes as soon as it loses activation, like a drop-down. BindTree
 * hands the tree to a CatalogTreeBinding built from the datasets and memo it is given. TFaultsForm
 * and TWorksForm are the two concrete windows, and each binds its own catalogue from
 * CataloguesModule.
 */
#include "catalogues/catalog_tree_form.h"

#include "catalogues/catalogues_module.h"
#include "catalogues/widgets/catalog_tree_binding.h"
#include "data/dataset.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/skin_palette.h"
#include "ui/window_chrome.h"
#include "ui/window_mover.h"
#include "ui/window_opener.h"

#include <QEvent>
#include <QTreeWidget>

namespace mendora {

namespace {

constexpr QColor TreeBackground{0x00, 0x0F, 0x1C};

} // namespace

TCatalogTreeForm::TCatalogTreeForm(const QString& name, const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(name);
    setWindowTitle(title);
    resize(DesignedSize);
    m_chrome = new TWindowChrome(this, {WindowMove::Manual, WindowSnap::WorkArea, false});
    m_chrome->layout();
    CloseOnEscape(this);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("CatalogTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setFont(skin::MessageFont());
    m_tree->setFrameShape(QFrame::NoFrame);
    QPalette palette = m_tree->palette();
    palette.setColor(QPalette::Base, TreeBackground);
    palette.setColor(QPalette::Text, Qt::white);
    // The branch arrows are drawn in the window text colour.
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight, skin::CurrentRow);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    m_tree->setPalette(palette);
    // The tree fills the window below the title strip, leaving 2 pixels on the left, right and
    // bottom.
    m_tree->setGeometry(2, TitleStripHeight, DesignedSize.width() - 4,
                        DesignedSize.height() - TitleStripHeight - 2);
    SetAccessibleCaption(m_tree, title, false);

    TextRegistration().windowTitle(this);
    RegisterProgramWindow(this);
}

void TCatalogTreeForm::BindTree(Dataset* child, Dataset* table, Dataset* trigger, TDBMemo* target)
{
    // A later call replaces the earlier binding, deleting it before the new one takes the tree.
    delete m_binding;
    m_binding = new CatalogTreeBinding(m_tree, child, table, trigger, target);
}

void TCatalogTreeForm::ShowAt(QPoint at)
{
    move(at);
    show();
    raise();
    // The window must become active so that the WindowDeactivate from a later click elsewhere
    // closes it.
    activateWindow();
    m_tree->setFocus();
}

bool TCatalogTreeForm::event(QEvent* event)
{
    // Clicking anywhere else closes the window, as a drop-down does.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}

TFaultsForm::TFaultsForm(QWidget* parent)
    : TCatalogTreeForm(QStringLiteral("FaultsForm"), QStringLiteral("Несправності"), parent)
{}

void TFaultsForm::Bind(const CataloguesModule& catalogues, Dataset* cycles, TDBMemo* faults)
{
    // The fault catalogue's children and table, with cycles and the faults memo passed on as
    // trigger and target.
    BindTree(catalogues.faultChildren(), catalogues.faults(), cycles, faults);
}

TWorksForm::TWorksForm(QWidget* parent)
    : TCatalogTreeForm(QStringLiteral("WorksForm"), QStringLiteral("Роботи"), parent)
{}

void TWorksForm::Bind(const CataloguesModule& catalogues, Dataset* works, TDBMemo* worksMemo)
{
    BindTree(catalogues.workChildren(), catalogues.works(), works, worksMemo);
}

} // namespace mendora
