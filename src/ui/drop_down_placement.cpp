/*
 * Adapts the placement arithmetic to live widgets and screens. It turns a control into a global
 * rectangle and looks up the work area from Qt's screens.
 */
#include "ui/drop_down_placement.h"

#include "ui/date_form_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace mendora {

QPoint DropDownPointUnder(const QWidget* control, QSize size)
{
    const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QScreen* screen = control->screen();
    // Without a screen, the work area is taken as the popup's size at the control's corner, so any
    // control with a height makes the popup open above it.
    const QRect workArea = screen ? screen->availableGeometry() : QRect(onScreen.topLeft(), size);
    return PlaceUnderButton(onScreen, size, workArea);
}

QRect WorkAreaAt(QPoint point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace mendora
