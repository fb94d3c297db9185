#include "ui/window_mover.h"

#include "ui/window_snapping.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace mendora {

namespace {

QList<QPointer<QWidget>>& registeredWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

bool onlyLeftButton(const QMouseEvent* event)
{
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return event->buttons() == Qt::LeftButton && held == Qt::NoModifier;
}

// Wayland gives a program no say in where its windows stand: only the compositor moves them.
bool programPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void RegisterProgramWindow(QWidget* window)
{
    registeredWindows().append(window);
}

QList<QWidget*> ProgramWindows()
{
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& window : registeredWindows()) {
        if (window)
            windows << window.data();
    }
    return windows;
}

TWindowMover::TWindowMover(QWidget* window, WindowMove move, WindowSnap snap)
    : QObject(window), m_window(window), m_move(move), m_snap(snap)
{
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(150);
    // A window manager's move ends without telling the window, so the window keeps watching
    // its moves from the first such move on.
    connect(&m_restTimer, &QTimer::timeout, this, [this] {
        const QPoint target = snapped(m_window->pos());
        if (target != m_window->pos())
            m_window->move(target);
    });
}

void TWindowMover::addHandle(QWidget* handle)
{
    handle->installEventFilter(this);
}

QPoint TWindowMover::snapped(QPoint proposed) const
{
    const QRect moving(proposed, m_window->frameGeometry().size());
    const QScreen* screen = m_window->screen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect();
    switch (m_snap) {
    case WindowSnap::None:
        return proposed;
    case WindowSnap::WorkArea:
        return SnapToWorkArea(moving, workArea);
    case WindowSnap::Windows: {
        QList<QRect> others;
        for (QWidget* window : ProgramWindows()) {
            if (window != m_window)
                others << window->frameGeometry();
        }
        return SnapToWindows(moving, others, workArea);
    }
    }
    return proposed;
}

bool TWindowMover::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !onlyLeftButton(mouse))
            break;
        // The window manager moves the window where it can; elsewhere the window follows
        // the mouse itself.
        if (m_move == WindowMove::System || !programPlacesWindows()) {
            if (auto* handle = qobject_cast<QWidget*>(watched))
                handle->releaseMouse();
            QWindow* native = m_window->windowHandle();
            if (native && native->startSystemMove()) {
                if (m_snap != WindowSnap::None && !m_systemMoving) {
                    m_systemMoving = true;
                    m_window->installEventFilter(this);
                }
                m_restTimer.start();
                return true;
            }
        }
        m_grip = Grip{mouse->globalPosition(), m_window->pos()};
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_grip || !onlyLeftButton(mouse))
            break;
        // Measured on the screen, from where the move began: a position within the handle
        // would count the window's last step again while the windowing system catches up.
        const QPoint shift = (mouse->globalPosition() - m_grip->pointer).toPoint();
        const QPoint target = snapped(m_grip->window + shift);
        if (target != m_window->pos())
            m_window->move(target);
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_grip.reset();
        break;
    case QEvent::Move:
        if (m_systemMoving && watched == m_window)
            m_restTimer.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mendora
