// The clients window's search at 50 000 clients: the catalogue read once into memory, then
// one search per keystroke as a name and a phone number are typed. Its last line is
// client_search_ms=..., the slowest keystroke (median over the rounds), search and the
// list's lines together. client_search_first_ms is the slowest first keystroke in a window
// opened again (it waits at most for one step of the window's reading between events),
// client_search_cold_ms the same in the first window since the program started, typed before
// the reading began, and client_read_step_ms the longest of those steps.
#include "clients/client_directory.h"
#include "data/connection.h"
#include "support/test_server.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

using namespace mendora;

namespace {

constexpr int clientCount = 50000;
constexpr int batch = 500;
constexpr int rounds = 7;

const QStringList surnames{
    QStringLiteral("Коваленко"), QStringLiteral("Бондаренко"), QStringLiteral("Ткаченко"),
    QStringLiteral("Шевченко"),  QStringLiteral("Кравченко"),  QStringLiteral("Олійник"),
    QStringLiteral("Мельник"),   QStringLiteral("Шевчук"),     QStringLiteral("Поліщук"),
    QStringLiteral("Бойко"),     QStringLiteral("Ткачук"),     QStringLiteral("Марченко"),
    QStringLiteral("Руденко"),   QStringLiteral("Савченко"),   QStringLiteral("Петренко"),
    QStringLiteral("Лисенко"),   QStringLiteral("Мороз"),      QStringLiteral("Гончаренко")};
const QStringList givenNames{QStringLiteral("Андрій"), QStringLiteral("Олена"),
                             QStringLiteral("Ірина"),  QStringLiteral("Сергій"),
                             QStringLiteral("Тарас"),  QStringLiteral("Марія"),
                             QStringLiteral("Юрій")};
const QStringList operators{QStringLiteral("067"), QStringLiteral("050"), QStringLiteral("097"),
                            QStringLiteral("063"), QStringLiteral("093")};

void seed(Connection& connection)
{
    for (int first = 0; first < clientCount; first += batch) {
        QString sql = QStringLiteral(
            "INSERT INTO clientsnames (parentid, name, fullname, contacts, cardnumber) VALUES ");
        SqlParams params;
        for (int i = first; i < first + batch; ++i) {
            const QString n = QString::number(i);
            if (i > first)
                sql += u',';
            sql += QStringLiteral("(:g%1, :n%1, :f%1, :c%1, :k%1)").arg(n);
            const QString surname = surnames.at(i % surnames.size());
            const QString given = givenNames.at((i / 7) % givenNames.size());
            params.append({u'g' + n, i % 6 + 1});
            params.append({u'n' + n, surname + u' ' + given.left(1) + u'.' + u' ' + n});
            params.append({u'f' + n, surname + u' ' + given});
            params.append({u'c' + n, QStringLiteral("(%1) %2-%3-%4")
                                         .arg(operators.at(i % operators.size()))
                                         .arg(100 + (i * 37) % 900)
                                         .arg(10 + (i * 13) % 90)
                                         .arg(10 + (i * 7) % 90)});
            params.append({u'k' + n, i + 1});
        }
        connection.execute(sql, params);
    }
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// One keystroke: the search and the list's lines.
QStringList foundLines(const ClientDirectory& directory, const QString& typed)
{
    const QList<int> found = directory.find(typed);
    QStringList lines;
    lines.reserve(found.size());
    for (const int index : found) {
        const ClientEntry& entry = directory.entry(index);
        lines << entry.name + QStringLiteral(" — ") + entry.contacts;
    }
    return lines;
}

// Types each text letter by letter and returns the slowest keystroke in milliseconds.
double slowestKeystroke(const ClientDirectory& directory, const QStringList& typed)
{
    double slowest = 0;
    QElapsedTimer timer;
    for (const QString& text : typed) {
        for (int length = 1; length <= text.size(); ++length) {
            timer.start();
            const QStringList lines = foundLines(directory, text.left(length));
            slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
        }
    }
    return slowest;
}

// The first letter of each text typed into a window just opened. `warm`: opened again, with
// the clients of the last opening in memory while the window reads them anew, so the
// keystroke waits at most for one of the reading's steps. Otherwise the first opening since
// the program started, typed before any step ran: the rest is read at once. The slowest in
// milliseconds.
double slowestFirstKeystroke(Connection& connection, const QStringList& typed, bool warm)
{
    double slowest = 0;
    QElapsedTimer timer;
    ClientDirectory directory;
    if (warm)
        directory.load(connection);
    for (const QString& text : typed) {
        if (!warm)
            directory.clear();
        directory.beginLoad();
        timer.start();
        if (warm)
            directory.loadStep(connection);
        else
            while (!directory.loadStep(connection, 20000)) {
            }
        const QStringList lines = foundLines(directory, text.left(1));
        slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
    }
    return slowest;
}

// Reads the clients in the window's steps; the longest step in milliseconds.
double slowestReadStep(Connection& connection)
{
    ClientDirectory directory;
    directory.beginLoad();
    double slowest = 0;
    QElapsedTimer timer;
    for (bool done = false; !done;) {
        timer.start();
        done = directory.loadStep(connection);
        slowest = std::max(slowest, timer.nsecsElapsed() / 1e6);
    }
    return slowest;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    test::ScratchDatabase db(false);
    seed(db.connection());
    QList<double> loads, searches, firsts, colds, steps;
    QElapsedTimer timer;
    // A name, a name that is not there, a phone as typed, and a fragment in every name.
    const QStringList typed{QStringLiteral("Коваленко Ір"), QStringLiteral("Яковишин"),
                            QStringLiteral("067 555-1"), QStringLiteral("енко"),
                            QStringLiteral("49999")};
    for (int round = 0; round < rounds; ++round) {
        ClientDirectory directory;
        timer.start();
        directory.load(db.connection());
        loads << timer.nsecsElapsed() / 1e6;
        if (directory.size() != clientCount) {
            std::fprintf(stderr, "read %d clients instead of %d\n", directory.size(), clientCount);
            return 1;
        }
        searches << slowestKeystroke(directory, typed);
        firsts << slowestFirstKeystroke(db.connection(), typed, true);
        colds << slowestFirstKeystroke(db.connection(), typed, false);
        steps << slowestReadStep(db.connection());
    }
    std::printf("client_directory_load_ms=%.1f\n", median(loads));
    std::printf("client_read_step_ms=%.1f\n", median(steps));
    std::printf("client_search_cold_ms=%.1f\n", median(colds));
    std::printf("client_search_first_ms=%.1f\n", median(firsts));
    std::printf("client_search_ms=%.2f\n", median(searches));
    return 0;
}
