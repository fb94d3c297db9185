// From the start of the program's process to its first window on screen (offscreen
// platform): on a user's very first start, which makes the private database server, and on
// later starts, which only start it. Its last lines are first_run_to_window_ms=... and
// launch_to_window_ms=...
#include "bench_timing.h"

#include <cstdlib>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>

namespace {

// A user of his own: settings, data (the private server) and log in `home`.
QProcessEnvironment userEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("MENDORA_FIRST_WINDOW_MARK"), QStringLiteral("1"));
    return environment;
}

// Starts the program, waits for its first window, then ends it as a user closing it would
// (the private server stops with it). Returns the milliseconds to the window.
double startToWindow(const QString& home)
{
    QProcess program;
    program.setProcessEnvironment(userEnvironment(home));
    program.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(MENDORA_PROGRAM), {});
    QByteArray output;
    double shown = -1;
    while (shown < 0 && timer.elapsed() < 120000 && program.state() != QProcess::NotRunning) {
        program.waitForReadyRead(1000);
        output += program.readAllStandardOutput();
        if (output.contains("first window shown"))
            shown = double(timer.nsecsElapsed()) / 1e6;
    }
    // A first start goes on making the instance before it ends: give it the time.
    program.terminate();
    if (!program.waitForFinished(600000)) {
        program.kill();
        program.waitForFinished();
    }
    if (shown < 0) {
        QTextStream(stderr) << "no window after " << timer.elapsed()
                            << " ms: " << program.readAllStandardError() << Qt::endl;
        std::exit(1);
    }
    QTextStream(stderr) << "window after " << shown << " ms" << Qt::endl;
    return shown;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    std::vector<double> firstRuns;
    std::vector<double> laterRuns;
    for (int user = 0; user < 3; ++user) {
        QTemporaryDir home;
        firstRuns.push_back(startToWindow(home.path()));
        // The instance exists now: the later starts only start its server.
        for (int run = 0; run < 3; ++run)
            laterRuns.push_back(startToWindow(home.path()));
    }
    QTextStream out(stdout);
    for (const double ms : firstRuns)
        out << "first run: " << ms << " ms" << Qt::endl;
    for (const double ms : laterRuns)
        out << "later run: " << ms << " ms" << Qt::endl;
    out << "first_run_to_window_ms=" << QString::number(mendora::bench::median(firstRuns), 'f', 1)
        << Qt::endl;
    out << "launch_to_window_ms=" << QString::number(mendora::bench::median(laterRuns), 'f', 1)
        << Qt::endl;
    return 0;
}
