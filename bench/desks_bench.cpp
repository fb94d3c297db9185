// Many desks on one server, and a server that goes away. N desks (each its own session, data
// module and connection, in its own thread) run mixed commands through the program's own
// command functions, as the windows do, on a server of this program's own; then again while
// the server is killed (SIGKILL) and started again 2 s later; then accepts over a database
// of 20 000 orders. Afterwards the rows are checked with SQL. Its last lines are the
// figures: desks_commands_failed=..., desks_deadlocks_shown=..., desks_double_moves=...,
// desks_money_mismatch=..., desks_accept_p95_ms=..., desks_accept_p95_ms_20000_orders=...,
// desks_p95_ms_<command>=..., fault_half_written=..., fault_told_wrong=...,
// fault_recovered_desks=...
//
//   bench_desks [--desks N] [--commands M] [--large-orders K] [--check]
//
// --commands is per desk and per phase; --large-orders 0 leaves out the last phase; with
// --check the program exits non-zero when an invariant does not hold (the test suite runs
// it so, small).

#include "app/desk_data.h"
#include "clients/client_catalogue.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "data/initial_database.h"
#include "data/transaction.h"
#include "locale/locales.h"
#include "mendora_version.h"
#include "orders/order_commands.h"
#include "orders/order_messages.h"
#include "settings/application_settings.h"
#include "stock/stock_commands.h"
#include "stock/stock_messages.h"
#include "stock/stock_operations.h"
#include "users/session.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <pwd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <signal.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace mendora;

namespace {

using Clock = std::chrono::steady_clock;

// Exits with 2, which is told apart from the 1 that --check returns for a broken invariant.
void fail(const QString& why)
{
    std::fprintf(stderr, "bench_desks: %s\n", qPrintable(why));
    std::exit(2);
}

// Searches PATH first, then /usr/sbin; when neither holds the program, the benchmark ends.
QString program(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin")});
    if (found.isEmpty())
        fail(name + QStringLiteral(" not found"));
    return found;
}

// A MariaDB server of this program's own, which it can kill and start again on the same
// data.
class OwnServer
{
public:
    // Creates a fresh data folder with mariadb-install-db, then starts the server on it.
    // --no-defaults keeps option files out, and socket authentication for root lets adminParams
    // connect as the current system user without a password.
    OwnServer()
    {
        if (!m_dir.isValid())
            fail(QStringLiteral("no temporary folder"));
        // A temporary folder of its own: a server starting elsewhere removes the temporary
        // files it finds in its folder.
        QDir().mkpath(m_dir.path() + QStringLiteral("/tmp"));
        QStringList args{QStringLiteral("--no-defaults"),
                         QStringLiteral("--datadir=") + m_dir.path() + QStringLiteral("/data"),
                         QStringLiteral("--tmpdir=") + m_dir.path() + QStringLiteral("/tmp"),
                         QStringLiteral("--auth-root-authentication-method=socket"),
                         QStringLiteral("--skip-test-db")};
        // mariadbd and its install tool refuse to run as root unless --user=root is given.
        if (geteuid() == 0)
            args.insert(1, QStringLiteral("--user=root"));
        QProcess install;
        install.start(program(QStringLiteral("mariadb-install-db")), args);
        // Waits at most two minutes; a timeout or a non-zero exit ends the benchmark with the
        // tool's error output.
        if (!install.waitForFinished(120000) || install.exitCode() != 0)
            fail(QStringLiteral("mariadb-install-db failed: ") +
                 QString::fromLocal8Bit(install.readAllStandardError()));
        start();
    }
    // SIGTERM lets the server shut down in order. m_pid is 0 after kill(), and then there is
    // nothing to stop.
    ~OwnServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            m_server.waitForFinished(30000);
        }
    }

    // Reuses the same data folder, so a start after kill() finds the data as the kill left it. The
    // server listens only on the socket, and --max-connections=200 leaves room for the desks plus
    // the admin connection. With --innodb-flush-log-at-trx-commit=2, InnoDB writes its log at each
    // commit but flushes it to disk about once a second.
    void start()
    {
        QStringList args{QStringLiteral("--no-defaults"),
                         QStringLiteral("--datadir=") + m_dir.path() + QStringLiteral("/data"),
                         QStringLiteral("--skip-networking"),
                         QStringLiteral("--socket=") + socket(),
                         QStringLiteral("--pid-file=") + m_dir.path() + QStringLiteral("/pid"),
                         QStringLiteral("--log-error=") + m_dir.path() + QStringLiteral("/err"),
                         QStringLiteral("--tmpdir=") + m_dir.path() + QStringLiteral("/tmp"),
                         QStringLiteral("--innodb-flush-log-at-trx-commit=2"),
                         QStringLiteral("--max-connections=200"),
                         QStringLiteral("--character-set-server=utf8mb4"),
                         QStringLiteral("--collation-server=utf8mb4_uca1400_as_ci")};
        if (geteuid() == 0)
            args.insert(1, QStringLiteral("--user=root"));
        m_server.start(program(QStringLiteral("mariadbd")), args);
        // This only confirms that the process launched, not that it accepts connections; the probe
        // loop below waits for that, retrying every 100 ms for up to two minutes.
        if (!m_server.waitForStarted())
            fail(QStringLiteral("mariadbd did not start"));
        m_pid = m_server.processId();
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            try {
                Connection probe;
                probe.open(adminParams());
                return;
            } catch (const DatabaseError&) {
                if (waited.elapsed() > 120000)
                    fail(QStringLiteral("the server did not answer"));
                QThread::msleep(100);
            }
        }
    }
    // SIGKILL gives the server no chance to finish anything in progress; m_pid is cleared once it
    // has exited.
    void kill()
    {
        ::kill(m_pid, SIGKILL);
        m_server.waitForFinished(30000);
        m_pid = 0;
    }
    QString socket() const { return m_dir.path() + QStringLiteral("/sock"); }
    // Connects as the system user of the effective uid, falling back to root when that lookup
    // fails, and with no database chosen.
    ConnectionParams adminParams() const
    {
        ConnectionParams params;
        params.socket = socket();
        params.database.clear();
        const passwd* entry = getpwuid(geteuid());
        params.user = entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("root");
        return params;
    }

private:
    // A short path: unix socket paths are limited in length.
    QTemporaryDir m_dir{QStringLiteral("/tmp/mendora-desks.XXXXXX")};
    QProcess m_server;
    // 0 while no server runs.
    qint64 m_pid = 0;
};

// Answers every question Yes (or OK) and keeps what the desk was told.
class YesToAll : public QuestionService
{
public:
    // Returns Yes whenever Yes is offered, otherwise Ok. Only questions with no Cancel button,
    // such as plain messages, are kept in `told`.
    MessageResult ask(const Question& question) override
    {
        if (question.buttons & MessageButton::Yes)
            return MessageResult::Yes;
        if (!(question.buttons & MessageButton::Cancel))
            told << question.text;
        return MessageResult::Ok;
    }
    // The check box of a question is always reported unticked.
    bool askBoxChecked() const override { return false; }
    // Cleared before each command, then scanned afterwards for rolled-back and deadlock texts.
    QStringList told;
};

// Each value indexes kindNames, weights, buttons, targets and Tally::times; Kinds is their length,
// 9.
enum Kind
{
    Accept,
    Start,
    Complete,
    Issue,
    Credit,
    Return,
    Fit,
    PartBack,
    Client,
    Kinds
};
const char* const kindNames[Kinds] = {"accept", "start", "complete",    "issue", "credit",
                                      "return", "fit",   "part_return", "client"};
// The weights sum to 100, so e.g. start is drawn about one time in five.
const int weights[Kinds] = {10, 20, 20, 12, 5, 5, 15, 8, 5};
// The button of each order move and the state it leads to.
const int buttons[Kinds] = {1, 2, 3, 5, 4, 6, 0, 0, 0};
// A zero button marks a kind that records no move; such kinds also have target 0.
const int targets[Kinds] = {1, 2, 4, 5, 7, 1, 0, 0, 0};

// Refused: the command returned false. Unknown: the commit's fate could not be learnt.
enum class Outcome
{
    Done,
    Refused,
    Failed,
    Unknown
};

// A move the desk was told was made.
struct Move
{
    qint64 order;
    // The state the desk read before the command; 0 for an accept.
    int from;
    int to;
    // When the command ended; check() orders an order's moves by this.
    Clock::time_point at;
};

// Shared by all desks of a phase; each desk writes it only while holding `mutex`. doneAfterRestart
// has one slot per desk, indexed by worker id minus 1.
struct Tally
{
    std::mutex mutex;
    std::vector<double> times[Kinds];
    int failed = 0;
    int deadlocksShown = 0;
    int unknown = 0;
    std::vector<Move> moves;
    std::vector<int> acceptedNumbers;
    int fitsDone = 0;
    int returnsDone = 0;
    std::vector<bool> doneAfterRestart;
    QStringList failures;
};

// `started` counts commands begun across all desks, so the main thread can watch it without the
// lock. The main thread sets restartedAt and then `restarted`; desks read restartedAt only after
// seeing `restarted` true.
struct Phase
{
    int commands = 0;
    std::vector<int> kinds; // empty: mixed
    std::atomic<int> started{0};
    Clock::time_point restartedAt = Clock::time_point::max();
    std::atomic<bool> restarted{false};
};

// A weighted draw: pick is in [0, 100) and each weight is subtracted until pick falls below one.
// E.g. 35: 35−10=25, 25−20=5, and 5<20 gives Complete. Since pick is always below the total, the
// loop always returns.
int pickKind(QRandomGenerator& random)
{
    int total = 0;
    for (const int w : weights)
        total += w;
    int pick = static_cast<int>(random.bounded(total));
    for (int k = 0; k < Kinds; ++k) {
        if (pick < weights[k])
            return k;
        pick -= weights[k];
    }
    return Start;
}

// Serialises building and closing the desks; the commands themselves run without it.
std::mutex constructing;

// One desk: logs in as worker `workerId` and runs the phase's commands.
void runDesk(int workerId, const ConnectionParams& params, Phase& phase, Tally& tally)
{
    std::unique_lock<std::mutex> made(constructing);
    Session session;
    DeskData desk(session);
    YesToAll questions;
    OrderCommandWindow window;
    OrderCommands commands(desk, questions, window);
    StockCommands stock(desk, questions);
    desk.dm.Connect(params);
    // Logs in with the same id, login and name that seed() writes for that worker.
    session.user().LoadFromRow({QString::number(workerId), QStringLiteral("desk%1").arg(workerId),
                                QStringLiteral("Стіл %1").arg(workerId), "0", "323584"});
    desk.dm.OpenAfterLogin();
    desk.stock.stockList()->open();
    made.unlock();

    // Seeded from the worker id, so each desk draws the same sequence of commands in every run.
    QRandomGenerator random(static_cast<quint32>(workerId * 7919));
    Dataset& orders = *desk.orders.list();
    for (int i = 0; i < phase.commands; ++i) {
        // Counted before the command runs; the main thread's kill waits on this count.
        phase.started.fetch_add(1);
        // An empty list gives the weighted mix; otherwise each listed kind is equally likely.
        const int kind = phase.kinds.empty()
                             ? pickKind(random)
                             : phase.kinds[random.bounded(static_cast<int>(phase.kinds.size()))];
        questions.told.clear();
        Outcome outcome = Outcome::Done;
        qint64 orderId = 0;
        int seen = 0;
        const auto began = Clock::now();
        try {
            // Called first, so an error from it lands in the same catch blocks as the command's
            // own.
            desk.dm.EnsureConnected();
            // Half the time the desk acts on what it read a while ago.
            if (random.bounded(2) == 0 && orders.isOpen())
                orders.refresh();
            // Every kind but accept acts on a random row; an accept leaves the row as it is.
            if (kind != Accept && orders.isOpen() && !orders.isEmpty())
                orders.moveTo(static_cast<int>(random.bounded(orders.recordCount())));
            // Read before the command runs. `seen` is the state the desk believes the order is in;
            // an empty or closed list gives 0, and then a client command does nothing.
            orderId = orders.isOpen() && !orders.isEmpty() ? orders.value("id").toLongLong() : 0;
            seen = orders.isOpen() && !orders.isEmpty() ? orders.value("statemain").toInt() : 0;
            bool ok = false;
            switch (kind) {
            // Fits one unit of a random stock line to the latest cycle of the current order.
            case Fit: {
                Dataset& cycles = *desk.orders.cycles();
                cycles.open();
                cycles.last();
                Dataset& lines = *desk.stock.stockList();
                lines.refresh();
                if (!lines.isEmpty())
                    lines.moveTo(static_cast<int>(random.bounded(lines.recordCount())));
                StockCommands::Fields fields{lines.text("name"), QString(), QStringLiteral("1")};
                ok = stock.run(StockCommands::Fit, fields);
                cycles.close();
                break;
            }
            case PartBack: {
                Dataset& cycles = *desk.orders.cycles();
                cycles.open();
                cycles.last();
                desk.orders.fittedParts()->open();
                if (!desk.orders.fittedParts()->isEmpty()) {
                    const int before = questions.told.size();
                    stock.returnCurrentPart();
                    // Success is judged by the last message being the Returned text; that message
                    // is then dropped, so it is not reported alongside failures.
                    ok = questions.told.size() > before &&
                         questions.told.last() ==
                             Locales().TranslateMessage(stock_messages::Returned);
                    if (ok)
                        questions.told.removeLast();
                }
                desk.orders.fittedParts()->close();
                cycles.close();
                break;
            }
            case Client:
                if (orderId) {
                    // Changes the client's name and saves it; an edit that is still open
                    // afterwards is posted.
                    orders.setValue("client", QStringLiteral("Клієнт %1").arg(orderId));
                    ok = SaveOrderClient(orders, 1, questions) == SaveClientResult::Saved;
                    if (orders.isEditing())
                        orders.post();
                }
                break;
            default:
                // An order move: presses the button of its kind.
                ok = commands.RunButton(buttons[kind]);
                break;
            }
            outcome = ok ? Outcome::Done : Outcome::Refused;
        } catch (const CommitOutcomeUnknown& error) {
            outcome = Outcome::Unknown;
            questions.told << error.message();
        } catch (const DatabaseError& error) {
            outcome = Outcome::Failed;
            questions.told << error.message();
        } catch (const std::exception& error) {
            outcome = Outcome::Failed;
            questions.told << QString::fromLocal8Bit(error.what());
        }
        const auto ended = Clock::now();
        // The part of the rolled-back message before its first colon. Any message starting with it
        // marks the command Failed, even one that returned true.
        const QString rolledBack =
            Locales().TranslateMessage(messages::CommandRolledBack).section(u':', 0, 0);
        for (const QString& text : std::as_const(questions.told)) {
            if (text.startsWith(rolledBack))
                outcome = Outcome::Failed;
        }
        std::lock_guard lock(tally.mutex);
        tally.times[kind].push_back(
            std::chrono::duration<double, std::milli>(ended - began).count());
        if (outcome == Outcome::Failed) {
            ++tally.failed;
            const QString all = questions.told.join(u' ');
            // Deadlocks and lock waits are recognised only by the server's wording in the
            // messages.
            if (all.contains(QStringLiteral("Deadlock")) ||
                all.contains(QStringLiteral("Lock wait")))
                ++tally.deadlocksShown;
            // Only the first 20 failures are kept, for printing.
            if (tally.failures.size() < 20)
                tally.failures << QStringLiteral("%1: %2").arg(QLatin1String(kindNames[kind]), all);
            // A user reads the message before the next command.
            QThread::msleep(200);
            continue;
        }
        // Unknown outcomes record no move; check() then skips its state comparisons.
        if (outcome == Outcome::Unknown) {
            ++tally.unknown;
            continue;
        }
        if (outcome != Outcome::Done)
            continue;
        // Only a command begun after the restart counts toward this desk's recovery.
        if (phase.restarted && began > phase.restartedAt)
            tally.doneAfterRestart[static_cast<size_t>(workerId - 1)] = true;
        // After an accept, the current row is the new order, so its number and id are read from
        // it.
        if (kind == Accept)
            tally.acceptedNumbers.push_back(orders.value("docnum").toInt());
        else if (kind == Fit)
            ++tally.fitsDone;
        else if (kind == PartBack)
            ++tally.returnsDone;
        if (buttons[kind])
            tally.moves.push_back({kind == Accept ? orders.value("id").toLongLong() : orderId,
                                   kind == Accept ? 0 : seen, targets[kind], ended});
    }
    // Closed under the same lock that guarded the desk's construction.
    std::unique_lock<std::mutex> closing(constructing);
    try {
        desk.dm.CloseAll();
    } catch (const DatabaseError&) {
    }
}

// The value at index min(n−1, n·95/100): 20 times give index 19, 200 give 190, and an empty list
// gives 0.
double p95(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

int scalar(Connection& c, const char* sql)
{
    return c.queryValue(QByteArray(sql)).toInt();
}

// What the rows say after a phase.
struct Findings
{
    int doubleMoves = 0;
    int moneyMismatch = 0;
    int halfWritten = 0;
    int toldWrong = 0;
};

// Each order's moves are sorted by end time, and a move whose `from` differs from the one before's
// `to` counts as a double move. E.g. two desks both moving an order from 2 to 4: the second one's
// from 2 is not 4.
Findings check(Connection& c, Tally& tally, int seededOrders)
{
    Findings f;
    // Told moves per order, in the order they ended: each starts where the one before ended.
    std::map<qint64, std::vector<Move>> byOrder;
    for (const Move& m : tally.moves)
        byOrder[m.order].push_back(m);
    for (auto& [order, moves] : byOrder) {
        std::sort(moves.begin(), moves.end(),
                  [](const Move& a, const Move& b) { return a.at < b.at; });
        for (size_t i = 1; i < moves.size(); ++i) {
            if (moves[i].from != moves[i - 1].to)
                ++f.doubleMoves;
        }
        const int state = c.queryValue(QStringLiteral("SELECT statemain FROM maindatabase WHERE "
                                                      "id = :id"),
                                       {{QStringLiteral("id"), order}})
                              .toInt();
        // Told done but not there, or told failed yet there.
        if (tally.unknown == 0 && state != moves.back().to) {
            ++f.toldWrong;
            std::fprintf(stderr, "order %lld is in state %d, its last move told done ended in %d\n",
                         static_cast<long long>(order), state, moves.back().to);
        }
    }
    // Orders and their numbers: each accept told done is there once, nothing more.
    const int acceptedWrong =
        std::abs(scalar(c, "SELECT COUNT(*) FROM maindatabase") - seededOrders -
                 static_cast<int>(tally.acceptedNumbers.size()));
    if (acceptedWrong)
        std::fprintf(stderr, "%d accepted orders told otherwise\n", acceptedWrong);
    f.toldWrong += acceptedWrong;
    // Duplicate document numbers and duplicate card numbers each count as half-written.
    f.halfWritten += scalar(c, "SELECT COUNT(*) FROM (SELECT docnum FROM maindatabase GROUP BY "
                               "docnum HAVING COUNT(*) > 1) d");
    f.halfWritten += scalar(c, "SELECT COUNT(*) FROM (SELECT cardnumber FROM clientsnames WHERE "
                               "cardnumber IS NOT NULL GROUP BY cardnumber HAVING COUNT(*) > 1) d");
    // Every order has its cycle, in the same state as the order.
    f.halfWritten += scalar(c, "SELECT COUNT(*) FROM maindatabase m LEFT JOIN mobilefaults f ON "
                               "f.id = (SELECT MAX(id) FROM mobilefaults WHERE idmobilerepair = "
                               "m.id) WHERE f.id IS NULL OR f.statemain <> m.statemain");
    // Stock against its journal, fitted parts against the fits and returns.
    f.halfWritten += scalar(c, "SELECT COUNT(*) FROM storespareparts s WHERE s.count <> (SELECT "
                               "IFNULL(SUM(j.count), 0) FROM stockmovements j WHERE "
                               "j.idstorespareparts = s.id)");
    // The fitted parts' counts and the movements of kinds 2 and 3 must cancel out; any non-zero
    // sum is added as its absolute value.
    f.halfWritten += std::abs(scalar(c, "SELECT IFNULL(SUM(count), 0) FROM mobilespareparts") +
                              scalar(c, "SELECT IFNULL(SUM(count), 0) FROM stockmovements WHERE "
                                        "kind IN (2, 3)"));
    if (tally.unknown == 0) {
        const int partsWrong = std::abs(scalar(c, "SELECT COUNT(*) FROM mobilespareparts") -
                                        (tally.fitsDone - tally.returnsDone));
        if (partsWrong)
            std::fprintf(stderr, "%d fitted parts told otherwise (%d rows, %d fits, %d returns)\n",
                         partsWrong, scalar(c, "SELECT COUNT(*) FROM mobilespareparts"),
                         static_cast<int>(tally.fitsDone), static_cast<int>(tally.returnsDone));
        f.toldWrong += partsWrong;
    }
    // Money: the parts of a cycle make its parts cost, the repair cost of a completed
    // latest cycle is the order's amount to pay, and an issued one is paid in full.
    f.moneyMismatch += scalar(c, "SELECT COUNT(*) FROM mobilefaults f WHERE f.costspareparts <> "
                                 "(SELECT IFNULL(SUM(costtotal), 0) FROM mobilespareparts p WHERE "
                                 "p.idmobilefaults = f.id) OR f.costrepair <> f.costworks + "
                                 "f.costspareparts AND f.statemain IN (4, 5, 7)");
    f.moneyMismatch += scalar(c, "SELECT COUNT(*) FROM maindatabase m JOIN mobilefaults f ON f.id "
                                 "= (SELECT MAX(id) FROM mobilefaults WHERE idmobilerepair = m.id) "
                                 "WHERE m.statemain IN (4, 5, 7) AND m.cost3 <> f.costrepair");
    f.moneyMismatch += scalar(c, "SELECT COUNT(*) FROM mobilefaults WHERE statemain = 5 AND "
                                 "costpayed <> costrepair");
    return f;
}

// Runs `desks` desks through a phase; `during` runs on this thread meanwhile.
void runPhase(int desks, const ConnectionParams& params, Phase& phase, Tally& tally,
              const std::function<void()>& during = {})
{
    // One slot per desk, cleared for each phase.
    tally.doneAfterRestart.assign(static_cast<size_t>(desks), false);
    std::vector<std::thread> threads;
    // Desks are numbered from 1, matching the worker ids seed() writes.
    for (int d = 1; d <= desks; ++d)
        threads.emplace_back([&, d] { runDesk(d, params, phase, tally); });
    // `during` runs on the calling thread while the desks work; the threads are joined only after
    // it returns.
    if (during)
        during();
    for (std::thread& t : threads)
        t.join();
}

// Writes one worker per desk; `orders` orders in state 1, each with one cycle of the same id; and
// five stock lines of 1000 units each.
void seed(Connection& c, int desks, int orders)
{
    QByteArray workers;
    for (int d = 1; d <= desks; ++d)
        workers += (d > 1 ? ", " : "") +
                   QStringLiteral("(%1, 'Стіл %1', 'desk%1', 1, 323584)").arg(d).toUtf8();
    c.execute("INSERT INTO workers (id, name, login, active, userrole) VALUES " + workers);
    if (orders > 0) {
        const QByteArray n = QByteArray::number(orders);
        c.execute("INSERT INTO maindatabase (id, docnum, statemain, stateextended, pstate, "
                  "daterec, client, devicetype, devicename, idfaults, cost3) SELECT seq, seq, 1, "
                  "0, 1, CURDATE(), CONCAT('Клієнт ', seq), 'Телефон', 'Nokia 3310', seq, 0 FROM "
                  "seq_1_to_" +
                  n);
        c.execute("INSERT INTO mobilefaults (id, idmobilerepair, datereceive, statemain, "
                  "stateextended, costaproxim, costconfirm, costworks, costspareparts, "
                  "costrepair, costpayed, costservice) SELECT seq, seq, NOW(), 1, 0, 0, 0, 0, 0, "
                  "0, 0, 10 FROM seq_1_to_" +
                  n);
    }
    for (int line = 1; line <= 5; ++line)
        ReceiveStock(c, QStringLiteral("Деталь %1").arg(line), Money::fromHryvnias(50 * line), 1000,
                     1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int desks = 20;
    int commands = 200;
    int largeOrders = 20000;
    bool checkOnly = false;
    const QStringList args = app.arguments();
    // A flag whose value is missing falls through to the unknown-argument failure.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--desks" && i + 1 < args.size())
            desks = args[++i].toInt();
        else if (args[i] == u"--commands" && i + 1 < args.size())
            commands = args[++i].toInt();
        else if (args[i] == u"--large-orders" && i + 1 < args.size())
            largeOrders = args[++i].toInt();
        else if (args[i] == u"--check")
            checkOnly = true;
        else
            fail(QStringLiteral("unknown argument ") + args[i]);
    }
    // Both are set before any desk exists, so every desk sees them.
    ApplicationSettings().CheckUncompletedDocuments = false;
    ReconnectWaitAfterCutCommit = 10000;

    OwnServer server;
    Connection admin;
    admin.open(server.adminParams());
    const QString database = QStringLiteral("desks");
    InitialDatabase::create(admin, database, QStringLiteral(MENDORA_VERSION_TEXT));
    ConnectionParams params = server.adminParams();
    params.database = database;
    Connection c;
    c.open(params);
    // E.g. 20 desks give 100 seeded orders.
    const int seeded = desks * 5;
    seed(c, desks, seeded);

    // 1. Mixed commands.
    Tally mixed;
    Phase first;
    first.commands = commands;
    runPhase(desks, params, first, mixed);
    const Findings one = check(c, mixed, seeded);
    std::printf("phase 1: %d commands, %d told done\n", desks * commands,
                static_cast<int>(mixed.moves.size()));

    // 2. The same with the server killed a third of the way in and started 2 s later.
    Tally faulty;
    // Starts from phase 1's figures, because check() counts every row since seeding.
    faulty.acceptedNumbers = mixed.acceptedNumbers;
    faulty.moves = mixed.moves;
    faulty.fitsDone = mixed.fitsDone;
    faulty.returnsDone = mixed.returnsDone;
    Phase second;
    second.commands = commands;
    // Closed before the kill and opened again once the phase is over.
    c.close();
    runPhase(desks, params, second, faulty, [&] {
        // E.g. 20 desks × 200 commands: the server is killed once 1333 commands have begun.
        while (second.started < desks * commands / 3)
            QThread::msleep(5);
        server.kill();
        QThread::msleep(2000);
        server.start();
        // restartedAt is set before `restarted`, so a desk that sees the flag reads the final
        // time.
        second.restartedAt = Clock::now();
        second.restarted = true;
    });
    c.open(params);
    const Findings two = check(c, faulty, seeded);
    const int recovered = static_cast<int>(
        std::count(faulty.doneAfterRestart.begin(), faulty.doneAfterRestart.end(), true));

    // 3. Accepts over a large database.
    double largeAccept = 0;
    if (largeOrders > 0) {
        // New ids and numbers continue from the highest id, so they cannot collide; every such
        // order is in state 5.
        const int before = scalar(c, "SELECT MAX(id) FROM maindatabase");
        const QByteArray n = QByteArray::number(largeOrders);
        const QByteArray base = QByteArray::number(before);
        c.execute("INSERT INTO maindatabase (id, docnum, statemain, stateextended, pstate, "
                  "daterec, client, devicetype, devicename, idfaults, cost3) SELECT " +
                  base + " + seq, " + base +
                  " + seq, 5, 0, 1, CURDATE(), CONCAT('Клієнт ', seq), "
                  "'Телефон', 'Nokia 3310', " +
                  base + " + seq, 0 FROM seq_1_to_" + n);
        c.execute("INSERT INTO mobilefaults (id, idmobilerepair, datereceive, statemain, "
                  "stateextended, costworks, costspareparts, costrepair, costpayed) SELECT " +
                  base + " + seq, " + base + " + seq, NOW(), 5, 0, 0, 0, 0, 0 FROM seq_1_to_" + n);
        Tally large;
        Phase third;
        // E.g. 200 commands give 20 accepts per desk; never fewer than 5.
        third.commands = std::max(5, commands / 10);
        third.kinds = {Accept};
        runPhase(desks, params, third, large);
        largeAccept = p95(large.times[Accept]);
    }

    for (const QString& failure : std::as_const(mixed.failures))
        std::fprintf(stderr, "phase 1 failure: %s\n", qPrintable(failure));
    // Phase 2's failures are printed only when its check found something told wrong.
    if (two.toldWrong) {
        for (const QString& failure : std::as_const(faulty.failures))
            std::fprintf(stderr, "phase 2 failure: %s\n", qPrintable(failure));
    }
    std::printf("desks_commands_failed=%d\n", mixed.failed);
    std::printf("desks_deadlocks_shown=%d\n", mixed.deadlocksShown + faulty.deadlocksShown);
    std::printf("desks_double_moves=%d\n", one.doubleMoves + two.doubleMoves);
    // The larger of the two, not their sum: phase 2's check also counts the rows of phase 1.
    std::printf("desks_money_mismatch=%d\n", std::max(one.moneyMismatch, two.moneyMismatch));
    std::printf("desks_accept_p95_ms=%.1f\n", p95(mixed.times[Accept]));
    if (largeOrders > 0)
        std::printf("desks_accept_p95_ms_%d_orders=%.1f\n", largeOrders, largeAccept);
    for (int k = 0; k < Kinds; ++k)
        std::printf("desks_p95_ms_%s=%.1f\n", kindNames[k], p95(mixed.times[k]));
    std::printf("fault_commands_failed=%d\n", faulty.failed);
    std::printf("fault_unknown_outcomes=%d\n", faulty.unknown);
    std::printf("fault_half_written=%d\n", one.halfWritten + two.halfWritten);
    std::printf("fault_told_wrong=%d\n", one.toldWrong + two.toldWrong);
    std::printf("fault_recovered_desks=%d\n", recovered);
    std::fflush(stdout);

    if (checkOnly) {
        // Requires that phase 1 had no failures and that every desk completed a command after the
        // restart; failures in phase 2 are allowed.
        const bool sound = mixed.failed == 0 && mixed.deadlocksShown + faulty.deadlocksShown == 0 &&
                           one.doubleMoves + two.doubleMoves == 0 && one.moneyMismatch == 0 &&
                           two.moneyMismatch == 0 && one.halfWritten + two.halfWritten == 0 &&
                           one.toldWrong + two.toldWrong == 0 && recovered == desks;
        return sound ? 0 : 1;
    }
    return 0;
}
