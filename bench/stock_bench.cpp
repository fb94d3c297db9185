// The stock: the list of 20 000 lines filtered by a chip and a tab, and the fit of a part (all
// its statements and the roll-up of the cycle's money) on the local server. Its last lines
// are stock_filter_ms=... and fit_part_ms=...

#include "data/connection.h"
#include "data/dataset.h"
#include "stock/stock_filter.h"
#include "stock/stock_operations.h"
#include "support/test_server.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace mendora;

namespace {

constexpr int StockLines = 20000;

// One database for both benchmarks: 20 000 stock lines of names like
// "Дисплей Nokia 3310 #17", a quarter of them absent, and one order with its cycle.
test::ScratchDatabase& database()
{
    static std::unique_ptr<test::ScratchDatabase> db = [] {
        auto made = std::make_unique<test::ScratchDatabase>(false);
        Connection& c = made->connection();
        c.execute("INSERT INTO sparepartsnames (id, name) SELECT seq, CONCAT(ELT(1 + seq % 5, "
                  "'Дисплей', 'Шлейф', 'Корпус', 'Акумулятор', 'Камера'), ' ', ELT(1 + seq % 4, "
                  "'Nokia', 'Samsung', 'Xiaomi', 'Apple'), ' ', 3300 + seq % 50, ' #', seq) "
                  "FROM seq_1_to_20000");
        c.execute("INSERT INTO storespareparts (idsparepartname, costrepair, count) SELECT seq, "
                  "10 + seq % 300, IF(seq % 4 = 0, 0, seq % 7 + 1) FROM seq_1_to_20000");
        c.execute("INSERT INTO maindatabase (id, docnum, statemain) VALUES (1, 1, 2)");
        c.execute("INSERT INTO mobilefaults (id, idmobilerepair, statemain, costworks) VALUES "
                  "(10, 1, 2, 100)");
        c.execute("INSERT INTO sparepartsnames (id, name) VALUES (30000, 'Гвинт')");
        c.execute("INSERT INTO storespareparts (id, idsparepartname, costrepair, count) VALUES "
                  "(30000, 30000, 0.35, 1000000000)");
        return made;
    }();
    return *db;
}

} // namespace

// A category chip and the "В наявності" tab over the whole list, then another chip and tab.
static void BM_StockFilter(benchmark::State& state)
{
    Connection c;
    c.open(database().params());
    Dataset list(c);
    list.setSql(QStringLiteral("select d1.id, d1.idsparepartname, d2.name, d1.costrepair, "
                               "d1.count\nfrom storespareparts d1, sparepartsnames d2\n"
                               "where ( d1.idsparepartname = d2.id )\norder by d2.name"));
    list.open();
    if (list.recordCount() < StockLines)
        state.SkipWithError("the stock was not seeded");
    bool other = false;
    for (auto _ : state) {
        StockFilter filter;
        filter.setChip(StockFilter::CategoryChip,
                       other ? QStringLiteral("Шлейф") : QStringLiteral("Дисплей"));
        filter.setChip(StockFilter::BrandChip, other ? QStringLiteral("Apple") : QString());
        filter.setTab(other ? StockTab::Absent : StockTab::InStock);
        list.setFilter(filter.filterText());
        benchmark::DoNotOptimize(list.recordCount());
        other = !other;
    }
}
BENCHMARK(BM_StockFilter)->Name("stock_filter")->Unit(benchmark::kMillisecond);

// One unit fitted to a cycle: the conditional update, the fitted part, the roll-up of the
// cycle's money and the journal row, in one transaction.
static void BM_FitPart(benchmark::State& state)
{
    Connection c;
    c.open(database().params());
    for (auto _ : state) {
        const FitResult fit = FitPart(c, 10, 30000, 1, false, 1);
        if (fit.outcome != FitOutcome::Fitted)
            state.SkipWithError("the part was not fitted");
    }
}
BENCHMARK(BM_FitPart)->Name("fit_part")->Unit(benchmark::kMillisecond);
