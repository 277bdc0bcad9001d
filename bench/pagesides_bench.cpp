// The edge stage's blob chain on the 1500 x 1125 working image of a photographed page: the
// bounding lines from the edge and binarized images (BoundingLineCreator), and the blob
// boundary estimation of the operational registration's binary road, whole and step by step
// (contour image, analysis blobs, estimation). Read against BM_ReadPassWorkingPhoto.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/pagesides/adaptive_contour_generator.h"
#include "geometric/pagesides/analysis_blob_extractor.h"
#include "geometric/pagesides/blob_boundary_estimator.h"
#include "geometric/pagesides/bounding_line_creator.h"
#include "pages.h"

namespace {

using bench::set_pixel_rate;
using Contours = geometric_test::BlobBoundaryEstimator::Contours;
using Boxes = geometric_test::BlobBoundaryEstimator::Boxes;

void BM_FormulateBoundingLines(benchmark::State& state) {
    const common::BasicImage& page = bench::photographed_working_page();
    const geometric::CornerSearchPara para;
    for (auto _ : state) {
        // Both lists are made anew in each iteration, so no call finds lines left by an earlier
        // one; their allocation is part of the timing.
        std::vector<geometric::BoundingLine> lines, candidates;
        benchmark::DoNotOptimize(
            geometric::BoundingLineCreator::formulate_bounding_lines(para, page, lines, candidates));
    }
    // Each iteration counts 1500 x 1125 = 1,687,500 pixels, whatever share of them the step reads;
    // 10 ms an iteration would thus print as about 169M/s.
    set_pixel_rate(state, page);
}
BENCHMARK(BM_FormulateBoundingLines)->Unit(benchmark::kMillisecond);

// The generator is bound to the caller's contour image, which is how the result gets out; edge
// picks the edge objects, otherwise the binary ones are made.
void contour_image(const common::BasicImage& page, common::BasicImage& contour, bool edge) {
    geometric_test::AdaptiveContourGenerator generator(page, contour);
    if (edge) {
        generator.generate_edge_objects();
    } else {
        generator.generate_binary_objects();
    }
}

// The boundary array is built from the page on every call and dropped on return, so repeated calls
// with the same contours and boxes do not build on each other. It is declared before the estimator
// that takes it, and so outlives it.
int estimate(const common::BasicImage& page, const Contours& contours, const Boxes& boxes) {
    geometric_test::BoundingLineArrayWrapper array(page.width(), page.height(), page);
    geometric_test::BlobBoundaryEstimator estimator(contours, boxes, array);
    return estimator.estimate_blob_lines();
}

// The whole chain: contour image, analysis blobs, estimation into a fresh boundary array.
void blob_chain(benchmark::State& state, bool edge) {
    // The photo is rendered on the first call and kept in a static, so fetching it before the loop
    // keeps the rendering out of the timing.
    const common::BasicImage& page = bench::photographed_working_page();
    for (auto _ : state) {
        // The contour image, contours and boxes all start empty in each iteration, so the figure
        // includes their allocation. The order is fixed: the blobs are read from the contour
        // image, and the estimation needs both of their lists.
        common::BasicImage contour;
        contour_image(page, contour, edge);
        Contours contours;
        Boxes boxes;
        geometric_test::AnalysisBlobExtractor().extract_analysis_blobs(contour, contours, boxes);
        benchmark::DoNotOptimize(estimate(page, contours, boxes));
    }
    set_pixel_rate(state, page);
}
void BM_BlobChainBinary(benchmark::State& state) { blob_chain(state, false); }
BENCHMARK(BM_BlobChainBinary)->Unit(benchmark::kMillisecond);
void BM_BlobChainEdge(benchmark::State& state) { blob_chain(state, true); }
BENCHMARK(BM_BlobChainEdge)->Unit(benchmark::kMillisecond);

// The binary road's steps alone.
void BM_BlobChainContourImage(benchmark::State& state) {
    const common::BasicImage& page = bench::photographed_working_page();
    for (auto _ : state) {
        common::BasicImage contour;
        contour_image(page, contour, false);
        benchmark::DoNotOptimize(contour.data());
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_BlobChainContourImage)->Unit(benchmark::kMillisecond);

void BM_BlobChainAnalysisBlobs(benchmark::State& state) {
    const common::BasicImage& page = bench::photographed_working_page();
    common::BasicImage contour;
    // Made once before the loop, so only the blob extraction is timed; false selects the binary
    // road, as in BM_BlobChainBinary.
    contour_image(page, contour, false);
    for (auto _ : state) {
        Contours contours;
        Boxes boxes;
        geometric_test::AnalysisBlobExtractor().extract_analysis_blobs(contour, contours, boxes);
        benchmark::DoNotOptimize(boxes.data());
    }
    set_pixel_rate(state, page);
}
BENCHMARK(BM_BlobChainAnalysisBlobs)->Unit(benchmark::kMillisecond);

void BM_BlobChainEstimation(benchmark::State& state) {
    const common::BasicImage& page = bench::photographed_working_page();
    common::BasicImage contour;
    contour_image(page, contour, false);
    Contours contours;
    Boxes boxes;
    // Contour image and blobs are prepared outside the loop. What is timed is estimate() alone,
    // including the building of its boundary array, so this step and the two before it together
    // cover the work of BM_BlobChainBinary.
    geometric_test::AnalysisBlobExtractor().extract_analysis_blobs(contour, contours, boxes);
    for (auto _ : state) benchmark::DoNotOptimize(estimate(page, contours, boxes));
    set_pixel_rate(state, page);
}
BENCHMARK(BM_BlobChainEstimation)->Unit(benchmark::kMillisecond);

}  // namespace
