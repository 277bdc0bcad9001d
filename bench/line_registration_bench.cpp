// The corrector's edge stage on the 1500 x 1125 working image of a photographed page: the line
// registration with method 3 (binary, then edge chain) and method 4 (then line segments),
// each chain of the operational registration alone, and method 4 on a faint page on which
// both blob chains fail, so that all three run. The first-generation edge registration beside
// them. Read against BM_ReadPassWorkingPhoto.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometric/pagesides/corner_detector_via_lsd.h"
#include "geometric/pagesides/edge_registration.h"
#include "geometric/pagesides/line_registration.h"
#include "geometric/pagesides/operational_bounding_edge_registration.h"
#include "pages.h"

namespace {

using bench::set_pixel_rate;
using geometric_test::OperationalBoundingEdgeRegistration;

// The working page's geometry, 16 grey levels above a textured ground: too faint for the
// blob chains' contour images.
const common::BasicImage& faint_working_page() {
    static const photographed_page::Photo photo([] {
        photographed_page::Settings settings;
        settings.width = bench::kWorkingWidth;
        settings.height = bench::kWorkingHeight;
        settings.corners = photographed_page::tilted_corners(760.0, 555.0, 720.0, 900.0, 12.0, 0.1);
        settings.page_level = 126;
        settings.background_level = 110;
        settings.texture_amplitude = 15;
        return settings;
    }());
    return photo.image();
}

void line_registration(benchmark::State& state, const common::BasicImage& page,
                       OperationalBoundingEdgeRegistration::Method method) {
    geometric_test::LineRegistration registration(&page, method);
    for (auto _ : state) benchmark::DoNotOptimize(registration.run_registration());
    state.counters["result"] = registration.result_;
    set_pixel_rate(state, page);
}

void BM_LineRegistrationMethod3(benchmark::State& state) {
    line_registration(state, bench::photographed_working_page(),
                      OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE);
}
BENCHMARK(BM_LineRegistrationMethod3)->Unit(benchmark::kMillisecond);

void BM_LineRegistrationMethod4(benchmark::State& state) {
    line_registration(state, bench::photographed_working_page(),
                      OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE_LINE);
}
BENCHMARK(BM_LineRegistrationMethod4)->Unit(benchmark::kMillisecond);

void BM_LineRegistrationMethod4FaintPage(benchmark::State& state) {
    line_registration(state, faint_working_page(), OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE_LINE);
}
BENCHMARK(BM_LineRegistrationMethod4FaintPage)->Unit(benchmark::kMillisecond);

// One chain alone, as the method runs it: a fresh array (the line chain without a previous
// one).
struct Chains : OperationalBoundingEdgeRegistration {
    geometric::RegistrationOutputType run(const common::Image& page, int chain) {
        std::vector<geometric::Geocoordinate<float>> corners;
        boundaryArray_.reset();
        switch (chain) {
            case 0: return implement_binary(page, corners);
            case 1: return implement_edge(page, corners);
            default: return implement_line(page, corners);
        }
    }
};

void chain(benchmark::State& state, const common::BasicImage& page, int which) {
    Chains chains;
    geometric::RegistrationOutputType result = geometric::REGISTRATION_NOTHING_USABLE;
    for (auto _ : state) benchmark::DoNotOptimize(result = chains.run(page, which));
    state.counters["result"] = result;
    set_pixel_rate(state, page);
}

void BM_OperationalBinaryChain(benchmark::State& state) { chain(state, bench::photographed_working_page(), 0); }
BENCHMARK(BM_OperationalBinaryChain)->Unit(benchmark::kMillisecond);
void BM_OperationalEdgeChain(benchmark::State& state) { chain(state, bench::photographed_working_page(), 1); }
BENCHMARK(BM_OperationalEdgeChain)->Unit(benchmark::kMillisecond);
void BM_OperationalLineChain(benchmark::State& state) { chain(state, bench::photographed_working_page(), 2); }
BENCHMARK(BM_OperationalLineChain)->Unit(benchmark::kMillisecond);
void BM_OperationalBinaryChainFaintPage(benchmark::State& state) { chain(state, faint_working_page(), 0); }
BENCHMARK(BM_OperationalBinaryChainFaintPage)->Unit(benchmark::kMillisecond);
void BM_OperationalEdgeChainFaintPage(benchmark::State& state) { chain(state, faint_working_page(), 1); }
BENCHMARK(BM_OperationalEdgeChainFaintPage)->Unit(benchmark::kMillisecond);
void BM_OperationalLineChainFaintPage(benchmark::State& state) { chain(state, faint_working_page(), 2); }
BENCHMARK(BM_OperationalLineChainFaintPage)->Unit(benchmark::kMillisecond);

// The line chain's segment detection alone: the detector made on a fresh array, as the chain
// makes it.
void BM_OperationalLineChainSegments(benchmark::State& state) {
    const common::BasicImage& page = bench::photographed_working_page();
    std::size_t segments = 0;
    for (auto _ : state) {
        geometric_test::BoundingLineArrayWrapper array(page.width(), page.height(), page);
        const geometric_test::CornerDetectorViaLsd detector(array);
        segments = detector.segments_.size();
    }
    state.counters["segments"] = static_cast<double>(segments);
    set_pixel_rate(state, page);
}
BENCHMARK(BM_OperationalLineChainSegments)->Unit(benchmark::kMillisecond);

void BM_EdgeRegistration(benchmark::State& state) {
    const common::BasicImage& page = bench::photographed_working_page();
    hybrid::EdgeRegistration registration(&page);
    for (auto _ : state) benchmark::DoNotOptimize(registration.run_registration());
    state.counters["result"] = registration.result_;
    set_pixel_rate(state, page);
}
BENCHMARK(BM_EdgeRegistration)->Unit(benchmark::kMillisecond);

}  // namespace
