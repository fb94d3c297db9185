/*
 * Moves the focus round a list of controls, and the modulo sends the last control back to the
 * first.
 */
#include "data/widgets/focus_next.h"

#include <QWidget>

namespace mendora {

void FocusNext(QWidget* control, const QList<QWidget*>& controls)
{
    const qsizetype index = controls.indexOf(control);
    if (index < 0 || controls.isEmpty())
        return;
    controls[(index + 1) % controls.size()]->setFocus();
}

} // namespace mendora
