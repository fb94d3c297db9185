/*
 * Passes key presses, key releases and mouse moves seen by the filter to the idle logout as
 * activity, then lets every event continue through the base filter.
 */
#include "users/activity_filter.h"

#include "users/idle_logout.h"

#include <QEvent>

namespace mendora {

TActivityFilter::TActivityFilter(TIdleLogout& idle, QObject* parent) : QObject(parent), m_idle(idle)
{}

bool TActivityFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseMove:
        m_idle.activity();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mendora
