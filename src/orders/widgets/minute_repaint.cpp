/*
 * Runs a repeating one-minute timer that asks the view's viewport to repaint; the timer starts
 * together with the object.
 */
#include "orders/widgets/minute_repaint.h"

#include <QAbstractItemView>
#include <QTimer>

namespace mendora {

MinuteRepaint::MinuteRepaint(QAbstractItemView* view)
    : QObject(view), m_view(view), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("MinuteRepaint"));
    m_timer->setInterval(Interval);
    connect(m_timer, &QTimer::timeout, this, &MinuteRepaint::repaint);
    m_timer->start();
}

void MinuteRepaint::repaint()
{
    // The QPointer turns null once the view is gone.
    if (m_view)
        m_view->viewport()->update();
}

} // namespace mendora
