// The benchmark program: Google Benchmark's console table, then every figure again as a
// multiple of the single read pass over an A4 page (BM_ReadPass = 1), so that each figure
// reads beside that pass (processor time, so that a busy machine shifts both alike). Run
// BM_ReadPass with the figures you filter for.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

class ReadPassReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            auto figure = figures_.begin();
            while (figure != figures_.end() && figure->name != run.benchmark_name()) ++figure;
            if (figure == figures_.end()) figure = figures_.insert(figures_.end(), {run.benchmark_name(), 0.0, 0});
            figure->seconds += seconds;
            ++figure->runs;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        double readPass = 0.0;
        for (const Figure& figure : figures_)
            if (figure.name == "BM_ReadPass") readPass = figure.mean();
        if (readPass <= 0.0) {
            std::printf("\n(no BM_ReadPass in this run: add it to the filter to see each figure beside it)\n");
            return;
        }
        std::printf("\n%-60s %12s\n", "Beside the read pass", "read passes");
        for (const Figure& figure : figures_)
            std::printf("%-60s %12.2f\n", figure.name.c_str(), figure.mean() / readPass);
    }

private:
    struct Figure {
        std::string name;
        double seconds;
        int runs;
        double mean() const { return runs == 0 ? 0.0 : seconds / runs; }
    };
    std::vector<Figure> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ReadPassReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
