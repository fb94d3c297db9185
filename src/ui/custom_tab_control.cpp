/*
 * Builds a skinned tab strip over a panel's child panels. The constructor gathers each tab's three
 * images and caption, tags them with the tab's index, and wires TImageTab clicks and arrow steps
 * to setCurrentIndex. Selecting a tab repaints only the old and new tab and emits currentChanged.
 * Painting picks the active or inactive image list and recolours the caption.
 */
#include "ui/custom_tab_control.h"

#include "ui/accessibility.h"
#include "ui/image_tab.h"
#include "ui/skin_image.h"
#include "ui/skin_palette.h"
#include "ui/tab_strip.h"

#include <algorithm>
#include <QLabel>

namespace mendora {

TCustomTabControl::TCustomTabControl(QWidget* panel, const TSkinImageList* activeImages,
                                     const TSkinImageList* inactiveImages)
    : QObject(panel), m_activeImages(activeImages), m_inactiveImages(inactiveImages)
{
    InstallAccessibility();
    InstallTabKeys();
    SetAccessibleRole(panel, QAccessible::PageTabList);
    // Ctrl+Tab finds the control from its panel.
    panel->setProperty("tabStrip", QVariant::fromValue(static_cast<QObject*>(this)));
    QList<QWidget*> panels = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Order follows object names compared as strings, so "Tab10" sorts before "Tab2".
    std::sort(panels.begin(), panels.end(),
              [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    for (QWidget* tabPanel : panels) {
        TCustomTab tab;
        tab.Panel = tabPanel;
        // A tab's icon starts as its position, so tab 2 starts at image 6.
        tab.Icon = count();
        for (TSkinImage* image : tabPanel->findChildren<TSkinImage*>(Qt::FindDirectChildrenOnly)) {
            const int alignment = image->property("alignment").toInt();
            // An absent or any other alignment value makes the image the middle part.
            if (alignment == Qt::AlignLeft)
                tab.Left = image;
            else if (alignment == Qt::AlignRight)
                tab.Right = image;
            else
                tab.Middle = image;
        }
        tab.Caption = tabPanel->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        if (tab.Caption) {
            const QColor colour = tab.Caption->palette().color(QPalette::WindowText);
            // Black captions turn grey while inactive; other colours are kept.
            tab.InactiveColor = colour == QColor(Qt::black) ? skin::FocusGrey : colour;
        }
        const int index = count();
        for (QObject* part :
             {static_cast<QObject*>(tab.Left), static_cast<QObject*>(tab.Middle),
              static_cast<QObject*>(tab.Right), static_cast<QObject*>(tab.Caption)}) {
            if (part)
                part->setProperty("tag", index);
        }
        if (auto* imageTab = qobject_cast<TImageTab*>(tabPanel)) {
            connect(imageTab, &TImageTab::clicked, this, [this, index] { setCurrentIndex(index); });
            connect(imageTab, &TImageTab::stepRequested, this, [this, index](int delta) {
                const int next = index + delta;
                // Steps past either end are ignored, not wrapped: a delta of −1 on tab 0 does
                // nothing.
                if (next < 0 || next >= count())
                    return;
                setCurrentIndex(next);
                // Focus follows the new tab, so the next arrow key steps from there.
                m_tabs[next].Panel->setFocus(Qt::TabFocusReason);
            });
        }
        m_tabs << tab;
    }
    // Painted once all tabs exist, so tab 0, the initial current one, draws as active.
    for (int i = 0; i < count(); ++i)
        paintTab(i);
}

void TCustomTabControl::setCurrentIndex(int index)
{
    // currentChanged fires only on a real change to a valid index.
    if (index == m_current || index < 0 || index >= count())
        return;
    const int old = m_current;
    m_current = index;
    // The old tab must be repainted too, or it would keep its active images and caption colour.
    paintTab(old);
    paintTab(index);
    Q_EMIT currentChanged(index);
}

void TCustomTabControl::setIcon(int index, int icon)
{
    m_tabs[index].Icon = icon;
    paintTab(index);
}

void TCustomTabControl::paintTab(int index)
{
    const TCustomTab& tab = m_tabs[index];
    const bool active = index == m_current;
    const TSkinImageList* images = active ? m_activeImages : m_inactiveImages;
    if (auto* imageTab = qobject_cast<TImageTab*>(tab.Panel)) {
        // It also fits its caps to the new images.
        imageTab->setImages(images, tab.Icon * 3);
        imageTab->setSelected(active);
    } else {
        TSkinImage* parts[] = {tab.Left, tab.Middle, tab.Right};
        for (int part = 0; part < 3; ++part) {
            // Each present part takes image Icon × 3 plus 0, 1 or 2 for left, middle and right.
            if (parts[part])
                parts[part]->setImage(images, tab.Icon * 3 + part);
        }
    }
    if (tab.Caption) {
        QPalette palette = tab.Caption->palette();
        palette.setColor(QPalette::WindowText, active ? skin::ActiveTabText : tab.InactiveColor);
        tab.Caption->setPalette(palette);
    }
}

} // namespace mendora
