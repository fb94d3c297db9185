#include "ui/window_snapping.h"

namespace mendora {

// Rectangles are taken as left, top, width and height: a right edge is left + width, so two
// windows touch when one's left equals the other's left + width.

QPoint SnapToWorkArea(const QRect& proposed, const QRect& workArea)
{
    int x = proposed.x();
    int y = proposed.y();
    const int width = proposed.width();
    const int height = proposed.height();
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    if (x <= workArea.x() + SnapDistance)
        x = workArea.x();
    if (x + width >= right - SnapDistance)
        x = right - width;
    if (y <= workArea.y() + SnapDistance)
        y = workArea.y();
    if (y + height >= bottom - SnapDistance)
        y = bottom - height;
    return {x, y};
}

namespace {

// Moves `position` (one coordinate of the moving window, of `extent` length) so that it
// touches the other window's [start, start + length) side from outside when it is within
// SnapDistance of it.
int snapAlong(int position, int extent, int start, int length)
{
    if (start - extent - SnapDistance <= position && position < start - extent)
        position = start - extent;
    if (start + length < position && position <= start + length + SnapDistance)
        position = start + length;
    return position;
}

} // namespace

QPoint SnapToWindows(const QRect& proposed, const QList<QRect>& others, const QRect& workArea)
{
    int x = proposed.x();
    int y = proposed.y();
    const int width = proposed.width();
    const int height = proposed.height();
    for (const QRect& other : others) {
        const bool levelVertically = y + height > other.y() && y < other.y() + other.height();
        const bool levelHorizontally = x + width > other.x() && x < other.x() + other.width();
        if (levelVertically)
            x = snapAlong(x, width, other.x(), other.width());
        else if (levelHorizontally)
            y = snapAlong(y, height, other.y(), other.height());
    }
    return SnapToWorkArea(QRect(x, y, width, height), workArea);
}

} // namespace mendora
