// The order list against 200 000 orders: the tabs, the filter panel, type-ahead, the search
// box and a title-click sort on the loaded list, and a flag tab against the client library
// fetching the same rows. Its last lines are the figures:
// state_tab_ms= filter_panel_ms= typeahead_ms= search_box_ms= title_sort_ms=
// flag_tab_vs_raw_ratio=
//
// The work on the loaded list runs on the client alone, so its figures are the thread's CPU
// time (on a busy machine the wall clock counts other programs' turns); the flag tab and the
// raw fetch include the server and are compared by the wall clock in the same run.
#include "bench_timing.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "orders/order_list.h"
#include "seed_orders.h"
#include "support/test_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mysql.h>
#include <QCoreApplication>
#include <vector>

using namespace mendora;

using mendora::bench::median;
using mendora::bench::millisecondsOf;

namespace {

const QString databaseName = QStringLiteral("bench_order_list");
constexpr int orderCount = 200000;

template <typename Work> double cpuMillisecondsOf(Work work)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
    };
    const double start = now();
    work();
    return now() - start;
}

template <typename Work> double medianOf(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(cpuMillisecondsOf([&] { work(i); }));
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    {
        Connection admin;
        admin.open(test::serverParams());
        SeedOrdersDatabase(admin, databaseName, orderCount);
    }
    ConnectionParams params = test::serverParams();
    params.database = databaseName;
    Connection connection;
    connection.open(params);
    connection.detectTextKind();
    Dataset orders(connection);
    orders.setSql(QStringLiteral("select *\nfrom maindatabase"));
    orders.open();
    OrderList list(orders);

    // Switching the state tabs on the loaded list.
    const double stateTab = medianOf(10, [&](int i) { list.selectStateTab(1 + i % 5); });
    list.selectStateTab(0);
    std::printf("state tab: %d orders listed\n", orders.recordCount());

    // The filter panel with four conditions.
    OrderFilterValues values;
    values.document = {true, QStringLiteral("1000"), QString()};
    values.accepted = {true, QStringLiteral("01.03.2023"), QStringLiteral("31.12.2024")};
    values.model = {true, QStringLiteral("Samsung Galaxy A1")};
    values.imei = {true, QStringLiteral("3*9")};
    const OrderFilterValues none;
    std::vector<double> panel;
    for (int i = 0; i < 7; ++i) {
        panel.push_back(cpuMillisecondsOf([&] { list.applyFilter(values); }));
        list.applyFilter(none);
    }
    list.applyFilter(values);
    std::printf("filter panel: %d orders listed\n", orders.recordCount());
    list.applyFilter(none);

    // One keystroke of type-ahead in the client box, its match at the end of the list.
    const QString late = QStringLiteral("Клієнт Прізвище 199990");
    const double typeAhead = medianOf(7, [&](int i) {
        orders.first();
        list.typeAhead(QStringLiteral("client"), late.left(late.size() - (i % 2)));
    });

    // The search box: as typed (a client name fragment found late, a phone fragment found
    // nowhere) and Enter listing every match.
    std::vector<double> search;
    for (int i = 0; i < 5; ++i) {
        orders.first();
        search.push_back(
            millisecondsOf([&] { list.findFirst(QStringLiteral("прізвище 199990")); }));
        search.push_back(cpuMillisecondsOf([&] { list.findFirst(QStringLiteral("067 000")); }));
        search.push_back(cpuMillisecondsOf([&] { list.showMatches(QStringLiteral("ще 1999")); }));
        list.showMatches(QString());
    }

    // A click on the client title.
    std::vector<double> sort;
    for (int i = 0; i < 5; ++i) {
        sort.push_back(cpuMillisecondsOf([&] { orders.setSort(QStringLiteral("client")); }));
        orders.setSort(QString());
    }

    // A flag tab against the raw fetch of the same rows.
    const QByteArray rawSql = "select *\nfrom maindatabase\nWhere ( ( stateextended & 1 ) = 1 )";
    std::vector<double> raw, flag;
    for (int i = 0; i < 7; ++i) {
        raw.push_back(millisecondsOf([&] {
            mysql_real_query(connection.handle(), rawSql.constData(), rawSql.size());
            MYSQL_RES* result = mysql_store_result(connection.handle());
            mysql_free_result(result);
        }));
        flag.push_back(millisecondsOf([&] { list.selectFlagTab(3); }));
        list.selectFlagTab(0);
    }

    {
        Connection admin;
        admin.open(test::serverParams());
        admin.execute("DROP DATABASE IF EXISTS " + databaseName.toUtf8());
    }
    std::printf("raw_flag_fetch_ms=%.1f flag_tab_ms=%.1f\n", median(raw), median(flag));
    // Each kind of search by its median; the slowest kind is the figure.
    double searchBox = 0;
    std::printf("search as typed (late name, phone nowhere), Enter:");
    for (size_t kind = 0; kind < 3; ++kind) {
        std::vector<double> times;
        for (size_t i = kind; i < search.size(); i += 3)
            times.push_back(search[i]);
        searchBox = std::max(searchBox, median(times));
        std::printf(" %.1f", median(times));
    }
    std::printf("\n");
    std::printf("state_tab_ms=%.1f\n", stateTab);
    std::printf("filter_panel_ms=%.1f\n", median(panel));
    std::printf("typeahead_ms=%.1f\n", typeAhead);
    std::printf("search_box_ms=%.1f\n", searchBox);
    std::printf("title_sort_ms=%.1f\n", median(sort));
    std::printf("flag_tab_vs_raw_ratio=%.2f\n", median(flag) / median(raw));
    return 0;
}
