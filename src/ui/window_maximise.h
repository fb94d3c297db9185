#pragma once

#include <QRect>

namespace mendora {

// Where a window goes when it is maximised by its own code: the full height of the work area,
// its own width, against the work area's left edge when its centre is left of the work area's
// centre and against the right edge otherwise.
QRect MaximisedGeometry(const QRect& bounds, const QRect& workArea);

} // namespace mendora
