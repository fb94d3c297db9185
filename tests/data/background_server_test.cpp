/*
 * Starts BackgroundServer, which prepares an embedded database server off the caller's thread, and
 * checks what it reports. run wires the step, ready and failed signals into an Outcome, noting for
 * each report whether it arrived on the calling thread. It then pumps events until ready, failure
 * or two minutes pass. One test follows a first start through creating, starting and loading, then
 * makes a second start on the same folder; the other blocks the instance folder with a file.
 */
#include "data/background_server.h"
#include "data/connection.h"
#include "data/embedded_server.h"

#include <gtest/gtest.h>
#include <optional>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

using namespace mendora;

namespace {

// What one background start reported, on the thread that made it.
struct Outcome
{
    QStringList steps;
    std::optional<ConnectionParams> params;
    QString failure;
    // Starts true and stays true only while every report arrives on the thread that called run.
    bool everyReportOnTheCallersThread = true;
    bool ownsInstance = false;
};

Outcome run(BackgroundServer& server)
{
    Outcome outcome;
    QThread* caller = QThread::currentThread();
    const auto note = [&outcome, caller] {
        outcome.everyReportOnTheCallersThread &= QThread::currentThread() == caller;
    };
    QObject::connect(&server, &BackgroundServer::step, [&](const QString& step) {
        note();
        outcome.steps << step;
    });
    QObject::connect(&server, &BackgroundServer::ready, [&](const ConnectionParams& params) {
        note();
        outcome.params = params;
        outcome.ownsInstance = server.ownsInstance();
    });
    QObject::connect(&server, &BackgroundServer::failed, [&](const QString& reason) {
        note();
        outcome.failure = reason;
    });
    server.start();
    QElapsedTimer waited;
    waited.start();
    // Waits in 100 ms slices for up to 120000 ms, so a server that never reports leaves the
    // outcome with neither params nor failure.
    while (!outcome.params && outcome.failure.isEmpty() && waited.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return outcome;
}

} // namespace

TEST(BackgroundServer, ReportsItsStepsAndHandsOverAServerThatAnswers)
{
    QTemporaryDir home;
    // The account's key goes with the instance, not into the real user's data.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // The previous value is kept so the guard can put it back, or unset the variable when it was
    // unset or empty.
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    const auto restore = qScopeGuard([&dataHome] {
        if (dataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
    });
    const QString base = home.filePath(QStringLiteral("server"));
    {
        BackgroundServer server(base, QStringLiteral("2.1.0.0"));
        const Outcome first = run(server);
        ASSERT_TRUE(first.params) << first.failure.toStdString();
        // A fresh folder goes through all three steps, and the version passed in is what the
        // database then records as majorversion.
        EXPECT_EQ(first.steps, (QStringList{server_steps::CreatingDatabase.toString(),
                                            server_steps::StartingServer.toString(),
                                            server_steps::LoadingInitialData.toString()}));
        EXPECT_TRUE(first.everyReportOnTheCallersThread);
        EXPECT_TRUE(first.ownsInstance);
        EXPECT_TRUE(server.isReady());
        Connection connection;
        connection.open(*first.params);
        EXPECT_EQ(connection.queryValue("SELECT majorversion FROM administration"), "2.1.0.0");
    }
    // Ended with its object: stopped on its own thread, so the next start starts it anew.
    BackgroundServer again(base, QStringLiteral("2.1.0.0"));
    const Outcome second = run(again);
    ASSERT_TRUE(second.params) << second.failure.toStdString();
    // The folder already holds the database, so only the server start is reported.
    EXPECT_EQ(second.steps, QStringList{server_steps::StartingServer.toString()});
}

TEST(BackgroundServer, AFolderItCannotMakeIsAFailureWithItsReason)
{
    QTemporaryDir home;
    QFile blocker(home.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A file stands where the instance's folder should be.
    BackgroundServer server(home.filePath(QStringLiteral("taken/server")),
                            QStringLiteral("2.1.0.0"));
    const Outcome outcome = run(server);
    EXPECT_FALSE(outcome.params);
    // The reason names the path that could not be made.
    EXPECT_TRUE(outcome.failure.contains(QStringLiteral("taken/server")))
        << outcome.failure.toStdString();
    EXPECT_FALSE(server.isReady());
}
