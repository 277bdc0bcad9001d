// The feature stage on the 1500 x 1125 working image of a photographed text page whose edges
// cannot be seen: the whole run, and its three parts (the page analysis, the eignpoint
// clustering and merging, the line formation and vanishing-point searches) alone.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "geometric/textlines/feature_registration.h"
#include "pages.h"
#include "support/text_page.h"

namespace {

using bench::set_pixel_rate;
using PointGroups = std::vector<std::vector<geometric::Geocoordinate<float>>>;

class Stage : public hybrid::FeatureRegistration {
public:
    using FeatureRegistration::execute_eigen_clustering;
    using FeatureRegistration::execute_page_anlysis;
    using FeatureRegistration::FeatureRegistration;
    using FeatureRegistration::perform_horizontal_vp_searching;
    using FeatureRegistration::perform_vertical_vp_searching_via_blob_analysis;
    using FeatureRegistration::perform_vertical_vp_searching_via_margin_lines;
};

// Twenty-six justified lines of sixty letters on a 1200 x 900 page, photographed from below
// its right side onto the working image, paper and background equally bright. Rendered once.
const common::BasicImage& working_text_page() {
    static const common::BasicImage image = [] {
        const text_page::Layout layout = text_page::justified_text_layout();
        const std::array<text_page::Point, 4> corners{text_page::Point{150, 110}, text_page::Point{1360, 160},
                                                      text_page::Point{1320, 1030}, text_page::Point{190, 1080}};
        const text_page::TextPage page(layout, text_page::Homography::rectangle_to_quad(1200, 900, corners),
                                       bench::kWorkingWidth, bench::kWorkingHeight);
        return page.grey();
    }();
    return image;
}

void seed(Stage& stage) {
    stage.result_ = geometric::REGISTRATION_NOTHING_USABLE;
    stage.currentVanishingPoints_ = geometric::VanishingPointHorVerInfo();
    stage.secondaryVanishingPoints_ = geometric::VanishingPointHorVerInfo();
    stage.boundingLines_.clear();
    stage.boundingLineProperty_ = geometric::BoundingLineProperty();
}

void BM_FeatureRegistration(benchmark::State& state) {
    const common::BasicImage& page = working_text_page();
    Stage stage(&page);
    for (auto _ : state) {
        seed(stage);
        benchmark::DoNotOptimize(stage.run_registration());
    }
    if (stage.result_ != geometric::REGISTRATION_BOTH_CONVERGE) state.SkipWithError("the page did not register");
    set_pixel_rate(state, page);
}
BENCHMARK(BM_FeatureRegistration)->Unit(benchmark::kMillisecond);

void BM_FeatureRegistrationPageAnalysis(benchmark::State& state) {
    const common::BasicImage& page = working_text_page();
    Stage stage(&page);
    seed(stage);
    for (auto _ : state) benchmark::DoNotOptimize(stage.execute_page_anlysis());
    set_pixel_rate(state, page);
}
BENCHMARK(BM_FeatureRegistrationPageAnalysis)->Unit(benchmark::kMillisecond);

void BM_FeatureRegistrationClustering(benchmark::State& state) {
    const common::BasicImage& page = working_text_page();
    Stage stage(&page);
    seed(stage);
    if (!stage.execute_page_anlysis()) state.SkipWithError("no page analysis");
    PointGroups groups;
    for (auto _ : state) {
        groups.clear();
        benchmark::DoNotOptimize(stage.execute_eigen_clustering(groups));
    }
    state.counters["groups"] = static_cast<double>(groups.size());
    set_pixel_rate(state, page);
}
BENCHMARK(BM_FeatureRegistrationClustering)->Unit(benchmark::kMillisecond);

// Text lines, margin lines and blob lines formed and searched, as the run does them.
void BM_FeatureRegistrationSearches(benchmark::State& state) {
    const common::BasicImage& page = working_text_page();
    Stage stage(&page);
    seed(stage);
    PointGroups groups;
    if (!stage.execute_page_anlysis() || !stage.execute_eigen_clustering(groups)) state.SkipWithError("no text");
    for (auto _ : state) {
        seed(stage);
        bool flag = true;
        benchmark::DoNotOptimize(stage.perform_horizontal_vp_searching(groups, flag));
        if (stage.perform_vertical_vp_searching_via_margin_lines(groups) == geometric::VANISHING_POINT_NONE)
            benchmark::DoNotOptimize(stage.perform_vertical_vp_searching_via_blob_analysis(flag));
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_FeatureRegistrationSearches)->Unit(benchmark::kMillisecond);

}  // namespace
