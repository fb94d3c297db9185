#include "ui/skin_image.h"
#include "ui/window_chrome.h"
#include "ui/window_maximise.h"
#include "ui/window_mover.h"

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

    SkinnedWindow(QRect geometry, TWindowChrome::Options options)
    {
        chrome = new TWindowChrome(&window, options);
        window.setGeometry(geometry);
        RegisterProgramWindow(&window);
    }
};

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
        QCOMPARE(w.window.pos(), area.topLeft() + QPoint(100, 100));
    }

    void aWindowStopsAtTheWorkAreaAndSticksToIt()
    {
        const QRect area = workArea();
        SkinnedWindow w(QRect(area.x() + 100, area.y() + 100, 200, 100),
                        {WindowMove::Manual, WindowSnap::WorkArea});
        w.window.show();
        drag(w.chrome->titleStrip(), QPoint(50, 10), QPoint(-92, 0));
        QCOMPARE(w.window.x(), area.x());
        drag(w.chrome->titleStrip(), QPoint(50, 10), QPoint(9, 0));
        QCOMPARE(w.window.x(), area.x() + 9);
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
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        drag(w.chrome->titleStrip(), QPoint(50, 10), QPoint(20, 20));
        QCOMPARE(w.window.pos(), area.topLeft() + QPoint(120, 120));
    }

    void theCaptionImagesStandAtTheRightEnd()
    {
        SkinnedWindow w(QRect(100, 100, 400, 200),
                        {WindowMove::System, WindowSnap::Windows, true, true});
        TTitleStrip* strip = w.chrome->titleStrip();
        for (const int width : {400, 520}) {
            w.window.resize(width, 200);
            w.chrome->layout();
            QCOMPARE(strip->closeImage()->x(), width - strip->closeImage()->width() - 1);
            QCOMPARE(strip->maximiseImage()->x(),
                     strip->closeImage()->x() - strip->maximiseImage()->width() - 1);
            QCOMPARE(strip->restoreImage()->x(), strip->maximiseImage()->x());
            QCOMPARE(strip->minimiseImage()->x(),
                     strip->maximiseImage()->x() - strip->minimiseImage()->width() - 1);
        }
    }

    void maximiseAndRestore()
    {
        const QRect area = workArea();
        const QRect bounds(area.right() - 350, area.y() + 100, 300, 200);
        SkinnedWindow w(bounds, {WindowMove::System, WindowSnap::Windows, true, true});
        w.window.show();
        TTitleStrip* strip = w.chrome->titleStrip();
        QTest::mouseClick(strip->maximiseImage(), Qt::LeftButton);
        QVERIFY(w.chrome->isMaximised());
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
        QTest::mouseDClick(&w.window, Qt::LeftButton, {}, QPoint(100, bounds.height() - 1));
        QVERIFY(w.chrome->isMaximised());
    }

    void theCloseImageClosesTheWindow()
    {
        SkinnedWindow w(QRect(100, 100, 200, 100), {});
        w.window.show();
        QTest::mouseClick(w.chrome->titleStrip()->closeImage(), Qt::LeftButton);
        QVERIFY(!w.window.isVisible());
    }
};

QTEST_MAIN(WindowMoverTest)
#include "window_mover_test.moc"
