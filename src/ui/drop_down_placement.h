#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace mendora {

// Where a drop-down window of `size` opens for `control`: under it, or above it when it would
// end below the work area of the control's screen.
QPoint DropDownPointUnder(const QWidget* control, QSize size);

} // namespace mendora
