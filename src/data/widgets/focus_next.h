#pragma once

#include <QList>

class QWidget;

namespace mendora {

// When the control is in the list, gives the focus to the next control of the list (the
// first after the last).
void FocusNext(QWidget* control, const QList<QWidget*>& controls);

} // namespace mendora
