/*
 * Tests TIdleLogout, which derives an idle interval from an enabled flag and a menu index and,
 * once armed, emits timedOut a single time after that interval. Also tests TActivityFilter, an
 * application-wide event filter that restarts the count. Arming needs a nonzero interval. The
 * timer is driven by the event loop, so the timing tests pump events while they wait.
 */
#include "users/activity_filter.h"
#include "users/idle_logout.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>

using namespace mendora;

TEST(IdleLogout, IntervalFollowsTheTickBoxAndTheChosenEntry)
{
    // Disabled gives 0 whatever the index. Indexes 0 to 3 give 5, 15, 30 and 45 minutes, and any
    // other index, such as 4 or -1, falls back to 5 minutes.
    const struct
    {
        bool enabled;
        int index;
        int interval;
    } cases[] = {
        {false, 1, 0},         {true, 0, 5 * 60000}, {true, 1, 15 * 60000}, {true, 2, 30 * 60000},
        {true, 3, 45 * 60000}, {true, 4, 5 * 60000}, {true, -1, 5 * 60000},
    };
    for (const auto& c : cases) {
        TIdleLogout idle;
        idle.chooseIndex(c.index);
        idle.setEnabled(c.enabled);
        EXPECT_EQ(idle.idleInterval(), c.interval) << c.enabled << ' ' << c.index;
        // The same whichever comes first.
        TIdleLogout reversed;
        reversed.setEnabled(c.enabled);
        reversed.chooseIndex(c.index);
        EXPECT_EQ(reversed.idleInterval(), c.interval);
    }
    EXPECT_EQ(TIdleLogout::EntryCaption(1), QStringLiteral("15 хв."));
}

TEST(IdleLogout, ArmedOnlyWithAnInterval)
{
    TIdleLogout idle;
    // Not enabled means an interval of 0, so arm leaves nothing running.
    idle.arm();
    EXPECT_FALSE(idle.isArmed());
    idle.setEnabled(true);
    // Activity while nobody is logged in starts nothing.
    idle.activity();
    EXPECT_FALSE(idle.isArmed());
    idle.arm();
    EXPECT_TRUE(idle.isArmed());
    idle.disarm();
    EXPECT_FALSE(idle.isArmed());
}

TEST(IdleLogout, LogsOutAfterTheIntervalWithoutActivity)
{
    TIdleLogout idle;
    int timedOut = 0;
    QObject::connect(&idle, &TIdleLogout::timedOut, [&] { ++timedOut; });
    idle.setIdleInterval(20);
    idle.arm();
    // Bounds the wait so that a timer which never fires fails the test rather than hanging it.
    QDeadlineTimer deadline(60000);
    while (timedOut == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(timedOut, 1);
    // Once only: the next logout needs the next login.
    EXPECT_FALSE(idle.isArmed());
}

TEST(IdleLogout, KeysAndMouseMovementsAnywhereRestartTheCount)
{
    TIdleLogout idle;
    idle.setIdleInterval(60000);
    TActivityFilter filter(idle);
    // Installed on the application object, the filter sees events sent to any object, which is why
    // the target below is a bare QObject.
    QCoreApplication::instance()->installEventFilter(&filter);
    QObject somewhere;

    const struct
    {
        QEvent::Type type;
        bool restarts;
    } cases[] = {
        {QEvent::KeyPress, true},          {QEvent::KeyRelease, true}, {QEvent::MouseMove, true},
        {QEvent::MouseButtonPress, false}, {QEvent::User, false},
    };
    for (const auto& c : cases) {
        idle.arm();
        // Lets 30 ms run off, so a restart shows up as a larger remaining time than the one read
        // before the event.
        QThread::msleep(30);
        const int before = idle.remainingTime();
        QEvent event(c.type);
        QCoreApplication::sendEvent(&somewhere, &event);
        EXPECT_EQ(idle.remainingTime() > before, c.restarts) << c.type;
        EXPECT_TRUE(idle.isArmed());
    }
    // Removed before the filter goes out of scope, so the application keeps no pointer to it.
    QCoreApplication::instance()->removeEventFilter(&filter);
}
