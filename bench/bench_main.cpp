#include <benchmark/benchmark.h>
#include <cctype>
#include <cstdio>
#include <QCoreApplication>
#include <string>
#include <vector>

namespace {

// The console report as usual, and the figures again at the end as `name=value` lines
// (the mean time of each benchmark in its own unit), which scripts/bench collects.
class FigureReporter : public benchmark::ConsoleReporter
{
public:
    // Without colours, so that every figure line starts with its name.
    FigureReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            std::string name;
            for (const char c : run.benchmark_name()) {
                if (std::isalnum(static_cast<unsigned char>(c)))
                    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                else if (!name.empty() && name.back() != '_')
                    name += '_';
            }
            if (name.rfind("bm_", 0) == 0)
                name.erase(0, 3);
            m_figures.push_back(name + "_" + benchmark::GetTimeUnitString(run.time_unit) + "=" +
                                std::to_string(run.GetAdjustedRealTime()));
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const std::string& figure : m_figures)
            std::printf("%s\n", figure.c_str());
        std::fflush(stdout);
    }

private:
    std::vector<std::string> m_figures;
};

} // namespace

// Benchmarks run inside a QCoreApplication, as the program's code expects.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
