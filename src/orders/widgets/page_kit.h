#pragma once

#include <initializer_list>
#include <QColor>
#include <QPoint>
#include <QStringView>

class QLabel;
class QTableView;
class QWidget;

namespace mendora {

class TCustomTabControl;

// The pieces the main window's pages are made of: their background, grids, captions and the
// image-tab strips of the order list.
namespace page_kit {

inline constexpr int TabHeight = 22;
inline const QColor PageColour{0xF4, 0xF7, 0xFE};

void Fill(QWidget* widget, const QColor& colour);
void SetTextColour(QWidget* widget, const QColor& colour);
// A read-only grid of whole rows in the window's colours; `titles` shows its title row.
QTableView* MakeGrid(QWidget* parent, bool titles);
// Gives a grid's columns their designed widths, shared out over a wider grid in proportion,
// so that a maximised window shows more of every column (the last one takes what rounding
// leaves, as it stretches).
void ShareOutColumnWidths(QTableView* grid, const QList<int>& designed);
QLabel* MakeCaption(QWidget* parent, QStringView text, const QColor& colour, bool bold);
// Sizes the tabs of a panel to their captions, side by side in the order of their names.
void FitTabs(QWidget* panel);
// A tab strip of image tabs on a panel named `name` at `at`; its tabs are named in order.
TCustomTabControl* MakeCustomTabs(QWidget* parent, const QString& name,
                                  std::initializer_list<QStringView> captions, QPoint at);

} // namespace page_kit
} // namespace mendora
