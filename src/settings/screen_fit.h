#pragma once

#include <QRect>

namespace mendora {

// A window's geometry moved, and shrunk where it is larger, to lie inside the work area: a
// stored or computed place never leaves a title bar or a button out of reach. An invalid
// work area (no screen) changes nothing.
QRect ClampToWorkArea(QRect window, const QRect& workArea);

} // namespace mendora
