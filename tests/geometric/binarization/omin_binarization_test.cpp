/*
 * Calls the single steps of the multi-scale binarization on hand-made maps a few places wide, with
 * no full run. The steps share one scale map: 0 is an empty place, 255 a place that stays white,
 * and any other value is a scale number plus one. Thresholding fills a threshold map per scale,
 * the map steps mark, spread and fill the scale numbers, and the final step looks up each page
 * pixel's threshold through them. The last test compares the two paths of the row kernel that sets
 * bits below a threshold.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "common/image/kernel_path.h"
#include "geometric/binarization/omin_binarization.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"
#include "support/test_pages.h"

namespace {

using common::BasicImage;
using geometric::OminBinarization;

// Reaches the steps of a run.
struct OminProbe : OminBinarization {
    using OminBinarization::create_binary_image_from_scale;
    using OminBinarization::estimatedCharacter_;
    using OminBinarization::initialize_scale_denotion_maps;
    using OminBinarization::OminBinarization;
    using OminBinarization::perform_sauvola_binarization;
    using OminBinarization::post_process_scale_boundary;
    using OminBinarization::post_process_scale_empty_pixels;
    using OminBinarization::propagate_image;
    using OminBinarization::pyramid_;
};

// Takes the width from the first row, so there must be at least one row and none may be shorter
// than it. BasicImage is given its height before its width.
BasicImage grey_from_rows(const std::vector<std::vector<int>>& rows) {
    BasicImage image(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), common::IMAGE_GRAY);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.set_pixel(x, y, static_cast<unsigned>(rows[y][x]));
    return image;
}

// The inverse of grey_from_rows, so that a whole map can be compared, and printed on failure, as
// nested lists.
std::vector<std::vector<int>> rows_of(const BasicImage& image) {
    std::vector<std::vector<int>> rows(image.height(), std::vector<int>(image.width()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) rows[y][x] = static_cast<int>(image.get_pixel(x, y));
    return rows;
}

// Each row: character size, first scale, window, minimum size.
struct WindowCase {
    int characterSize, firstScale, window, minimumSize;
};

class ScaleWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ScaleWindow, IsTheCharacterSizeAtTheFirstScaleMadeOdd) {
    const WindowCase c = GetParam();
    const OminBinarization::ScaleWindow w = OminBinarization::scale_window(c.characterSize, c.firstScale);
    EXPECT_EQ(w.window, c.window);
    EXPECT_EQ(w.minimumSize, c.minimumSize);
}

// The size and scale alone must tell the rows apart, because GoogleTest needs a different name for
// each.
std::string scale_window_name(const ::testing::TestParamInfo<WindowCase>& info) {
    const WindowCase& c = info.param;
    return case_names::join("CharacterSize", c.characterSize, "FirstScale", c.firstScale);
}

// The rows fit a halving per scale, rounded down, then one added if the result is even; the
// minimum size is one and a half windows, rounded down. Size 35 at scale 2 gives 8, so window 9
// and minimum 13. Size 0 still gives a window of 1.
INSTANTIATE_TEST_SUITE_P(Table, ScaleWindow,
                         ::testing::Values(WindowCase{35, 1, 17, 25}, WindowCase{35, 0, 35, 52},
                                           WindowCase{35, 2, 9, 13}, WindowCase{25, 1, 13, 19}, WindowCase{35, 4, 3, 4},
                                           WindowCase{0, 1, 1, 1}),
                         scale_window_name);

// Image takes its width before its height, the reverse of BasicImage; swapping the two would
// transpose the map's size.
boost::shared_ptr<geometric::Image<unsigned char>> threshold_map(const std::vector<std::vector<int>>& rows) {
    const auto map = boost::make_shared<geometric::Image<unsigned char>>(static_cast<int>(rows[0].size()),
                                                                         static_cast<int>(rows.size()), 3, 3);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[0].size(); ++x)
            map->at(static_cast<int>(x), static_cast<int>(y)) = static_cast<unsigned char>(rows[y][x]);
    return map;
}

TEST(OminBinarization, DefaultsOfTheEstimate) {
    BasicImage output;
    // A null input is accepted here, which lets the tests below call single steps with images of
    // their own. The pyramid does not exist until a run makes it.
    const OminProbe probe(nullptr, &output);
    EXPECT_EQ(probe.obtain_rough_character_size(), 35);
    EXPECT_EQ(probe.estimatedCharacter_.outcome_, 2);
    EXPECT_FALSE(probe.pyramid_);
    // Differs from the construction above in its null output, and that is what gets refused.
    EXPECT_THROW(OminBinarization(nullptr, nullptr), geometric::Geometricexception);
}

// One threshold per case: grey value, window mean and deviation, k and the threshold stored.
struct ThresholdCase {
    int grey;
    double mean, deviation, k;
    int threshold;
};

class ScaleThreshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(ScaleThreshold, IsSauvolasUnlessBrightOrFlat) {
    const ThresholdCase c = GetParam();
    BasicImage output;
    OminProbe probe(nullptr, &output);
    const BasicImage pixel = grey_from_rows({{c.grey}});
    geometric::Image<double> mean(1, 1, 17, 17), deviation(1, 1, 17, 17);
    mean.at(0, 0) = c.mean;
    deviation.at(0, 0) = c.deviation;
    geometric::Image<unsigned char> thresholds(1, 1, 17, 17);
    BasicImage binary;
    // The moments are handed in rather than computed, so each case fixes them freely. binary
    // starts as an empty image and the step gives it its type and size.
    probe.perform_sauvola_binarization(pixel, mean, deviation, thresholds, binary, 17, c.k, false);
    EXPECT_EQ(thresholds.at(0, 0), c.threshold);
    ASSERT_EQ(binary.image_type(), common::IMAGE_BINARY);
    // The comparison is strict: with threshold 139, grey 138 is black and 139 white.
    EXPECT_EQ(binary.get_pixel(0, 0), c.grey < c.threshold ? 1u : 0u);
}

std::string scale_threshold_name(const ::testing::TestParamInfo<ThresholdCase>& info) {
    const ThresholdCase& c = info.param;
    return case_names::join("Grey", c.grey, "Mean", c.mean, "Deviation", c.deviation, "K", c.k);
}

// A stored 1 stands for a place without a statistical threshold, given when the grey is above 200
// or the mean-to-deviation ratio above 20; a grey of 0 still falls below it. The other results are
// cut to whole numbers and held to 0..255, so they fit the unsigned char map.
INSTANTIATE_TEST_SUITE_P(Table, ScaleThreshold,
                         ::testing::Values(
                             // trunc(150 x 0.1 x 0.0078 x 40 + 0.9 x 150) = trunc(139.68)
                             ThresholdCase{138, 150, 40, 0.1, 139}, ThresholdCase{139, 150, 40, 0.1, 139},
                             ThresholdCase{200, 150, 40, 0.1, 139},   // at the bright limit still thresholded
                             ThresholdCase{201, 150, 40, 0.1, 1},     // above it
                             ThresholdCase{100, 150, 7, 0.1, 1},      // flat: 150 / 7 > 20
                             ThresholdCase{0, 150, 7, 0.1, 1},        // 0 < 1: black
                             ThresholdCase{100, 150, 7.5, 0.1, 135},  // 150 / (7.5 + 1e-10) just below 20
                             ThresholdCase{0, 0, 0, 0.1, 0},          // ratio 0: T = 0 and nothing below it
                             ThresholdCase{100, 100, 10, 3.0, 0},     // -176.6 held to 0
                             ThresholdCase{100, 200, 20, -1.0, 255}),
                         scale_threshold_name);  // 368.8 held to 255

TEST(OminBinarization, SauvolaBitsOfAWholeRow) {
    BasicImage output;
    OminProbe probe(nullptr, &output);
    std::vector<int> values;
    // The step of 53 scatters the greys over the whole range: x = 2 gives 106, below 116 and
    // black; x = 3 gives 159, white; x = 4 gives 212, above the bright limit, so its threshold is
    // 1. The ratio 128 / 10 stays under 20, so no place counts as flat.
    for (int x = 0; x < 37; ++x) values.push_back((x * 53) % 256);
    const BasicImage row = grey_from_rows({values});
    geometric::Image<double> mean(37, 1, 3, 3), deviation(37, 1, 3, 3);
    for (int x = 0; x < 37; ++x) {
        mean.at(x, 0) = 128;
        deviation.at(x, 0) = 10;
    }
    geometric::Image<unsigned char> thresholds(37, 1, 3, 3);
    BasicImage binary;
    probe.perform_sauvola_binarization(row, mean, deviation, thresholds, binary, 3, 0.1, false);
    ASSERT_EQ(binary.width(), 37);
    for (int x = 0; x < 37; ++x) {
        const int t = values[x] > 200 ? 1 : 116;  // trunc(128 x 0.1 x 0.0078 x 10 + 0.9 x 128)
        EXPECT_EQ(thresholds.at(x, 0), t) << x;
        EXPECT_EQ(binary.get_pixel(x, 0), values[x] < t ? 1u : 0u) << x;
    }
    // 37 pixels fill four bytes and five bits of a fifth; the three bits left over must be 0.
    EXPECT_TRUE(test_pages::padding_clear(binary));
}

// Each row: the map before and after propagation.
struct PropagationCase {
    std::vector<std::vector<int>> before, after;
};

class ScalePropagation : public ::testing::TestWithParam<PropagationCase> {};

TEST_P(ScalePropagation, NearestPaintedScaleReachesEachEmptyPlace) {
    BasicImage output;
    OminProbe probe(nullptr, &output);
    BasicImage map = grey_from_rows(GetParam().before);
    // Works in place, so the map holds both the seeds and the result.
    probe.propagate_image(map);
    EXPECT_EQ(rows_of(map), GetParam().after);
}

std::string scale_propagation_name(const ::testing::TestParamInfo<PropagationCase>& info) {
    const PropagationCase& c = info.param;
    return case_names::join("Before", c.before);
}

// Waves also step diagonally: in the first map (4, 1) is two steps from the seed 3 and three from
// the seed 2, so it takes 3. The frame becomes 255 whatever it held, and a seed on it spreads
// nothing: in the second map the 4 in the corner touches (5, 4), which still takes 2.
INSTANTIATE_TEST_SUITE_P(Table, ScalePropagation,
                         ::testing::Values(
                             // Two waves; (3, 1) lies two steps from both seeds and the earlier seed's wave takes it.
                             PropagationCase{{{0, 0, 0, 0, 0, 0, 0},
                                              {0, 2, 0, 0, 0, 0, 0},
                                              {0, 0, 0, 255, 0, 0, 0},
                                              {0, 0, 0, 255, 0, 3, 0},
                                              {0, 0, 0, 0, 0, 0, 0}},
                                             {{255, 255, 255, 255, 255, 255, 255},
                                              {255, 2, 2, 2, 3, 3, 255},
                                              {255, 2, 2, 255, 3, 3, 255},
                                              {255, 2, 2, 255, 3, 3, 255},
                                              {255, 255, 255, 255, 255, 255, 255}}},
                             // 255 neither spreads nor lets a wave through; the enclosed place stays empty.
                             PropagationCase{{{9, 0, 0, 0, 0, 0, 0},
                                              {0, 2, 0, 0, 0, 0, 0},
                                              {0, 0, 255, 255, 255, 0, 0},
                                              {0, 0, 255, 0, 255, 0, 0},
                                              {0, 0, 255, 255, 255, 0, 0},
                                              {0, 0, 0, 0, 0, 0, 4}},
                                             {{255, 255, 255, 255, 255, 255, 255},
                                              {255, 2, 2, 2, 2, 2, 255},
                                              {255, 2, 255, 255, 255, 2, 255},
                                              {255, 2, 255, 0, 255, 2, 255},
                                              {255, 2, 255, 255, 255, 2, 255},
                                              {255, 255, 255, 255, 255, 255, 255}}},
                             // Maps without inner places only get their frame.
                             PropagationCase{{{3, 0}}, {{255, 255}}}, PropagationCase{{{0}, {5}}, {{255}, {255}}}),
                         scale_propagation_name);

TEST(OminBinarization, BoundaryCopiesTheInnerNeighbours) {
    BasicImage output;
    OminProbe probe(nullptr, &output);
    BasicImage map = grey_from_rows({{255, 255, 255, 255}, {255, 2, 3, 255}, {255, 4, 5, 255}, {255, 255, 255, 255}});
    // Replaces the 255 frame that propagation leaves. Each side copies the row or column next to
    // it, and a corner ends with the value diagonally inside it, as the 2 at (0, 0) shows.
    probe.post_process_scale_boundary(map);
    EXPECT_EQ(rows_of(map), (std::vector<std::vector<int>>{{2, 2, 3, 3}, {2, 2, 3, 3}, {4, 4, 5, 5}, {4, 4, 5, 5}}));

    // The end columns are still copied, so 7 and 9 give way to 2 and 3.
    BasicImage line = grey_from_rows({{7, 2, 3, 9}});  // one row: no row to copy from
    probe.post_process_scale_boundary(line);
    EXPECT_EQ(rows_of(line), (std::vector<std::vector<int>>{{2, 2, 3, 3}}));
}

TEST(OminBinarization, PlacesWithoutAThresholdAtTheFirstScaleAreMarked) {
    BasicImage output;
    OminProbe probe(nullptr, &output);
    BasicImage map = grey_from_rows({{0, 0, 3}, {2, 0, 0}});
    // Threshold 1 turns a place into 255 even if it already had a scale, as the 3 at (2, 0) shows.
    // A threshold of 0 is an ordinary value and leaves its place empty.
    probe.initialize_scale_denotion_maps(map, {threshold_map({{1, 0, 1}, {7, 255, 1}})});
    EXPECT_EQ(rows_of(map), (std::vector<std::vector<int>>{{255, 0, 255}, {2, 0, 255}}));
}

TEST(OminBinarization, EmptyPlacesTakeTheFirstScale) {
    BasicImage output;
    OminProbe probe(nullptr, &output);
    // Empty places take the first scale plus one, here 3. Places holding 255 are not empty and
    // keep their value.
    probe.ominPara_.firstScale_ = 2;
    BasicImage map = grey_from_rows({{0, 255, 4}, {5, 0, 0}});
    probe.post_process_scale_empty_pixels(map);
    EXPECT_EQ(rows_of(map), (std::vector<std::vector<int>>{{3, 255, 4}, {5, 3, 3}}));
}

std::vector<std::string> picture_of(const BasicImage& binary) {
    std::vector<std::string> rows;
    for (int y = 0; y < binary.height(); ++y) {
        std::string row;
        for (int x = 0; x < binary.width(); ++x) row += test_pages::black(binary, x, y) ? 'X' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Page of grey 100, first scale 1: each map place covers 2 x 2 pixels; value 2 reads the
// scale-1 thresholds at (x / 2, y / 2), value 3 the scale-2 ones at (x / 4, y / 4) held to
// that map, 255 stays white, and so does the page's frame.
TEST(OminBinarization, FinalImageReadsEachPixelsScale) {
    const BasicImage page(6, 8, common::IMAGE_GRAY);
    BasicImage flat = page;
    flat.add_saturated(100);
    // The step is called without a run, so the test gives the output its size and type.
    BasicImage output(6, 8, common::IMAGE_BINARY);
    OminProbe probe(&flat, &output);
    const BasicImage map = grey_from_rows({{2, 2, 3, 255}, {2, 3, 3, 255}, {2, 2, 2, 2}});
    // The page is 100 throughout, so a threshold of 101 gives black and one of 100 white; each 100
    // here shows which map entry a pixel has read.
    const OminBinarization::ThresholdMaps thresholds = {threshold_map({{101, 100, 101, 101},
                                                                       {101, 101, 101, 101},
                                                                       {100, 101, 101, 101}}),
                                                        threshold_map({{101, 100}})};
    probe.create_binary_image_from_scale(flat, map, thresholds);
    // Pixel (1, 1) lies in map place (0, 0) with value 2 and reads the scale-1 entry (0, 0), 101:
    // black. Pixel (4, 2) lies in place (2, 1) with value 3 and reads the scale-2 entry (1, 0),
    // 100: white. In row 4 the scale-1 entry (0, 2) of 100 keeps pixel (1, 4) white.
    EXPECT_EQ(picture_of(output),
              (std::vector<std::string>{"........", ".X......", ".XXX....", ".XXX....", "..XXXXX.", "........"}));
}

// At first scale 2 a 6-row page has a one-row map, and rows 4 and 5 still read its row 0.
TEST(OminBinarization, FinalImageHoldsMapPlacesToTheMap) {
    BasicImage flat(6, 6, common::IMAGE_GRAY);
    flat.add_saturated(100);
    BasicImage output(6, 6, common::IMAGE_BINARY);
    OminProbe probe(&flat, &output);
    probe.ominPara_.firstScale_ = 2;
    // Value 3 is scale 2 plus one, so it reads the first map of the list. Columns 4 and 5 are held
    // to the single place just as the rows are, since 4 / 4 = 1 lies past it.
    const BasicImage map = grey_from_rows({{3}});
    probe.create_binary_image_from_scale(flat, map, {threshold_map({{101}})});
    EXPECT_EQ(picture_of(output),
              (std::vector<std::string>{"......", ".XXXX.", ".XXXX.", ".XXXX.", ".XXXX.", "......"}));
}

class BelowThresholdPaths : public ::testing::TestWithParam<int> {};

// Random grey and threshold rows (equal values included) over a dirty binary row: both
// paths set the bits of the pixels below their threshold, keep every other bit, and leave
// the bytes past the row alone.
TEST_P(BelowThresholdPaths, FastestAndPlainSetTheSameBits) {
    const int width = GetParam();
    // Seeded with the width, so a failing width repeats with the same rows.
    std::mt19937 random(static_cast<unsigned>(width));
    for (int trial = 0; trial < 4; ++trial) {
        std::vector<unsigned char> grey(static_cast<std::size_t>(width)), thresholds(grey.size());
        for (std::size_t x = 0; x < grey.size(); ++x) {
            grey[x] = static_cast<unsigned char>(random());
            // Trial 0 makes every threshold equal to its grey, so no bit may be set. Later trials
            // stay within 2 of the grey, where a wrong comparison shows; the cast wraps at the
            // ends, so grey 1 less 2 becomes 255.
            thresholds[x] = trial == 0 ? grey[x] : static_cast<unsigned char>(grey[x] + random() % 5 - 2);
        }
        // The row's bytes, rounded up, plus four more that the kernel must not touch.
        std::vector<unsigned char> dirty((static_cast<std::size_t>(width) + 7) / 8 + 4);
        // The AND of two random values sets about a quarter of the bits, leaving both set bits to
        // keep and clear bits to fill.
        for (unsigned char& b : dirty) b = static_cast<unsigned char>(random() & random());
        std::vector<unsigned char> expected = dirty;
        // The leftmost pixel is the high bit of its byte: x = 10 is mask 0x20 of byte 1.
        for (int x = 0; x < width; ++x)
            if (grey[static_cast<std::size_t>(x)] < thresholds[static_cast<std::size_t>(x)])
                expected[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
        for (common::KernelPath path : {common::KernelPath::fastest, common::KernelPath::plain}) {
            // Each path gets a fresh copy, because the kernel adds bits and a second call on the
            // same row would hide bits it missed.
            std::vector<unsigned char> bits = dirty;
            geometric::mark_below_thresholds(grey.data(), thresholds.data(), width, bits.data(), path);
            EXPECT_EQ(bits, expected) << "trial " << trial;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, BelowThresholdPaths, ::testing::ValuesIn(kernel_widths::widths()),
                         kernel_widths::name);

}  // namespace
