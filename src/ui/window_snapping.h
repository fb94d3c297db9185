#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace mendora {

// How close (in pixels) a moving window must come to an edge before it sticks to it.
inline constexpr int SnapDistance = 8;

// Where a window moved to `proposed` (its new top-left corner with its size) ends up when it
// is kept inside the work area and sticks to the work area's edges within SnapDistance.
QPoint SnapToWorkArea(const QRect& proposed, const QRect& workArea);

// The same after first sticking, edge to edge, to each of `others` in turn (the program's
// other windows in creation order, shown or hidden) that it comes within SnapDistance of.
QPoint SnapToWindows(const QRect& proposed, const QList<QRect>& others, const QRect& workArea);

} // namespace mendora
