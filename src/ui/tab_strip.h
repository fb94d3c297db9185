#pragma once

#include <QWidget>

class QHBoxLayout;
class QStackedWidget;

namespace mendora {

class TImageTab;
class TSkinImageList;

// A tab bar of numbered tabs ("TabButton101", "TabButton102", …), one page each. The state
// lives in the "tag" properties, where other code of the window reads it: the bar's tag is the
// active tab's number minus 1, a tab's tag its number × 10 plus 0 when active, 1 when not.
// Tab images come from a shared list: 0–2 the active tab, 3–5 an inactive one.
// Keys: the active tab is reached by Tab, the arrow keys there select the neighbouring tab,
// and Ctrl+Tab / Ctrl+Shift+Tab anywhere on the pages select the next / previous tab (round).
class TTabStrip : public QWidget
{
    Q_OBJECT

public:
    TTabStrip(QStackedWidget* pages, QWidget* parent = nullptr);

    // Adds tab `number` (101, 102, … in order) and its page; the first tab added is active.
    TImageTab* addTab(int number, const QString& caption, QWidget* page);
    TImageTab* tab(int number) const;
    int activeNumber() const;
    QStackedWidget* pages() const { return m_pages; }
    const TSkinImageList* images() const { return m_images; }
    // Selects the tab `delta` places away, as a click does; `wrap` goes round the ends.
    // Returns the tab made active, or null when none moved.
    TImageTab* step(int delta, bool wrap);

Q_SIGNALS:
    // A tab was made active by a click.
    void tabActivated(int number);

private:
    friend void ActivateTab(TImageTab* tabButton);

    QStackedWidget* m_pages;
    QHBoxLayout* m_layout;
    const TSkinImageList* m_images;
};

// Makes a clicked inactive tab the active one and brings its page to the front; a click on
// the active tab changes nothing.
void ActivateTab(TImageTab* tabButton);

// Ctrl+Tab and Ctrl+Shift+Tab for every tab strip of the program (TTabStrip and
// TCustomTabControl): the strip is the innermost one whose tab or page holds the focus, else
// the first shown strip of the focused window. Installed once; the strips call it.
void InstallTabKeys();

} // namespace mendora
