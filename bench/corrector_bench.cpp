// The corrector's road on a 4000 x 3000 colour photo of a page (a page of text tilted by 10
// degrees and seen at a slant on a textured ground), stage by stage, in photo pixels per
// second: the grey working image every run starts from, the edge stage on it, the feature
// stage seeded with the edge stage's result, the validation of the quadrilateral found, the
// warp of the corrected page through the flat functions (size, then the corrected page into
// the host's buffer), and the whole road (run_projective_correction, then
// obtain_corrected_image) on one core; and the corner search engine's search by each of its
// methods. The page's sides close well, so the feature stage trusts them and stands aside; on
// a second photo of the same size the page's sides cannot be seen and the feature stage reads
// the page from its text (the *TextOnly figures). The read pass over the first photo's bytes
// stands beside them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "api/ovelin.h"
#include "geometric/pagesides/line_registration.h"
#include "geometric/pagesides/operational_bounding_edge_registration.h"
#include "geometric/registration/corner_examiner.h"
#include "geometric/registration/tolm_projective_evaluator.h"
#include "geometric/registration/working_image.h"
#include "geometric/textlines/feature_registration.h"
#include "pages.h"
#include "support/text_page.h"

namespace {

constexpr int kPhotoWidth = 4000;
constexpr int kPhotoHeight = 3000;

const photographed_page::Photo& grey_photo() {
    static const photographed_page::Photo page([] {
        photographed_page::Settings settings;
        settings.width = kPhotoWidth;
        settings.height = kPhotoHeight;
        settings.corners = photographed_page::tilted_corners(2000.0, 1500.0, 2400.0, 2700.0, 10.0, 0.08);
        return settings;
    }());
    return page;
}

const common::BasicImage& photo() {
    static const common::BasicImage colour = [] {
        common::BasicImage image;
        image.assign_rgb_from_gray(grey_photo().image());
        return image;
    }();
    return colour;
}

// The page's true corners, rounded as a host holds them.
ControlPointCorners page_corners() {
    ControlPointCorners corners{};
    for (int k = 0; k < 4; ++k) {
        corners.x[k] = static_cast<int32_t>(grey_photo().corners()[k].x + 0.5);
        corners.y[k] = static_cast<int32_t>(grey_photo().corners()[k].y + 0.5);
    }
    return corners;
}

ImageCApi record_of(const common::BasicImage& page) {
    return ImageCApi{page.width(), page.height(), 300, 300, 3, 0, const_cast<unsigned char*>(page.data())};
}

const common::BasicImage& working_image() {
    static const boost::shared_ptr<common::BasicImage> working = [] {
        int rate = 0;
        return geometric::make_working_image(photo(), 1500, rate);
    }();
    return *working;
}

// Twenty-six justified lines on a 3200 x 2400 page photographed from below its right side
// onto 4000 x 3000 colour pixels, paper and background equally bright.
const common::BasicImage& text_only_photo() {
    static const common::BasicImage colour = [] {
        const text_page::Layout layout = text_page::justified_text_layout(8.0 / 3.0);
        const std::array<text_page::Point, 4> corners{text_page::Point{400, 293}, text_page::Point{3627, 427},
                                                      text_page::Point{3520, 2747}, text_page::Point{507, 2880}};
        const text_page::TextPage page(layout, text_page::Homography::rectangle_to_quad(3200, 2400, corners),
                                       kPhotoWidth, kPhotoHeight);
        common::BasicImage image;
        image.assign_rgb_from_gray(page.grey());
        return image;
    }();
    return colour;
}

const common::BasicImage& text_only_working_image() {
    static const boost::shared_ptr<common::BasicImage> working = [] {
        int rate = 0;
        return geometric::make_working_image(text_only_photo(), 1500, rate);
    }();
    return *working;
}

// One read of every byte of the colour photo.
void BM_CorrectorPhotoReadPass(benchmark::State& state) {
    const common::BasicImage& page = photo();
    const std::size_t bytes = static_cast<std::size_t>(page.bytes_per_line()) * page.height();
    for (auto _ : state) {
        std::uint64_t sum = 0;
        const unsigned char* p = page.data();
        for (std::size_t i = 0; i < bytes; ++i) sum += p[i];
        benchmark::DoNotOptimize(sum);
    }
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_CorrectorPhotoReadPass)->Unit(benchmark::kMillisecond);

// The working image: the weighted grey of the photo reduced by rate 3 (1333 x 1000).
void BM_CorrectorWorkingImage(benchmark::State& state) {
    const common::BasicImage& page = photo();
    for (auto _ : state) {
        int rate = 0;
        benchmark::DoNotOptimize(geometric::make_working_image(page, 1500, rate));
    }
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_CorrectorWorkingImage)->Unit(benchmark::kMillisecond)->MinTime(bench::kSlowMinTime);

// The edge stage of the hybrid road on the working image: the line registration with the
// binary and edge chains, then its corners.
void BM_CorrectorEdgeStage(benchmark::State& state) {
    geometric_test::LineRegistration stage(&working_image(),
                                           geometric_test::OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE);
    for (auto _ : state) {
        stage.result_ = stage.run_registration();
        benchmark::DoNotOptimize(stage.obtain_corners());
    }
    state.counters["result"] = stage.result_;
    bench::set_pixel_rate(state, photo());
}
BENCHMARK(BM_CorrectorEdgeStage)->Unit(benchmark::kMillisecond)->MinTime(bench::kSlowMinTime);

// The feature stage of the hybrid road on the working image, seeded with the edge stage's
// result each time as the corrector seeds it (above rate 1: the page analysis with k 0.1,
// unsmoothed), then its corners.
void feature_stage(benchmark::State& state, const common::BasicImage& working) {
    geometric_test::LineRegistration edge(&working,
                                          geometric_test::OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE);
    edge.result_ = edge.run_registration();
    hybrid::FeatureRegistration stage(&working);
    geometric::SauvolaPara& sauvola = stage.featureRegistrationPara_.pageAnalysisPara_.sauvolaPara_;
    sauvola.k_ = 0.1f;
    sauvola.smoothing_ = false;
    for (auto _ : state) {
        stage.set_previous_registration_result(edge);
        stage.result_ = stage.run_registration();
        benchmark::DoNotOptimize(stage.obtain_corners());
    }
    state.counters["result"] = stage.result_;
    bench::set_pixel_rate(state, photo());
}

void BM_CorrectorFeatureStage(benchmark::State& state) { feature_stage(state, working_image()); }
BENCHMARK(BM_CorrectorFeatureStage)->Unit(benchmark::kMillisecond)->MinTime(bench::kSlowMinTime);

void BM_CorrectorFeatureStageTextOnly(benchmark::State& state) { feature_stage(state, text_only_working_image()); }
BENCHMARK(BM_CorrectorFeatureStageTextOnly)->Unit(benchmark::kMillisecond)->MinTime(bench::kSlowMinTime);

// The quadrilateral's validation over the full photo: corners inside, angles and convexity,
// covered area, largest dimension.
void BM_CorrectorValidation(benchmark::State& state) {
    const ControlPointCorners given = page_corners();
    std::vector<geometric::Geocoordinate<float>> corners;
    for (int k = 0; k < 4; ++k) corners.emplace_back(static_cast<float>(given.x[k]), static_cast<float>(given.y[k]));
    for (auto _ : state) {
        const geometric_test::TOLMProjectiveEvaluator evaluator(&photo(), &corners);
        bool valid = evaluator.is_corners_within_image();
        valid = geometric::CornerExaminer::check_constrains(corners, 45.0) && valid;
        valid = evaluator.is_quadrangle_large(0.05f) && valid;
        valid = evaluator.is_largest_dimension_percentage_large(0.1) && valid;
        benchmark::DoNotOptimize(valid);
    }
    bench::set_pixel_rate(state, photo());
}
BENCHMARK(BM_CorrectorValidation)->Unit(benchmark::kMicrosecond);

// The warp: the corrected colour page with the page's corners given, through the flat
// functions.
void BM_CorrectorGivenCornersColourPage(benchmark::State& state) {
    const ControlPointCorners corners = page_corners();
    ImageCApi input = record_of(photo());
    int32_t width = 0, height = 0;
    {
        void* corrector = corrector_create();
        obtain_corrected_img_dimension_given_corners(corrector, &corners, &width, &height);
        destroy_corrector(corrector);
    }
    std::vector<unsigned char> host(static_cast<std::size_t>(width) * height * 3);
    for (auto _ : state) {
        void* corrector = corrector_create();
        int32_t w = 0, h = 0;
        obtain_corrected_img_dimension_given_corners(corrector, &corners, &w, &h);
        ImageCApi output{w, h, 0, 0, 3, 0, host.data()};
        obtain_corrected_image_given_corners(corrector, &input, &corners, &output);
        destroy_corrector(corrector);
        benchmark::ClobberMemory();
    }
    bench::set_pixel_rate(state, photo());
}
BENCHMARK(BM_CorrectorGivenCornersColourPage)->Unit(benchmark::kMillisecond)->MinTime(bench::kSlowMinTime);

// The whole road: run_projective_correction, then the size and obtain_corrected_image.
void whole_road(benchmark::State& state, const common::BasicImage& page) {
    ImageCApi input = record_of(page);
    std::vector<unsigned char> host;
    int result = 0;
    for (auto _ : state) {
        void* corrector = corrector_create();
        result = run_projective_correction(corrector, &input);
        int32_t width = 0, height = 0;
        obtain_corrected_img_dimension(corrector, &width, &height);
        host.resize(static_cast<std::size_t>(width) * height * 3);
        ImageCApi output{width, height, 0, 0, 3, 0, host.data()};
        obtain_corrected_image(corrector, &output);
        destroy_corrector(corrector);
        benchmark::ClobberMemory();
    }
    if (result != 1) state.SkipWithError("the run found no page");
    state.counters["result"] = result;
    bench::set_pixel_rate(state, page);
}

void BM_CorrectorWholeRoad(benchmark::State& state) { whole_road(state, photo()); }
BENCHMARK(BM_CorrectorWholeRoad)->Unit(benchmark::kMillisecond)->MinTime(bench::kSlowMinTime);

void BM_CorrectorWholeRoadTextOnly(benchmark::State& state) { whole_road(state, text_only_photo()); }
BENCHMARK(BM_CorrectorWholeRoadTextOnly)->Unit(benchmark::kMillisecond)->MinTime(bench::kSlowMinTime);

// The corner search engine instead of the corrector: perform_corner_searching with the method
// of the argument (gate, working image and checks included), a new engine each time as a host
// with one photo makes it; the counter "result" is the last answer (1: corners found).
void BM_CornerSearchEngine(benchmark::State& state) {
    ImageCApi input = record_of(photo());
    int32_t result = 0;
    for (auto _ : state) {
        void* enginee = create_corner_search_enginee(static_cast<int32_t>(state.range(0)));
        ControlPointCorners corners{};
        result = perform_corner_searching(enginee, &input, &corners);
        benchmark::DoNotOptimize(corners);
        destroy_corner_search_enginee(enginee);
    }
    state.counters["result"] = result;
    bench::set_pixel_rate(state, photo());
}
BENCHMARK(BM_CornerSearchEngine)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->MinTime(bench::kSlowMinTime);

}  // namespace
