/*
 * Computes a maximised rectangle with the full work-area height and the window's own width, placed
 * at whichever side holds its centre; a centre exactly on the work area's centre goes right.
 */
#include "ui/window_maximise.h"

namespace mendora {

QRect MaximisedGeometry(const QRect& bounds, const QRect& workArea)
{
    const int centre = bounds.x() + bounds.width() / 2;
    const int workCentre = workArea.x() + workArea.width() / 2;
    const int x =
        centre < workCentre ? workArea.x() : workArea.x() + workArea.width() - bounds.width();
    return {x, workArea.y(), bounds.width(), workArea.height()};
}

} // namespace mendora
