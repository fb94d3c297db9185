// The data layer against 200 000 orders: opening the orders, locating, filtering,
// refreshing, memory; and the client library alone fetching the same result.
#include "bench_timing.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/initial_database.h"
#include "seed_orders.h"
#include "support/test_server.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <mysql.h>
#include <QCoreApplication>
#include <vector>

using namespace mendora;

using mendora::bench::median;
using mendora::bench::millisecondsOf;

namespace {

// The seeded database: every Session here connects to it, and main drops it at the end.
const QString databaseName = QStringLiteral("bench_data_layer");
// The same text is sent by the raw fetch and set on every dataset, so both read exactly the same
// result.
const QByteArray ordersSql = "select *\nfrom maindatabase";
constexpr int orderCount = 200000;
// The rows the first-screen benchmark reads, all fields of each.
constexpr int screenRows = 40;

ConnectionParams databaseParams()
{
    ConnectionParams params = test::serverParams();
    params.database = databaseName;
    return params;
}

// Uses an admin connection without a database, which closes when the function returns.
void seed()
{
    Connection admin;
    admin.open(test::serverParams());
    SeedOrdersDatabase(admin, databaseName, orderCount);
}

// Scans Linux's /proc/self/status for the VmRSS line. It returns -1 when the file cannot be opened
// or no line matches, since sscanf returns 1 only once it has parsed the number.
long residentKilobytes()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kilobytes = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kilobytes) == 1)
            break;
    }
    std::fclose(status);
    return kilobytes;
}

// glibc's count of bytes currently handed out by malloc. A difference before and after a step
// gives that step's heap growth, lowered by anything freed in between.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Each benchmark builds its own, so each one gets a fresh connection to the seeded database.
struct Session
{
    Session() { connection.open(databaseParams()); }
    Connection connection;
};

// The client library alone: mysql_store_result brings the whole result into client memory. Freeing
// is paused, so only the query and the transfer are timed.
void BM_RawFetch(benchmark::State& state)
{
    Session s;
    for (auto _ : state) {
        mysql_real_query(s.connection.handle(), ordersSql.constData(), ordersSql.size());
        MYSQL_RES* result = mysql_store_result(s.connection.handle());
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        mysql_free_result(result);
        state.ResumeTiming();
    }
}
// A fixed iteration count, so the number of runs does not depend on how fast they are.
BENCHMARK(BM_RawFetch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenOrdersAllRows(benchmark::State& state)
{
    Session s;
    Dataset orders(s.connection);
    orders.setSql(QString::fromUtf8(ordersSql));
    for (auto _ : state) {
        orders.open();
        state.PauseTiming();
        orders.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOrdersAllRows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenOrdersFirstScreen(benchmark::State& state)
{
    Session s;
    Dataset orders(s.connection);
    orders.setSql(QString::fromUtf8(ordersSql));
    // The timed span is the open plus the reading of screenRows rows of text, every field of each.
    for (auto _ : state) {
        orders.open();
        // What a grid reads to draw its first screen: every cell of the first rows.
        for (int row = 0; row < screenRows; ++row) {
            for (int field = 0; field < orders.fieldCount(); ++field)
                benchmark::DoNotOptimize(orders.textAt(row, field));
        }
        state.PauseTiming();
        orders.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenOrdersFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

// SetUp opens the orders before each benchmark, outside its timing. TearDown releases the dataset
// before the session, because the dataset was built on the session's connection.
class OpenOrders : public benchmark::Fixture
{
public:
    void SetUp(const benchmark::State&) override
    {
        session = std::make_unique<Session>();
        orders = std::make_unique<Dataset>(session->connection);
        orders->setSql(QString::fromUtf8(ordersSql));
        orders->open();
    }
    void TearDown(const benchmark::State&) override
    {
        orders.reset();
        session.reset();
    }

    std::unique_ptr<Session> session;
    std::unique_ptr<Dataset> orders;
};

BENCHMARK_DEFINE_F(OpenOrders, LocateDocumentNumber)(benchmark::State& state)
{
    // Alternates between two document numbers, so consecutive iterations ask for different rows.
    int docnum = 150000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orders->locate(QStringLiteral("docnum"), docnum));
        docnum = docnum == 150000 ? 199999 : 150000;
    }
}
BENCHMARK_REGISTER_F(OpenOrders, LocateDocumentNumber)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_DEFINE_F(OpenOrders, FilterOfThreeConditions)(benchmark::State& state)
{
    for (auto _ : state) {
        // The timed span is setting the filter and reading the count; clearing it again is paused.
        orders->setFilter(QStringLiteral(
            "[statemain] = '2' And [daterec] >= '2023-06-01' And [client] like '%99%'"));
        benchmark::DoNotOptimize(orders->recordCount());
        state.PauseTiming();
        orders->setFilter(QString());
        state.ResumeTiming();
    }
}
BENCHMARK_REGISTER_F(OpenOrders, FilterOfThreeConditions)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

BENCHMARK_DEFINE_F(OpenOrders, SortByClientThenByDocumentNumber)(benchmark::State& state)
{
    for (auto _ : state) {
        // Each iteration times two sort calls; the sort is cleared after the loop.
        orders->setSort(QStringLiteral("client"));
        orders->setSort(QStringLiteral("docnum"), true);
    }
    orders->setSort(QString());
}
BENCHMARK_REGISTER_F(OpenOrders, SortByClientThenByDocumentNumber)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_DEFINE_F(OpenOrders, RefreshKeepingTheCurrentRow)(benchmark::State& state)
{
    // The row is located once before the loop. After each refresh the current row must still be
    // 123456, or the run is marked failed.
    orders->locate(QStringLiteral("docnum"), 123456);
    for (auto _ : state) {
        orders->refresh();
        if (orders->value(QStringLiteral("docnum")).toInt() != 123456)
            state.SkipWithError("lost the current row");
    }
}
BENCHMARK_REGISTER_F(OpenOrders, RefreshKeepingTheCurrentRow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The figures the goals are stated in: medians over a few runs, and heap growth.
void printComparison()
{
    Session s;
    std::vector<double> raw, open;
    size_t rawBytes = 0, datasetBytes = 0;
    long processKilobytes = 0;
    // Seven runs give medians at index 3. The byte and RSS figures are overwritten in each run, so
    // those printed come from the last run.
    for (int run = 0; run < 7; ++run) {
        // Measured around the store call, so rawBytes counts the client library's copy of the
        // result; it is read before that copy is freed.
        const size_t before = heapInUse();
        MYSQL_RES* result = nullptr;
        raw.push_back(millisecondsOf([&] {
            mysql_real_query(s.connection.handle(), ordersSql.constData(), ordersSql.size());
            result = mysql_store_result(s.connection.handle());
        }));
        rawBytes = heapInUse() - before;
        mysql_free_result(result);

        Dataset orders(s.connection);
        orders.setSql(QString::fromUtf8(ordersSql));
        // Taken after setSql, so only the open's allocations count toward datasetBytes.
        const size_t beforeOpen = heapInUse();
        open.push_back(millisecondsOf([&] { orders.open(); }));
        datasetBytes = heapInUse() - beforeOpen;
        // Read while this run's dataset is still open.
        processKilobytes = residentKilobytes();
    }
    std::printf("orders=%d raw_fetch_ms=%.1f open_ms=%.1f\n", orderCount, median(raw),
                median(open));
    std::printf("process_rss_with_orders_open_kb=%ld\n", processKilobytes);
    // E.g. a 60 MB dataset over a 40 MB raw result gives memory_ratio=1.50.
    std::printf("raw_result_bytes=%zu dataset_bytes=%zu memory_ratio=%.2f\n", rawBytes,
                datasetBytes, double(datasetBytes) / double(rawBytes));
    std::printf("open_vs_raw_ratio=%.2f\n", median(open) / median(raw));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Initialize comes first to consume the library's own flags, and the seeding happens before
    // any benchmark runs.
    benchmark::Initialize(&argc, argv);
    seed();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after every benchmark, so its lines follow the benchmark report.
    printComparison();
    Connection admin;
    admin.open(test::serverParams());
    admin.execute("DROP DATABASE IF EXISTS " + databaseName.toUtf8());
    return 0;
}
