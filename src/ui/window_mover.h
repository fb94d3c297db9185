#pragma once

#include <optional>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace mendora {

// The program's windows, in creation order. A window registers itself when it is made; a
// moving window snaps to every other one, shown or hidden.
void RegisterProgramWindow(QWidget* window);
QList<QWidget*> ProgramWindows();

// How a window is moved by its title strip: by following the mouse itself, or by handing the
// move to the window manager as if its caption had been grabbed. Where the windowing system
// does not let a program place its windows (Wayland), a manual move is handed to the window
// manager too.
enum class WindowMove
{
    Manual,
    System
};
// What a moving window sticks to.
enum class WindowSnap
{
    None,
    WorkArea,
    Windows
};

// Moves a borderless window when the mouse is pressed on one of its handles (the title strip
// and whatever the window adds).
class TWindowMover : public QObject
{
    Q_OBJECT

public:
    TWindowMover(QWidget* window, WindowMove move, WindowSnap snap);

    void addHandle(QWidget* handle);
    // Where the window goes when it is moved to `proposed`, after snapping.
    QPoint snapped(QPoint proposed) const;
    WindowMove move() const { return m_move; }
    WindowSnap snap() const { return m_snap; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    WindowMove m_move;
    WindowSnap m_snap;
    // Where on the screen the mouse went down and where the window stood then, while a
    // manual move is under way.
    struct Grip
    {
        QPointF pointer;
        QPoint window;
    };
    std::optional<Grip> m_grip;
    // The window manager gives the window no say while it moves it; the window snaps once it
    // has come to rest instead.
    bool m_systemMoving = false;
    QTimer m_restTimer;
};

} // namespace mendora
