// The technician statistics against 200 000 orders with their cycles, works and parts spread
// over three years: every section for one technician and one year, and the monthly
// efficiency query, each the median of a few runs on the local server. Before the figures it
// prints the plan the server chose for each statement (EXPLAIN). Its last lines are
// stats_year_ms= and chart_query_ms=
#include "bench_timing.h"
#include "data/connection.h"
#include "seed_orders.h"
#include "statistics/monthly_efficiency.h"
#include "statistics/technician_stats.h"
#include "support/test_server.h"

#include <cstdio>
#include <QCoreApplication>
#include <vector>

using namespace mendora;

using mendora::bench::median;
using mendora::bench::millisecondsOf;

namespace {

const QString databaseName = QStringLiteral("bench_statistics");
constexpr int orderCount = 200000;

// Issued orders get an issue date over 2022–2024; works and parts follow their cycle, a third
// of the cycles gets a second work by another technician and every second one a part.
void spreadOverThreeYears(Connection& c)
{
    c.execute("UPDATE mobilefaults d2 JOIN maindatabase d1 ON d1.id = d2.idmobilerepair"
              " SET d2.statemain = d1.statemain, d2.stateextended = d1.stateextended % 16,"
              " d2.costworks = 100 + d2.id % 400,"
              " d2.dateissue = IF(d1.statemain IN (5, 7),"
              " '2022-01-01' + INTERVAL (d2.id * 7 % 1095) DAY, NULL)");
    c.execute("UPDATE mobileworks SET costworks = 100 + idmobilefaults % 400,"
              " daterepair = '2022-01-01' + INTERVAL (idmobilefaults * 7 % 1095) DAY");
    c.execute("INSERT INTO mobileworks (idmobilefaults, idjobber, jobbername, daterepair, works,"
              " costworks, guarantytherm) SELECT seq, 1 + (seq + 3) % 10, 'Майстер',"
              " '2022-01-01' + INTERVAL (seq * 7 % 1095) DAY, 'Діагностика', seq % 3 * 50, 30"
              " FROM seq_1_to_" +
              QByteArray::number(orderCount) + " WHERE seq % 3 = 0");
    c.execute("INSERT INTO mobilespareparts (idmobilefaults, idsparepartname, idjobber,"
              " dateinstall, count, cost, costtotal) SELECT seq, 1 + seq % 50, 1 + seq % 10,"
              " '2022-01-01 12:00:00' + INTERVAL (seq * 7 % 1095) DAY, 1, 150, 150"
              " FROM seq_1_to_" +
              QByteArray::number(orderCount) + " WHERE seq % 2 = 0");
    c.execute("ANALYZE TABLE maindatabase, mobilefaults, mobileworks, mobilespareparts");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Connection admin;
    admin.open(test::serverParams());
    SeedOrdersDatabase(admin, databaseName, orderCount);
    spreadOverThreeYears(admin);

    ConnectionParams params = test::serverParams();
    params.database = databaseName;
    Connection connection;
    connection.open(params);

    StatsRequest year;
    year.technicianId = 1;
    year.period.from = QDate(2023, 1, 1);
    year.period.to = QDate(2023, 12, 31);
    year.period.fromText = QStringLiteral("01.01.2023");
    year.period.toText = QStringLiteral("31.12.2023");
    year.repeatedOnly = false;

    // The statements as the server received them, then their plans.
    admin.execute("SET GLOBAL log_output = 'TABLE'");
    admin.execute("TRUNCATE TABLE mysql.general_log");
    admin.execute("SET GLOBAL general_log = 1");
    const TechnicianStats once = RunTechnicianStats(connection, year);
    MonthlyEfficiencyQuery(connection, year.technicianId, year.period);
    admin.execute("SET GLOBAL general_log = 0");
    std::printf("technician 1, 2023: %lld works issued (%lld paid), works %s, parts %s; "
                "%lld models returned\n",
                once.issued->count(), once.issued->paid,
                qPrintable(ShortAmountText(once.issued->works, QLocale::c())),
                qPrintable(ShortAmountText(once.issued->parts, QLocale::c())),
                qlonglong(once.returned->size()));
    admin.execute("USE " + databaseName.toUtf8());
    for (const auto& statement :
         admin.queryRows("SELECT argument FROM mysql.general_log WHERE command_type = 'Query'"
                         " AND argument LIKE 'SELECT%mobile%' ORDER BY event_time")) {
        std::printf("\n%s\n", statement.value(0).constData());
        for (const auto& row : admin.queryRows("EXPLAIN " + statement.value(0))) {
            // id, select_type, table, type, possible_keys, key, key_len, ref, rows, Extra
            std::printf("  %s %-8s %-16s %-7s key=%-14s rows=%-7s %s\n", row.value(0).constData(),
                        row.value(1).constData(), row.value(2).constData(),
                        row.value(3).constData(), row.value(5).constData(),
                        row.value(8).constData(), row.value(9).constData());
        }
    }
    admin.execute("TRUNCATE TABLE mysql.general_log");

    std::vector<double> stats;
    std::vector<double> chart;
    for (int i = 0; i < 5; ++i) {
        stats.push_back(millisecondsOf([&] { RunTechnicianStats(connection, year); }));
        chart.push_back(millisecondsOf(
            [&] { MonthlyEfficiencyQuery(connection, year.technicianId, year.period); }));
    }
    admin.execute("DROP DATABASE IF EXISTS " + databaseName.toUtf8());
    std::printf("\nstats_year_ms=%.1f\nchart_query_ms=%.1f\n", median(stats), median(chart));
    return 0;
}
