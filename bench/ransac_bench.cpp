// RANSAC line fits over dual points as the vanishing-point solvers make them: scattered
// points with no consensus beyond the pair of a subset (the longest search), and the same
// with a fifth of the points on one line. Read against BM_ReadPass / BM_CopyPass.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "geometric/registration/general_line_param_estimator.h"
#include "geometric/registration/ransac.h"
#include "pages.h"

namespace {

using Point = geometric::Geocoordinate<double>;

// n points in [0, 1000)^2; every (n / on_line)-th of the first on_line * (n / on_line) lies
// on y = 0.3 x + 120.
std::vector<Point> dual_points(int n, int on_line) {
    std::uint32_t state = 77u;
    const auto coordinate = [&state] { return static_cast<double>(bench::next_random(state) % 1000000) / 1000.0; };
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
        if (on_line > 0 && i % (n / on_line) == 0 && i / (n / on_line) < on_line) {
            const double x = coordinate();
            points.emplace_back(x, 0.3 * x + 120.0);
        } else {
            const double x = coordinate();
            points.emplace_back(x, coordinate());
        }
    }
    return points;
}

void run_fit(benchmark::State& state, int on_line) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Point> points = dual_points(n, on_line);
    std::vector<double> parameters;
    std::vector<int> inliers;
    for (auto _ : state) {
        geometric::GeneralLineParamEstimator<double> estimator(1e-4);
        const double share =
            geometric::RANSAC<Point, double>::compute(parameters, &estimator, points, 0.99, inliers, false, {});
        benchmark::DoNotOptimize(share);
    }
    state.counters["inliers"] = static_cast<double>(inliers.size());
}

void BM_RansacWithoutConsensus(benchmark::State& state) { run_fit(state, 0); }
BENCHMARK(BM_RansacWithoutConsensus)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_RansacFifthOnALine(benchmark::State& state) { run_fit(state, static_cast<int>(state.range(0) / 5)); }
BENCHMARK(BM_RansacFifthOnALine)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
