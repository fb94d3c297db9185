#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace mendora {

// Where a drop-down of `size` opens for the button at `button` (screen coordinates): left
// edge at the button's left edge and just below it, or above the button when it would
// otherwise end below the work area. It is kept inside the work area from side to side so
// that a button near the right edge does not push the calendar off the screen.
QPoint PlaceUnderButton(const QRect& button, const QSize& size, const QRect& workArea);

// Where a drop-down of `size` asked for at `at` (its top-left corner, screen coordinates)
// opens: there, unless `flipOffset` is not 0 and it would end below the work area; then its
// top is at.y() + flipOffset - height (a field's picker, given the field's bottom-left corner
// and minus the field's height, opens just above the field).
QPoint PlacePopupAt(QPoint at, const QSize& size, int flipOffset, const QRect& workArea);

} // namespace mendora
