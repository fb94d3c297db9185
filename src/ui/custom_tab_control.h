#pragma once

#include <QColor>
#include <QList>
#include <QObject>

class QLabel;
class QWidget;

namespace mendora {

class TImageTab;
class TSkinImage;
class TSkinImageList;

// One tab of a TCustomTabControl.
struct TCustomTab
{
    QWidget* Panel = nullptr;
    TSkinImage* Left = nullptr;
    TSkinImage* Middle = nullptr;
    TSkinImage* Right = nullptr;
    QLabel* Caption = nullptr;
    // Selects the tab's images: icon × 3 + part in the active and inactive lists.
    int Icon = 0;
    // The caption's colour while the tab is inactive: the colour it had when the control was
    // made (grey instead of black).
    QColor InactiveColor;
};

// A tab strip made over an existing panel whose child panels are the tabs, in the order of
// their names. Each tab panel holds three images, told apart by their "alignment" property
// (left, centre for the stretched middle, right), and a caption label; TImageTab is such a
// panel. The current tab is reached by Tab; the arrow keys there and Ctrl+Tab select another.
class TCustomTabControl : public QObject
{
    Q_OBJECT

public:
    TCustomTabControl(QWidget* panel, const TSkinImageList* activeImages,
                      const TSkinImageList* inactiveImages);

    int count() const { return static_cast<int>(m_tabs.size()); }
    const TCustomTab& tab(int index) const { return m_tabs[index]; }
    int currentIndex() const { return m_current; }
    // Selects a tab from code, as a click does; selecting the current tab does nothing.
    void setCurrentIndex(int index);
    void setIcon(int index, int icon);

Q_SIGNALS:
    // Another tab was selected.
    void currentChanged(int index);

private:
    void paintTab(int index);

    const TSkinImageList* m_activeImages;
    const TSkinImageList* m_inactiveImages;
    QList<TCustomTab> m_tabs;
    int m_current = 0;
};

} // namespace mendora
