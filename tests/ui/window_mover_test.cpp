/*
 * Drives skinned windows with synthetic mouse events sent to their title strips and checks where
 * the windows end up. Each window gets a TWindowChrome and is registered as a program window, so
 * other windows can snap to it. The options choose between a manual and a system move, and between
 * snapping to the work area alone or to other program windows as well. The last tests lay out and
 * click the caption images and check the maximise, restore and close behaviour. Positions are
 * taken relative to the primary screen's available geometry, so the results do not depend on where
 * a task bar sits.
 */
#include "catalogues/catalog_tree_form.h"
#include "catalogues/jobbers_form.h"
#include "data/dataset.h"
#include "ui/date_form.h"
#include "ui/skin_image.h"
#include "ui/window_chrome.h"
#include "ui/window_maximise.h"
#include "ui/window_mover.h"
#include "users/login_form.h"

#include <memory>
#include <QMouseEvent>
#include <QScreen>
#include <QtTest>

using namespace mendora;

namespace {

// Sends a mouse event to `handle` at `local`, with the global position a real pointer would
// have there.
void sendMouse(QWidget* handle, QEvent::Type type, QPoint local, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A move event carries no button of its own, only the held buttons. Press and release name the
    // left button as the one that changed.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(handle->mapToGlobal(local)), button, buttons,
                      modifiers);
    QCoreApplication::sendEvent(handle, &event);
}

// Drags `handle` by `shift`, pressing at `grip`.
void drag(QWidget* handle, QPoint grip, QPoint shift,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(handle, QEvent::MouseButtonPress, grip, Qt::LeftButton, modifiers);
    sendMouse(handle, QEvent::MouseMove, grip + shift, Qt::LeftButton, modifiers);
    sendMouse(handle, QEvent::MouseButtonRelease, grip + shift, Qt::NoButton, modifiers);
}

struct SkinnedWindow
{
    QWidget window;
    TWindowChrome* chrome;

    // The chrome is built before the geometry is set and the window is registered, so it already
    // exists when the window is resized and when other windows look for it.
    SkinnedWindow(QRect geometry, TWindowChrome::Options options)
    {
        chrome = new TWindowChrome(&window, options);
        window.setGeometry(geometry);
        RegisterProgramWindow(&window);
    }
};

// Every expected position in these tests is built from this rectangle's top-left, because the
// primary screen's work area need not start at the origin.
QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class WindowMoverTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theTitleStripMovesTheWindow()
    {
        const QRect area = workArea();
        SkinnedWindow w(QRect(area.x() + 100, area.y() + 100, 200, 100),
                        {WindowMove::Manual, WindowSnap::WorkArea});
        w.window.show();
        drag(w.chrome->titleStrip(), QPoint(50, 10), QPoint(30, 40));
        // The press at (50, 10) and the move to (80, 50) shift the window by (30, 40) from its
        // start at (100, 100). The window is far from every edge, so nothing snaps.
        QCOMPARE(w.window.pos(), area.topLeft() + QPoint(130, 140));
    }

    void onlyThePlainLeftButtonMoves()
    {
        const QRect area = workArea();
        SkinnedWindow w(QRect(area.x() + 100, area.y() + 100, 200, 100),
                        {WindowMove::Manual, WindowSnap::WorkArea});
        w.window.show();
        drag(w.chrome->titleStrip(), QPoint(50, 10), QPoint(30, 40), Qt::ShiftModifier);
        drag(w.chrome->titleStrip(), QPoint(50, 10), QPoint(30, 40), Qt::ControlModifier);
        // Both drags were made with a modifier held, so the window must still be at its starting
        // offset.
        QCOMPARE(w.window.pos(), area.topLeft() + QPoint(100, 100));
    }

    void aWindowStopsAtTheWorkAreaAndSticksToIt()
    {
        const QRect area = workArea();
        SkinnedWindow w(QRect(area.x() + 100, area.y() + 100, 200, 100),
                        {WindowMove::Manual, WindowSnap::WorkArea});
        w.window.show();
        // The drag would put the left edge 100 − 92 = 8 pixels inside the work area. That is
        // within reach, so the edge jumps to the work area's left.
        drag(w.chrome->titleStrip(), QPoint(50, 10), QPoint(-92, 0));
        QCOMPARE(w.window.x(), area.x());
        // Once the window is stuck to the edge, a 9-pixel pull escapes it, one pixel more than the
        // snapping reach.
        drag(w.chrome->titleStrip(), QPoint(50, 10), QPoint(9, 0));
        QCOMPARE(w.window.x(), area.x() + 9);
        // A drag far past the edge stops the window at the edge instead of taking it off the work
        // area.
        drag(w.chrome->titleStrip(), QPoint(50, 10), QPoint(-500, 0));
        QCOMPARE(w.window.x(), area.x());
    }

    // The login window, hidden while the main window is used, still attracts a moving window.
    void aHiddenWindowOfTheProgramAttracts()
    {
        const QRect area = workArea();
        SkinnedWindow hidden(QRect(area.x() + 400, area.y() + 100, 200, 100), {});
        SkinnedWindow w(QRect(area.x() + 100, area.y() + 110, 100, 80),
                        {WindowMove::Manual, WindowSnap::Windows});
        w.window.show();
        QVERIFY(!hidden.window.isVisible());
        // Its right edge comes to 6 pixels from the other's left edge and jumps to it.
        drag(w.chrome->titleStrip(), QPoint(50, 10), QPoint(194, 0));
        // The drag moves x from 100 to 294, so the right edge is at 394. That is 6 short of the
        // hidden window's left edge at 400, which pulls the window to 300. y is unchanged because
        // the vertical spans overlap.
        QCOMPARE(w.window.pos(), area.topLeft() + QPoint(300, 110));
    }

    // Where the window manager cannot take the move over (as on this test platform) the
    // window follows the mouse itself.
    void aSystemMoveFallsBackToFollowingTheMouse()
    {
        const QRect area = workArea();
        SkinnedWindow w(QRect(area.x() + 100, area.y() + 100, 200, 100),
                        {WindowMove::System, WindowSnap::WorkArea});
        w.window.show();
        // The drag is sent only after the window is exposed on screen, so the system move is tried
        // on a window that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        drag(w.chrome->titleStrip(), QPoint(50, 10), QPoint(20, 20));
        QCOMPARE(w.window.pos(), area.topLeft() + QPoint(120, 120));
    }

    // The login window and the drop-downs (calendar, fault and work trees, technician list)
    // follow the mouse themselves and keep to the work area only: a program window beside
    // them does not pull them, the work area's edge does.
    void theLoginWindowAndTheDropDownsMoveThemselvesWithinTheWorkArea_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : {"login", "calendar", "faults", "works", "technicians"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void theLoginWindowAndTheDropDownsMoveThemselvesWithinTheWorkArea()
    {
        QFETCH(QString, window);
        std::unique_ptr<QWidget> moving;
        if (window == u"login")
            moving = std::make_unique<TLoginForm>();
        else if (window == u"calendar")
            moving = std::make_unique<TDateForm>();
        else if (window == u"faults")
            moving = std::make_unique<TFaultsForm>();
        else if (window == u"works")
            moving = std::make_unique<TWorksForm>();
        else
            moving = std::make_unique<TJobbersForm>();
        auto* chrome = moving->findChild<TWindowChrome*>();
        QVERIFY(chrome);
        // The forms are checked for a manual move before any dragging. A system move would hand
        // the drag elsewhere, and the positions below could not be asserted.
        QCOMPARE(chrome->mover()->move(), WindowMove::Manual);

        const QRect area = workArea();
        const QSize size = moving->size();
        moving->move(area.topLeft() + QPoint(100, 100));
        // Another window of the program whose left edge is 5 pixels beyond the moved
        // window's right edge after the drag.
        SkinnedWindow other(
            QRect(area.x() + 100 + size.width() + 40 + 5, area.y() + 100, 200, size.height()), {});
        moving->show();
        QVERIFY(QTest::qWaitForWindowExposed(moving.get()));
        drag(chrome->titleStrip(), QPoint(10, 10), QPoint(40, 0));
        // The other window's edge lies 5 pixels off, within snapping reach. The window still ends
        // exactly 40 pixels right, which shows these windows do not snap to program windows.
        QCOMPARE(moving->pos(), area.topLeft() + QPoint(140, 100));
        drag(chrome->titleStrip(), QPoint(10, 10), QPoint(-500, -500));
        // A drag of (−500, −500) from (100, 100) would leave the work area. The window stops at
        // its top-left corner.
        QCOMPARE(moving->pos(), area.topLeft());
    }

    void theCaptionImagesStandAtTheRightEnd()
    {
        SkinnedWindow w(QRect(100, 100, 400, 200),
                        {WindowMove::System, WindowSnap::Windows, true, true});
        TTitleStrip* strip = w.chrome->titleStrip();
        for (const int width : {400, 520}) {
            w.window.resize(width, 200);
            w.chrome->layout();
            // The close image keeps a 1-pixel gap to the window's right edge. Each image to its
            // left keeps a 1-pixel gap to its neighbour. Two widths are tried so the images are
            // seen to follow the right edge after layout().
            QCOMPARE(strip->closeImage()->x(), width - strip->closeImage()->width() - 1);
            QCOMPARE(strip->maximiseImage()->x(),
                     strip->closeImage()->x() - strip->maximiseImage()->width() - 1);
            // Restore shares the maximise image's place, as only one of the two is shown at a
            // time.
            QCOMPARE(strip->restoreImage()->x(), strip->maximiseImage()->x());
            QCOMPARE(strip->minimiseImage()->x(),
                     strip->maximiseImage()->x() - strip->minimiseImage()->width() - 1);
        }
    }

    void maximiseAndRestore()
    {
        const QRect area = workArea();
        // The window sits near the right of the work area, so its centre is right of the work
        // area's centre and maximising takes it to the right edge.
        const QRect bounds(area.right() - 350, area.y() + 100, 300, 200);
        SkinnedWindow w(bounds, {WindowMove::System, WindowSnap::Windows, true, true});
        w.window.show();
        TTitleStrip* strip = w.chrome->titleStrip();
        QTest::mouseClick(strip->maximiseImage(), Qt::LeftButton);
        QVERIFY(w.chrome->isMaximised());
        // Clicking maximise must give the same rectangle that MaximisedGeometry computes. Clicking
        // restore must give back the exact starting bounds.
        QCOMPARE(w.window.geometry(), MaximisedGeometry(bounds, area));
        QVERIFY(strip->restoreImage()->isVisible());
        QVERIFY(!strip->maximiseImage()->isVisible());
        QTest::mouseClick(strip->restoreImage(), Qt::LeftButton);
        QVERIFY(!w.chrome->isMaximised());
        QCOMPARE(w.window.geometry(), bounds);
        QVERIFY(strip->maximiseImage()->isVisible());

        // A double click on the strip toggles; one on the bottom border maximises.
        QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(100, 10));
        QVERIFY(w.chrome->isMaximised());
        QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(100, 10));
        QCOMPARE(w.window.geometry(), bounds);
        // The click lands on the window's bottom row, so it hits the border, not the title strip.
        QTest::mouseDClick(&w.window, Qt::LeftButton, {}, QPoint(100, bounds.height() - 1));
        QVERIFY(w.chrome->isMaximised());
    }

    void theCloseImageClosesTheWindow()
    {
        SkinnedWindow w(QRect(100, 100, 200, 100), {});
        w.window.show();
        QTest::mouseClick(w.chrome->titleStrip()->closeImage(), Qt::LeftButton);
        // The window is hidden after the click.
        QVERIFY(!w.window.isVisible());
    }
};

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(WindowMoverTest)
#include "window_mover_test.moc"
