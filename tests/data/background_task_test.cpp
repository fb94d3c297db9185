/*
 * Checks BackgroundTask: the work runs on another thread over a connection opened from the params
 * function. A second start while a run is going returns false. The finished signal carries an
 * empty error on success and the server's message on failure.
 */
#include "data/background_task.h"
#include "data/connection.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>

using namespace mendora;

// The work runs on a thread and a connection of its own; a start while it runs is ignored;
// its end, or its error, reaches the starting thread.
TEST(BackgroundTask, OneRunAtATimeOnItsOwnConnection)
{
    test::ScratchDatabase db(false);
    const quint64 ownSession = db.connection().queryValue("SELECT CONNECTION_ID()").toULongLong();
    BackgroundTask task([&db] { return db.params(); });
    QList<QString> errors;
    QObject::connect(&task, &BackgroundTask::finished,
                     [&](qint64, const QString& error) { errors << error; });
    // Pumps events in 10 ms slices so that finished reaches the lambda on this thread before the
    // checks run.
    const auto waitForEnd = [&] {
        while (task.isRunning())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };

    quint64 workSession = 0;
    QThread* workThread = nullptr;
    int done = 0;
    ASSERT_TRUE(task.start(
        [&](Connection& connection) {
            workThread = QThread::currentThread();
            // The sleep keeps the task running while the second start below is tried.
            connection.queryValue("SELECT SLEEP(0.3)");
            workSession = connection.queryValue("SELECT CONNECTION_ID()").toULongLong();
        },
        [&] { ++done; }));
    // Refused while running, and its done callback never runs, so done stays 1 rather than 11.
    EXPECT_FALSE(task.start([](Connection&) {}, [&] { done += 10; }));
    waitForEnd();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(errors, QList<QString>{QString()});
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_NE(workSession, 0u);
    EXPECT_NE(workSession, ownSession);

    // When the statement fails, the done callback is skipped, so done stays 1.
    ASSERT_TRUE(task.start([](Connection& connection) { connection.execute("SELECT nosuch"); },
                           [&] { ++done; }));
    waitForEnd();
    EXPECT_EQ(done, 1);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.at(1).contains(QStringLiteral("nosuch"))) << errors.at(1).toStdString();
}
