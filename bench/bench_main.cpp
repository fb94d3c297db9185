#include <benchmark/benchmark.h>
#include <QCoreApplication>

// Benchmarks run inside a QCoreApplication, as the program's code expects.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
