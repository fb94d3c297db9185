#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace mendora {

// Where a drop-down window of `size` opens for `control`: under it, or above it when it would
// end below the work area of the control's screen.
QPoint DropDownPointUnder(const QWidget* control, QSize size);

// The work area of the screen that holds a screen point (the primary screen's when none does).
QRect WorkAreaAt(QPoint point);

} // namespace mendora
