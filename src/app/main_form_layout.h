#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace mendora {

// Where the order buttons start in their row.
inline constexpr int OrderButtonRowLeft = 98;

// One button of the order button row, in row order: its width and whether it is shown.
struct ButtonRowItem
{
    int width = 0;
    bool visible = true;
};

// The left edge of each button of the row: the shown ones stand side by side from `left`,
// a hidden one takes no room (it gets the place the next shown one takes).
QList<int> PlaceButtonRow(const QList<ButtonRowItem>& buttons, int left = OrderButtonRowLeft);

// The bounds of a window maximised by the program's own code: the work area's full height,
// its own width, moved to the work area's left edge when its centre is left of the work
// area's centre, else to the right edge.
QRect MaximisedBounds(const QRect& window, const QRect& workArea);

// The caption buttons of a window `windowWidth` wide: close 1 pixel from the right edge,
// maximise and restore (the same place, one shown at a time) left of it, minimise left of
// those, 1 pixel apart. Returns their left edges.
struct CaptionButtonPlaces
{
    int close = 0;
    int maximise = 0; // also the restore button's
    int minimise = 0;
};
CaptionButtonPlaces LayOutCaptionButtons(int windowWidth, int closeWidth, int maximiseWidth,
                                         int minimiseWidth);

// The page area's size for a window client area.
QSize PageAreaSize(const QSize& client);

} // namespace mendora
