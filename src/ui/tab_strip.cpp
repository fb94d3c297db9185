/*
 * Implements a numbered tab bar whose state lives entirely in integer "tag" properties, plus an
 * application-wide key filter for Ctrl+Tab. addTab creates each TImageTab, puts it before the
 * trailing stretch and adds its page to the shared QStackedWidget. Clicks go through ActivateTab,
 * which repaints the old and new tabs through showState, rewrites the bar's tag and switches the
 * page. step reads the tab numbers back from the tags in layout order, and the key filter finds a
 * strip by walking up from the focus or through the property each strip sets on its pages.
 */
#include "ui/tab_strip.h"

#include "ui/accessibility.h"
#include "ui/custom_tab_control.h"
#include "ui/image_tab.h"
#include "ui/skin_artwork.h"
#include "ui/skin_palette.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QStackedWidget>

namespace mendora {

namespace {

// Active and Inactive are the last digit of a tab's tag; InactiveImages is the first image index
// used for an inactive tab.
constexpr int Active = 0;
constexpr int Inactive = 1;
constexpr int InactiveImages = 3;

QString tabName(int number)
{
    // The number is padded to three digits: 101 gives "TabButton101", and 7 gives "TabButton007".
    return QStringLiteral("TabButton%1").arg(number, 3, 10, QLatin1Char('0'));
}

int tagOf(const QObject* object)
{
    // A missing or non-numeric tag reads as 0.
    return object->property("tag").toInt();
}

void showState(TImageTab* tab, const TSkinImageList* images, int number, int state)
{
    tab->setImages(images, state == Active ? 0 : InactiveImages);
    tab->setCaptionColor(state == Active ? skin::ActiveTabText : skin::InactiveTabText);
    // Tab 102 gets tag 1020 when active and 1021 when inactive.
    tab->setProperty("tag", number * 10 + state);
    tab->setSelected(state == Active);
}

// The property that leads from a strip's pages (or a tab control's panel) to the strip.
const char* const StripProperty = "tabStrip";

QObject* stripOf(const QWidget* widget)
{
    return widget->property(StripProperty).value<QObject*>();
}

// The first widget of a page that the Tab key would reach.
QWidget* firstTabStop(QWidget* page)
{
    // Walks the focus chain from the page until it comes back round to it, skipping widgets
    // outside the page. The first widget that takes Tab focus, is visible within the page and is
    // enabled wins.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled())
            return w;
    }
    return nullptr;
}

// Selects the next or previous tab of one strip; the focus follows into the new page (or
// stays on the strip when it was there).
bool stepStrip(QObject* strip, int delta, QWidget* focus)
{
    if (auto* bar = qobject_cast<TTabStrip*>(strip)) {
        // Taken before the step, because switching pages can move the focus elsewhere.
        const bool onTabs = focus && bar->isAncestorOf(focus);
        TImageTab* tab = bar->step(delta, true);
        if (!tab)
            return false;
        QWidget* page = bar->pages()->currentWidget();
        // Focus goes to the tab when it was on the tab row or there is no page. Otherwise it
        // enters the new page, but only if it is not already inside it.
        if (onTabs || !page) {
            tab->setFocus(Qt::TabFocusReason);
        } else if (QWidget* now = QApplication::focusWidget(); !now || !page->isAncestorOf(now)) {
            if (QWidget* first = firstTabStop(page))
                first->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    if (auto* control = qobject_cast<TCustomTabControl*>(strip)) {
        const int count = control->count();
        if (count < 2)
            return false;
        // Wraps both ways: with 3 tabs at index 0 and delta -1, ((0 - 1) % 3 + 3) % 3 = 2.
        const int index = ((control->currentIndex() + delta) % count + count) % count;
        control->setCurrentIndex(index);
        if (auto* tab = qobject_cast<TImageTab*>(control->tab(index).Panel))
            tab->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

class TabKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only Ctrl+Tab and Ctrl+Shift+Tab pass. Alt must not be held, and Shift is left out of
        // the test so that it can set the direction.
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (held != Qt::ControlModifier ||
            (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
            return false;
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            focus = qobject_cast<QWidget*>(watched);
        if (!focus)
            return false;
        // Shift+Tab usually arrives as Key_Backtab, so either that key or a held Shift means
        // backwards.
        const int delta =
            key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        // Walks up from the focus towards its window. A tab of a TTabStrip, or a widget carrying
        // the strip property, picks the strip, so the innermost strip wins.
        for (QWidget* w = focus; w; w = w->parentWidget()) {
            if (auto* bar = qobject_cast<TTabStrip*>(w->parentWidget());
                bar && qobject_cast<TImageTab*>(w))
                return stepStrip(bar, delta, focus);
            if (QObject* strip = stripOf(w))
                return stepStrip(strip, delta, focus);
            if (w->isWindow())
                break;
        }
        // With no strip around the focus, the first visible strip found in the window takes the
        // key.
        for (TTabStrip* bar : focus->window()->findChildren<TTabStrip*>()) {
            if (bar->isVisible())
                return stepStrip(bar, delta, focus);
        }
        // Returning false lets the key go on to its usual handling.
        return false;
    }
};

} // namespace

void InstallTabKeys()
{
    // The guarded pointer clears if the filter is destroyed, so a later call installs a new one.
    // Without an application nothing is installed.
    static QPointer<TabKeys> keys;
    if (keys || !qApp)
        return;
    keys = new TabKeys(qApp);
    qApp->installEventFilter(keys);
}

TTabStrip::TTabStrip(QStackedWidget* pages, QWidget* parent)
    : QWidget(parent), m_pages(pages), m_layout(new QHBoxLayout(this)),
      m_images(&skin::TabStripImages())
{
    InstallAccessibility();
    InstallTabKeys();
    // Lets the key filter find this strip from any widget inside the pages, through stripOf.
    pages->setProperty(StripProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    // The trailing stretch keeps the tabs packed to the left; addTab inserts each tab just before
    // it.
    m_layout->addStretch();
    // -1 marks a strip with no tab yet, which addTab reads to make its first tab active.
    setProperty("tag", -1);
}

TImageTab* TTabStrip::addTab(int number, const QString& caption, QWidget* page)
{
    auto* tab = new TImageTab(caption, this);
    tab->setObjectName(tabName(number));
    m_layout->insertWidget(m_layout->count() - 1, tab);
    m_pages->addWidget(page);
    const bool first = property("tag").toInt() < 0;
    // For tab 101 the bar's tag becomes 100, so activeNumber returns 101.
    if (first)
        setProperty("tag", number - 1);
    showState(tab, m_images, number, first ? Active : Inactive);
    connect(tab, &TImageTab::clicked, this, [tab] { ActivateTab(tab); });
    // Steps asked for by the tab itself do not wrap at the ends, and the focus follows to the new
    // tab.
    connect(tab, &TImageTab::stepRequested, this, [this](int delta) {
        if (TImageTab* now = step(delta, false))
            now->setFocus(Qt::TabFocusReason);
    });
    return tab;
}

TImageTab* TTabStrip::step(int delta, bool wrap)
{
    // Collects tab numbers in layout order, skipping the stretch item, by dividing each tab's tag
    // by 10.
    QList<int> numbers;
    for (int i = 0; i < m_layout->count(); ++i) {
        if (auto* tab = qobject_cast<TImageTab*>(m_layout->itemAt(i)->widget()))
            numbers << tab->property("tag").toInt() / 10;
    }
    const int at = numbers.indexOf(activeNumber());
    if (at < 0 || numbers.size() < 2)
        return nullptr;
    int next = at + delta;
    // With four tabs, at position 3 and delta 1, wrapping gives 0. Without wrapping, 4 is out of
    // range and nothing moves.
    if (wrap)
        next = (next % numbers.size() + numbers.size()) % numbers.size();
    if (next < 0 || next >= numbers.size() || next == at)
        return nullptr;
    TImageTab* target = tab(numbers[next]);
    ActivateTab(target);
    return target;
}

TImageTab* TTabStrip::tab(int number) const
{
    return findChild<TImageTab*>(tabName(number), Qt::FindDirectChildrenOnly);
}

int TTabStrip::activeNumber() const
{
    return tagOf(this) + 1;
}

void ActivateTab(TImageTab* tabButton)
{
    auto* bar = qobject_cast<TTabStrip*>(tabButton->parentWidget());
    const int tag = tagOf(tabButton);
    // Only an inactive tab (last digit 1) inside a TTabStrip switches; a click on the active tab
    // returns here.
    if (!bar || tag % 10 != Inactive)
        return;
    const int number = tag / 10;
    if (TImageTab* active = bar->tab(bar->activeNumber()))
        showState(active, bar->m_images, bar->activeNumber(), Inactive);
    bar->setProperty("tag", number - 1);
    showState(tabButton, bar->m_images, number, Active);
    // The page index is the number's last two digits minus one, so tab 102 shows page 1.
    bar->m_pages->setCurrentIndex(number % 100 - 1);
    Q_EMIT bar->tabActivated(number);
}

} // namespace mendora
