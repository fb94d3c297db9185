/*
 * Placement arithmetic for drop-downs. Both functions take screen rectangles and return a top-left
 * corner, opening above instead of below when the popup would end past the work area's bottom.
 */
#include "ui/date_form_placement.h"

#include <algorithm>

namespace mendora {

QPoint PlaceUnderButton(const QRect& button, const QSize& size, const QRect& workArea)
{
    int top = button.bottom() + 1;
    if (top + size.height() - 1 > workArea.bottom())
        top = button.top() - size.height();
    // Example: a work area spanning x 0 to 1919 and a width of 166 give 1754, so the popup's right
    // edge lands on 1919.
    const int rightmost = workArea.right() + 1 - size.width();
    const int left = std::max(workArea.left(), std::min(button.left(), rightmost));
    return {left, top};
}

QPoint PlacePopupAt(QPoint at, const QSize& size, int flipOffset, const QRect& workArea)
{
    if (flipOffset != 0 && workArea.isValid() && at.y() + size.height() - 1 > workArea.bottom())
        return {at.x(), at.y() + flipOffset - size.height()};
    return at;
}

} // namespace mendora
