/*
 * Times InitialDatabase::create on the test server over one admin connection, reporting five
 * iterations in milliseconds.
 */
#include "data/connection.h"
#include "data/initial_database.h"
#include "support/test_server.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>

using namespace mendora;

// How long a new installation takes to load its database.
static void BM_CreateInitialDatabase(benchmark::State& state)
{
    Connection admin;
    admin.open(test::serverParams());
    for (auto _ : state) {
        // The database is dropped before each creation so every iteration starts without it, and
        // once more after the loop so none is left behind.
        admin.execute("DROP DATABASE IF EXISTS bench_initial");
        InitialDatabase::create(admin, QStringLiteral("bench_initial"), QStringLiteral("1.0.0.0"));
    }
    admin.execute("DROP DATABASE IF EXISTS bench_initial");
}
BENCHMARK(BM_CreateInitialDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);
