/*
 * Fits a window rectangle inside a screen's work area, shrinking it first so the moves that follow
 * always fit.
 */
#include "settings/screen_fit.h"

#include <algorithm>

namespace mendora {

QRect ClampToWorkArea(QRect window, const QRect& workArea)
{
    if (!workArea.isValid())
        return window;
    window.setWidth(std::min(window.width(), workArea.width()));
    window.setHeight(std::min(window.height(), workArea.height()));
    // For a work area of 0,0 1920×1040 and a window at x 1800 with width 400, the right edge 2199
    // moves to 1919, so x becomes 1520.
    if (window.right() > workArea.right())
        window.moveRight(workArea.right());
    if (window.bottom() > workArea.bottom())
        window.moveBottom(workArea.bottom());
    if (window.left() < workArea.left())
        window.moveLeft(workArea.left());
    if (window.top() < workArea.top())
        window.moveTop(workArea.top());
    return window;
}

} // namespace mendora
