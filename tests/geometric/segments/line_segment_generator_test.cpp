#include "geometric/segments/line_segment_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "common/image/kernel_path.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"

namespace {

using geometric::ImageObject;
using geometric::LineSegmentGenerator;
using geometric::LineSegmentRect;

std::vector<LineSegmentRect> detect(std::vector<unsigned char>& pixels, int width, int height, double scale,
                                    bool merge = true) {
    LineSegmentGenerator detector;
    detector.scale = scale;
    detector.merge_enabled = merge;
    std::vector<LineSegmentRect> segments;
    EXPECT_EQ(detector.generate_line_segments(ImageObject<unsigned char>(static_cast<std::uint32_t>(width),
                                                                         static_cast<std::uint32_t>(height),
                                                                         pixels.empty() ? nullptr : pixels.data()),
                                              segments),
              0);
    return segments;
}

// Each row: image size, the dark rectangle [left, right) x [top, bottom) on white, scale.
struct RectangleCase {
    int width, height, left, top, right, bottom;
    double scale;
};

class FilledRectangle : public ::testing::TestWithParam<RectangleCase> {};

// The sides lie on the pixel boundaries, at left - 0.5 and right - 0.5 (likewise in y) in
// pixel-centre coordinates; each must come out once, within a pixel of its line (within one
// working pixel below the default scale, as end points are whole working pixels) and
// covering its side to within three (working) pixels at either end.
TEST_P(FilledRectangle, GivesItsFourSides) {
    const RectangleCase c = GetParam();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(c.width) * c.height, 255);
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) pixels[static_cast<std::size_t>(y) * c.width + x] = 0;

    const std::vector<LineSegmentRect> segments = detect(pixels, c.width, c.height, c.scale);
    ASSERT_EQ(segments.size(), 4u);

    struct Side {
        bool horizontal;
        double at, from, to;
    };
    const Side sides[4] = {{true, c.top - 0.5, c.left - 0.5, c.right - 0.5},
                           {true, c.bottom - 0.5, c.left - 0.5, c.right - 0.5},
                           {false, c.left - 0.5, c.top - 0.5, c.bottom - 0.5},
                           {false, c.right - 0.5, c.top - 0.5, c.bottom - 0.5}};
    const double working_pixel = c.scale >= 0.8 ? 1.0 : 1.0 / c.scale;
    const double tolerance = working_pixel;
    for (const Side& side : sides) {
        int found = 0;
        for (const LineSegmentRect& s : segments) {
            const double a1 = side.horizontal ? s.y1 : s.x1, a2 = side.horizontal ? s.y2 : s.x2;
            const double b1 = side.horizontal ? s.x1 : s.y1, b2 = side.horizontal ? s.x2 : s.y2;
            if (std::fabs(a1 - side.at) > tolerance || std::fabs(a2 - side.at) > tolerance) continue;
            ++found;
            EXPECT_NEAR(std::fmin(b1, b2), side.from, 3.0 * working_pixel);
            EXPECT_NEAR(std::fmax(b1, b2), side.to, 3.0 * working_pixel);
            EXPECT_GE(s.width, 1.0);
            EXPECT_GT(s.log_nfa, 0.0);
        }
        EXPECT_EQ(found, 1) << (side.horizontal ? "horizontal side at y " : "vertical side at x ") << side.at;
    }
}

std::string filled_rectangle_name(const ::testing::TestParamInfo<RectangleCase>& info) {
    const RectangleCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Box", c.left, "_", c.top, "_", c.right, "_",
                            c.bottom, "Scale", c.scale);
}

INSTANTIATE_TEST_SUITE_P(Table, FilledRectangle,
                         ::testing::Values(RectangleCase{200, 150, 50, 40, 150, 110, 1.0},
                                           RectangleCase{200, 150, 50, 40, 150, 110, 0.8},
                                           RectangleCase{120, 300, 13, 21, 97, 260, 1.0},
                                           RectangleCase{120, 300, 13, 21, 97, 260, 0.8},
                                           RectangleCase{64, 64, 10, 10, 50, 54, 0.5}),
                         filled_rectangle_name);

// Each row: width, height, scale. No gradient, or too few pixels: nothing, and no access
// outside the image (the sanitizer build watches).
struct BlankCase {
    int width, height;
    double scale;
};

class NothingToFind : public ::testing::TestWithParam<BlankCase> {};

TEST_P(NothingToFind, UniformImageGivesNoSegments) {
    const BlankCase c = GetParam();
    for (const unsigned char value : {0, 128, 255}) {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(c.width) * c.height, value);
        EXPECT_TRUE(detect(pixels, c.width, c.height, c.scale).empty()) << int(value);
    }
}

std::string nothing_to_find_name(const ::testing::TestParamInfo<BlankCase>& info) {
    const BlankCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Scale", c.scale);
}

INSTANTIATE_TEST_SUITE_P(Table, NothingToFind,
                         ::testing::Values(BlankCase{0, 0, 1.0}, BlankCase{1, 1, 1.0}, BlankCase{1, 1, 0.8},
                                           BlankCase{1, 40, 1.0}, BlankCase{40, 1, 0.8}, BlankCase{2, 2, 1.0},
                                           BlankCase{2, 2, 0.8}, BlankCase{3, 3, 0.5}, BlankCase{100, 80, 1.0},
                                           BlankCase{100, 80, 0.8}),
                         nothing_to_find_name);

// Random noise holds no structure: the a contrario test admits about one false detection
// per image on average, so a handful of noise images give almost nothing.
TEST(LineSegmentGenerator, NoiseGivesAlmostNoSegments) {
    const int width = 256, height = 256;
    std::uint32_t state = 7u;
    std::size_t total = 0;
    for (int image = 0; image < 4; ++image) {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
        for (unsigned char& p : pixels) {
            state = state * 1664525u + 1013904223u;
            p = static_cast<unsigned char>(state >> 24);
        }
        for (const double scale : {1.0, 0.8}) total += detect(pixels, width, height, scale).size();
    }
    EXPECT_LE(total, 4u);
}

// Before the rescaling the end points are whole numbers; the rescaling divides them and the
// width by the scale and recomputes the length from the new end points.
TEST(LineSegmentGenerator, EndPointsAreWholeWorkingPixelsDividedByTheScale) {
    const int width = 160, height = 120;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 230);
    for (int y = 30; y < 90; ++y)
        for (int x = 0; x < width; ++x)
            if (x >= 20 + y / 3 && x < 110 + y / 5) pixels[static_cast<std::size_t>(y) * width + x] = 30;
    for (const double scale : {1.0, 0.8, 0.5}) {
        for (const bool merge : {false, true}) {
            const std::vector<LineSegmentRect> segments = detect(pixels, width, height, scale, merge);
            ASSERT_FALSE(segments.empty());
            for (const LineSegmentRect& s : segments) {
                EXPECT_DOUBLE_EQ(s.length, std::sqrt((s.x2 - s.x1) * (s.x2 - s.x1) + (s.y2 - s.y1) * (s.y2 - s.y1)))
                    << scale;
                if (merge) continue;  // merged end points are projections, not whole numbers
                for (const double v : {s.x1, s.y1, s.x2, s.y2}) {
                    EXPECT_NEAR(v * scale, std::round(v * scale), 1e-9) << scale;
                }
                EXPECT_DOUBLE_EQ(s.p, s.prec / 3.14159265358979323846);
            }
        }
    }
}

// Detection shares nothing between calls: the same image gives the same records twice.
TEST(LineSegmentGenerator, RepeatedCallsGiveTheSameRecords) {
    const int width = 90, height = 70;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 200);
    for (int y = 20; y < 50; ++y)
        for (int x = 15; x < 70; ++x) pixels[static_cast<std::size_t>(y) * width + x] = 40;
    const std::vector<LineSegmentRect> first = detect(pixels, width, height, 0.8);
    const std::vector<LineSegmentRect> second = detect(pixels, width, height, 0.8);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x1, second[i].x1);
        EXPECT_EQ(first[i].log_nfa, second[i].log_nfa);
    }
}

TEST(LineSegmentGenerator, DefaultsAndCopies) {
    LineSegmentGenerator detector;
    EXPECT_EQ(detector.scale, 0.8);
    EXPECT_EQ(detector.sigma_scale, 0.6);
    EXPECT_EQ(detector.quant, 2.0);
    EXPECT_EQ(detector.ang_th, 22.5);
    EXPECT_EQ(detector.log_eps, 0.0);
    EXPECT_EQ(detector.density_th, 0.7);
    EXPECT_EQ(detector.n_bins, 1024);
    EXPECT_TRUE(detector.merge_enabled);
    EXPECT_EQ(detector.merge_angle_tolerance, 7.0);
    EXPECT_TRUE(detector.merge_nfa_check);
    EXPECT_EQ(detector.merge_log_eps, 0.0);
    EXPECT_EQ(detector.min_length, 5.0);
    EXPECT_EQ(detector.merge_gap, 5.0);
    detector.scale = 1.0;
    detector.merge_gap = 2.0;
    LineSegmentGenerator copy(detector);
    EXPECT_EQ(copy.scale, 1.0);
    EXPECT_EQ(copy.merge_gap, 2.0);
}

class DetectorKernelPaths : public ::testing::TestWithParam<int> {};

// Pages of each width with dark bars and boxes on a noisy ground, with and without the
// down-sampling: the gradient and sampler kernels and the seed orders of both paths give the
// same records.
TEST_P(DetectorKernelPaths, FastestAndPlainGiveTheSameSegments) {
    const int width = GetParam();
    const int height = 2 + (width * 7) % 61;
    std::mt19937 random(static_cast<unsigned>(width) + 17u);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
    for (unsigned char& v : pixels) v = static_cast<unsigned char>(180 + random() % 40);
    for (int shape = 0; shape < 4; ++shape) {
        const int left = static_cast<int>(random() % static_cast<unsigned>(width));
        const int top = static_cast<int>(random() % static_cast<unsigned>(height));
        const int right = std::min(width, left + 1 + static_cast<int>(random() % 40));
        const int bottom = std::min(height, top + 1 + static_cast<int>(random() % 40));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixels[static_cast<std::size_t>(y) * width + x] = static_cast<unsigned char>(20 + random() % 30);
    }
    const ImageObject<unsigned char> image(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                           pixels.data());
    for (double scale : {0.8, 1.0}) {
        std::vector<LineSegmentRect> found[2];
        const common::KernelPath paths[2] = {common::KernelPath::fastest, common::KernelPath::plain};
        for (int p = 0; p < 2; ++p) {
            LineSegmentGenerator detector;
            detector.scale = scale;
            detector.kernel_path = paths[p];
            ASSERT_EQ(detector.generate_line_segments(image, found[p]), 0);
        }
        ASSERT_EQ(found[0].size(), found[1].size()) << "scale " << scale;
        for (std::size_t i = 0; i < found[0].size(); ++i)
            EXPECT_EQ(std::memcmp(&found[0][i], &found[1][i], sizeof(LineSegmentRect)), 0) << "segment " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, DetectorKernelPaths, ::testing::ValuesIn(kernel_widths::widths()),
                         kernel_widths::name);

// A noisy ground with dark bars and boxes placed by seed, so that two pages share no segment.
std::vector<unsigned char> bars_and_boxes(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
    for (unsigned char& v : pixels) v = static_cast<unsigned char>(170 + random() % 50);
    for (int shape = 0; shape < 12; ++shape) {
        const int left = static_cast<int>(random() % static_cast<unsigned>(width));
        const int top = static_cast<int>(random() % static_cast<unsigned>(height));
        const bool bar = shape % 2 == 0;
        const int right = std::min(width, left + 2 + static_cast<int>(random() % (bar ? 200u : 40u)));
        const int bottom = std::min(height, top + 2 + static_cast<int>(random() % (bar ? 4u : 40u)));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixels[static_cast<std::size_t>(y) * width + x] = static_cast<unsigned char>(15 + random() % 40);
    }
    return pixels;
}

struct ReuseCase {
    double scale;
    common::KernelPath path;
    bool merge;
};

class DetectorReuse : public ::testing::TestWithParam<ReuseCase> {};

// One detector on a large page, a small one and the large one again gives on each what a new
// detector gives on it, byte for byte: what the large page leaves in the kept buffers beyond
// the small page's part never reaches the small page's records, nor the small page's the
// large one's.
TEST_P(DetectorReuse, KeptBuffersGiveWhatAFreshDetectorGives) {
    const ReuseCase c = GetParam();
    struct Page {
        int width, height;
        std::vector<unsigned char> pixels;
    };
    const Page pages[3] = {{420, 330, bars_and_boxes(420, 330, 5u)},
                           {97, 61, bars_and_boxes(97, 61, 9u)},
                           {420, 330, bars_and_boxes(420, 330, 5u)}};
    auto configure = [&](LineSegmentGenerator& detector) {
        detector.scale = c.scale;
        detector.kernel_path = c.path;
        detector.merge_enabled = c.merge;
    };
    LineSegmentGenerator kept;
    configure(kept);
    for (int k = 0; k < 3; ++k) {
        const ImageObject<unsigned char> image(static_cast<std::uint32_t>(pages[k].width),
                                               static_cast<std::uint32_t>(pages[k].height),
                                               const_cast<unsigned char*>(pages[k].pixels.data()));
        LineSegmentGenerator fresh;
        configure(fresh);
        std::vector<LineSegmentRect> expected, found;
        ASSERT_EQ(fresh.generate_line_segments(image, expected), 0);
        ASSERT_EQ(kept.generate_line_segments(image, found), 0);
        ASSERT_FALSE(expected.empty()) << "page " << k;
        ASSERT_EQ(found.size(), expected.size()) << "page " << k;
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(std::memcmp(&found[i], &expected[i], sizeof(LineSegmentRect)), 0)
                << "page " << k << " segment " << i;
    }
}

std::string detector_reuse_name(const ::testing::TestParamInfo<ReuseCase>& info) {
    const ReuseCase& c = info.param;
    return case_names::join("Scale", c.scale, c.path == common::KernelPath::fastest ? "Fastest" : "Plain",
                            c.merge ? "MergeOn" : "MergeOff");
}

INSTANTIATE_TEST_SUITE_P(Table, DetectorReuse,
                         ::testing::Values(ReuseCase{0.8, common::KernelPath::fastest, true},
                                           ReuseCase{0.8, common::KernelPath::fastest, false},
                                           ReuseCase{1.0, common::KernelPath::fastest, true},
                                           ReuseCase{0.8, common::KernelPath::plain, true},
                                           ReuseCase{1.0, common::KernelPath::plain, false}),
                         detector_reuse_name);

}  // namespace
