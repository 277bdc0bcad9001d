/*
 * Checks the selection of text blobs ahead of the search for horizontal and vertical vanishing
 * points, and the text positions read from the blobs afterwards. The horizontal selection drops
 * border blobs, moves those far from a mean or median area to the irregular list and then asks for
 * enough regular ones. The vertical selection gathers lines from slim blobs in up to three passes,
 * turning to the irregular list last. Most tests set the two lists directly with made-up boxes and
 * counts; the vertical ones label drawn bars, because the lines need real pixels.
 */
#include "geometric/pageanalysis/text_blob_filter.h"

#include <cmath>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blob_pages.h"
#include "support/case_names.h"

namespace {

using blob_pages::box_blob;
using blob_pages::Rect;
using geometric::Geocoordinate;
using geometric::TextBlob;
using geometric::TextBlobFilter;

// A filter over a 100 x 80 page.
TextBlobFilter filter_of(const std::vector<TextBlob>& regular, const std::vector<TextBlob>& irregular = {}) {
    // The border test compares boxes with width_ and height_, so both are set before a selection
    // runs. The lists receive copies in the given order, which later checks rely on.
    TextBlobFilter filter;
    filter.width_ = 100;
    filter.height_ = 80;
    filter.regularTextBlobs_.assign(regular.begin(), regular.end());
    filter.irregularTextBlobs_.assign(irregular.begin(), irregular.end());
    return filter;
}

// n interior blobs of the given pixel count, boxes side by side.
std::vector<TextBlob> interior_blobs(int n, unsigned pixels) {
    // Box i covers columns 2 + 3i to 3 + 3i, clear of the page border for the numbers used here.
    // The count is independent of the box: 40 is more than its 2 x 11 pixels, which shows that the
    // area test reads pixel_count.
    std::vector<TextBlob> blobs;
    for (int i = 0; i < n; ++i) blobs.push_back(box_blob(2 + 3 * i, 10, 3 + 3 * i, 20, pixels));
    return blobs;
}

std::vector<unsigned> counts_of(const std::list<TextBlob>& blobs) {
    std::vector<unsigned> counts;
    for (const TextBlob& blob : blobs) counts.push_back(blob.pixel_count);
    return counts;
}

TEST(TextBlobFilter, BorderBlobsAreDroppedNotSetAside) {
    // With equal counts the area test removes nothing, so the total of 12 shows that the four
    // border blobs went to neither list. The last blob, inset by one pixel, must survive.
    std::vector<TextBlob> blobs = interior_blobs(11, 40);
    blobs.push_back(box_blob(0, 30, 5, 40, 40));    // first column
    blobs.push_back(box_blob(90, 30, 99, 40, 40));  // last column
    blobs.push_back(box_blob(40, 0, 45, 9, 40));    // first row
    blobs.push_back(box_blob(40, 70, 45, 79, 40));  // last row
    blobs.push_back(box_blob(1, 1, 98, 78, 40));    // one pixel inside every border
    TextBlobFilter filter = filter_of(blobs);
    EXPECT_TRUE(filter.select_blob_for_horizontal_vp());
    EXPECT_EQ(filter.obtain_regular_text_number(), 12);
    EXPECT_EQ(filter.obtain_all_blob_size(), 12);
    EXPECT_EQ(filter.regularTextBlobs_.back().box.minX_, 1);
}

// Each row: number of blobs left after the area test, whether the selection succeeds with
// the default minimum of 10.
struct CountCase {
    int blobs;
    bool selected;
};

class SelectionCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(SelectionCount, NeedsMoreBlobsThanTheMinimum) {
    std::vector<TextBlob> blobs = interior_blobs(GetParam().blobs, 40);
    // The small blob must not help to reach the minimum: ten blobs of 40 plus this one are 11, yet
    // the selection fails, since only the ten left are counted and more than 10 are needed.
    blobs.push_back(box_blob(50, 40, 70, 60, 1));  // below 0.3 x the mean: set aside
    TextBlobFilter filter = filter_of(blobs);
    EXPECT_EQ(filter.select_blob_for_horizontal_vp(), GetParam().selected);
    EXPECT_EQ(filter.obtain_regular_text_number(), GetParam().blobs);
    EXPECT_EQ(counts_of(filter.irregularTextBlobs_), std::vector<unsigned>{1});
}

std::string selection_count_name(const ::testing::TestParamInfo<CountCase>& info) {
    const CountCase& c = info.param;
    return case_names::join("Blobs", c.blobs);
}

INSTANTIATE_TEST_SUITE_P(Table, SelectionCount, ::testing::Values(CountCase{11, true}, CountCase{10, false}),
                         selection_count_name);

// Bounds reference x 0.5 and reference x 2 are exact in float: both are kept.
TEST(TextBlobFilter, AreaBoundsAreInclusiveAndSetAsideBlobsKeepTheirOrder) {
    // The sorted counts 49, 50, 100, 100, 100, 200, 201 have the median 100, so the bounds are 50
    // and 200. The mean, 800 / 7 = 114.3, would give 57.1 and 228.6 and so drop the 50 and keep
    // the 201; the result therefore also shows which measure was used.
    TextBlobFilter filter = filter_of({box_blob(2, 2, 3, 3, 100), box_blob(5, 2, 6, 3, 201), box_blob(8, 2, 9, 3, 50),
                                       box_blob(11, 2, 12, 3, 49), box_blob(14, 2, 15, 3, 200),
                                       box_blob(17, 2, 18, 3, 100), box_blob(20, 2, 21, 3, 100)},
                                      {box_blob(30, 30, 31, 31, 1)});  // left from an earlier test: replaced
    filter.testBlobFilterPara_.useMedianArea_ = 1;
    filter.testBlobFilterPara_.lowerAreaFactor_ = 0.5f;
    filter.testBlobFilterPara_.upperAreaFactor_ = 2.0f;
    // Five blobs are too few for the selection to succeed, but the lists are divided all the same.
    filter.select_blob_for_horizontal_vp();
    EXPECT_EQ(counts_of(filter.regularTextBlobs_), (std::vector<unsigned>{100, 50, 200, 100, 100}));
    EXPECT_EQ(counts_of(filter.irregularTextBlobs_), (std::vector<unsigned>{201, 49}));
}

TEST(TextBlobFilter, DefaultFactorsScaleTheMeanInFloat) {
    std::vector<TextBlob> blobs;
    std::vector<unsigned> counts(40, 100);
    counts.insert(counts.end(), {30, 49, 50, 3000, 800});
    for (std::size_t i = 0; i < counts.size(); ++i)
        blobs.push_back(box_blob(2 + static_cast<int>(i), 10, 2 + static_cast<int>(i), 20, counts[i]));
    TextBlobFilter filter = filter_of(blobs);
    filter.select_blob_for_horizontal_vp();

    // The expected split is worked out in float and in list order, so that rounding agrees with
    // the filter at the bounds. The last check ties it to fixed numbers, in case both sides went
    // wrong alike.
    float sum = 0.0f;
    for (unsigned c : counts) sum += static_cast<float>(c);
    const float mean = sum / static_cast<float>(counts.size());
    std::vector<unsigned> kept;
    std::vector<unsigned> set_aside;
    for (unsigned c : counts) {
        const float f = static_cast<float>(c);
        (mean * 0.3f > f || f > mean * 5.0f ? set_aside : kept).push_back(c);
    }
    EXPECT_EQ(counts_of(filter.regularTextBlobs_), kept);
    EXPECT_EQ(counts_of(filter.irregularTextBlobs_), set_aside);
    EXPECT_EQ(set_aside, (std::vector<unsigned>{30, 49, 50, 3000}));  // mean 176.2: bounds 52.9 and 881
}

// Each row: pixel counts, minReferenceArea_, expected mean and median (upper middle).
struct ReferenceCase {
    std::vector<unsigned> counts;
    int min_reference;
    float mean;
    int median;
};

class ReferenceArea : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceArea, CountsAboveTheMinimumOnly) {
    const ReferenceCase c = GetParam();
    std::vector<TextBlob> blobs;
    // The blobs may share one box because these measures depend on the counts alone.
    for (unsigned count : c.counts) blobs.push_back(box_blob(5, 5, 6, 6, count));
    TextBlobFilter filter = filter_of(blobs);
    filter.testBlobFilterPara_.minReferenceArea_ = c.min_reference;
    EXPECT_EQ(filter.obtain_text_area_mean(), c.mean);
    EXPECT_EQ(filter.obtain_text_area_median(), c.median);
}

// The same counts occur with two minimums, so both go into the name: gtest needs distinct names
// within a suite.
std::string reference_area_name(const ::testing::TestParamInfo<ReferenceCase>& info) {
    const ReferenceCase& c = info.param;
    return case_names::join("Counts", c.counts, "MinReference", c.min_reference);
}

// The minimum itself is excluded: with 10, the counts 20, 30 and 40 remain, with mean 30 and
// median 30. For an even number the upper middle is taken, so 10, 20, 30, 40 gives 30 rather than
// 25.
INSTANTIATE_TEST_SUITE_P(Table, ReferenceArea,
                         ::testing::Values(ReferenceCase{{40, 10, 30, 20}, 0, 25.0f, 30},
                                           ReferenceCase{{40, 10, 30, 20}, 10, 30.0f, 30},
                                           ReferenceCase{{40, 10, 30, 20, 50}, 25, 40.0f, 40},
                                           ReferenceCase{{7}, 0, 7.0f, 7}),
                         reference_area_name);

// Without any blob above the minimum there is no reference: the mean is NaN, the median 0,
// and the area test keeps every blob under both measures.
class NoReference : public ::testing::TestWithParam<int> {};

TEST_P(NoReference, KeepsEveryBlob) {
    TextBlobFilter filter = filter_of(interior_blobs(12, 40));
    // No count of 40 exceeds 50. Comparisons with NaN are false, so neither bound can refuse a
    // blob. A median of 0 is different: 5 x 0 as upper bound would set all twelve aside, so it has
    // to mean that there is no test.
    filter.testBlobFilterPara_.minReferenceArea_ = 50;
    filter.testBlobFilterPara_.useMedianArea_ = GetParam();
    EXPECT_TRUE(std::isnan(filter.obtain_text_area_mean()));
    EXPECT_EQ(filter.obtain_text_area_median(), 0);
    EXPECT_TRUE(filter.select_blob_for_horizontal_vp());
    EXPECT_EQ(filter.obtain_regular_text_number(), 12);
    EXPECT_TRUE(filter.irregularTextBlobs_.empty());
}

std::string no_reference_name(const ::testing::TestParamInfo<int>& info) {
    const int& c = info.param;
    return case_names::join("Blobs", c);
}

INSTANTIATE_TEST_SUITE_P(MeanAndMedian, NoReference, ::testing::Values(0, 1), no_reference_name);

TEST(TextBlobFilter, EmptyFilterHasNoReferenceAndSelectsNothing) {
    TextBlobFilter filter = filter_of({});
    EXPECT_EQ(filter.obtain_text_area_median(), 0);
    filter.testBlobFilterPara_.useMedianArea_ = 1;
    EXPECT_FALSE(filter.select_blob_for_horizontal_vp());
}

// Bars of known eccentricity sqrt(1 - w^2 / h^2): strong 2 x 20 (0.995, passes 0.975),
// medium 3 x 10 (0.954, passes only 0.975 - 0.04), weak 4 x 10 (0.917, never).
enum Bar { STRONG, MEDIUM, WEAK };

// The two bar lists are the contents of the regular and irregular lists before the call. The lines
// are listed even where the outcome is NO_SLIM_BLOB_LINES, since those found so far are still
// handed back.
struct VerticalCase {
    const char* name;
    std::vector<Bar> regular;
    std::vector<Bar> irregular;
    TextBlobFilter::SlimBlobOutput output;
    std::vector<Bar> lines;  // the bars behind the lines, in order
};

class VerticalSelection : public ::testing::TestWithParam<VerticalCase> {};

TEST_P(VerticalSelection, PassesLowerTheLimitThenTurnToTheIrregularBlobs) {
    const VerticalCase c = GetParam();
    std::vector<Rect> rects;
    std::vector<Bar> bars = c.regular;
    bars.insert(bars.end(), c.irregular.begin(), c.irregular.end());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Bars start 8 columns apart and are at most 4 wide, so they stay separate components.
        // They share the top row 5, so raster order is the order of the table row.
        const int x = 5 + 8 * static_cast<int>(i);
        rects.push_back(bars[i] == STRONG ? Rect{x, 5, 2, 20} : Rect{x, 5, bars[i] == MEDIUM ? 3 : 4, 10});
    }
    const common::BasicImage page = blob_pages::binary_with(8 * static_cast<int>(bars.size()) + 10, 40, rects);
    geometric::ConnectedComponentCalculator calculator;
    std::list<TextBlob> blobs = blob_pages::blobs_of(calculator, page);
    ASSERT_EQ(blobs.size(), bars.size());
    TextBlobFilter filter;
    // The split point is taken before the first splice, which moves the leading nodes out; what is
    // then left in blobs is the irregular part. Splicing moves list nodes and keeps the iterators
    // valid.
    auto split = std::next(blobs.begin(), static_cast<long>(c.regular.size()));
    filter.regularTextBlobs_.splice(filter.regularTextBlobs_.end(), blobs, blobs.begin(), split);
    filter.irregularTextBlobs_.splice(filter.irregularTextBlobs_.end(), blobs);

    std::vector<geometric::GeolineBasePoints<float>> lines;
    std::vector<double> eccentricities;
    EXPECT_EQ(filter.select_blob_for_vertical_vp(lines, eccentricities), c.output);
    ASSERT_EQ(lines.size(), c.lines.size());
    ASSERT_EQ(eccentricities.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        const double expected = c.lines[i] == STRONG ? std::sqrt(1.0 - 4.0 / 400.0) : std::sqrt(1.0 - 9.0 / 100.0);
        EXPECT_NEAR(eccentricities[i], expected, 1e-12) << i;
    }
}

// Three lines end the first pass, while the two strong bars of second_pass do not. The second pass
// starts afresh at 0.935: its row gives six lines, not eight, and ignores the irregular bar. The
// third pass keeps the second's lines and adds irregular blobs at 0.975 again, so a strong bar
// brings the total to two and succeeds, but a medium one is refused and leaves a single line,
// which is not enough.
INSTANTIATE_TEST_SUITE_P(
    Table, VerticalSelection,
    ::testing::Values(
        VerticalCase{"first_pass",
                     {STRONG, WEAK, STRONG, STRONG},
                     {},
                     TextBlobFilter::FIRST_PASS_SLIM_BLOBS,
                     {STRONG, STRONG, STRONG}},
        VerticalCase{"second_pass",
                     {STRONG, MEDIUM, MEDIUM, STRONG, MEDIUM, MEDIUM},
                     {STRONG},
                     TextBlobFilter::SECOND_PASS_SLIM_BLOBS,
                     {STRONG, MEDIUM, MEDIUM, STRONG, MEDIUM, MEDIUM}},
        VerticalCase{"third_pass_adds_to_the_second",
                     {MEDIUM},
                     {WEAK, STRONG},
                     TextBlobFilter::THIRD_PASS_SLIM_BLOBS,
                     {MEDIUM, STRONG}},
        VerticalCase{"third_pass_at_the_first_limit", {MEDIUM}, {MEDIUM}, TextBlobFilter::NO_SLIM_BLOB_LINES, {MEDIUM}},
        VerticalCase{"too_few", {STRONG}, {}, TextBlobFilter::NO_SLIM_BLOB_LINES, {STRONG}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextBlobFilter, BottomCentersAreAppendedInListOrder) {
    const TextBlobFilter filter = filter_of({box_blob(3, 4, 8, 12, 9), box_blob(20, 1, 20, 30, 9)});
    // The entry already present must stay in front. The centre of columns 3 to 8 is 5.5, and a box
    // one column wide gives that column.
    std::vector<Geocoordinate<float>> out{{-1.0f, -1.0f}};
    filter.obtain_regular_text_bottom_centers(out);
    EXPECT_EQ(out, (std::vector<Geocoordinate<float>>{{-1.0f, -1.0f}, {5.5f, 12.0f}, {20.0f, 30.0f}}));
}

TEST(TextBlobFilter, BottomLeftOfTheFirstBoxHoldingEachPoint) {
    const TextBlobFilter filter = filter_of({box_blob(10, 10, 20, 30, 9), box_blob(15, 5, 40, 35, 9)});
    // The five old entries must give way to one result a point. Box sides are inclusive: (20, 30)
    // is the corner of the first box and also inside the second, and the first in the list wins.
    // (20.5, 30) is past the first box, so the second answers, and a point in neither gives (0,
    // 0).
    std::vector<Geocoordinate<float>> out(5, Geocoordinate<float>(-1.0f, -1.0f));
    filter.obtain_regular_text_bottom_left({{12.0f, 20.0f}, {20.0f, 30.0f}, {20.5f, 30.0f}, {9.5f, 20.0f}}, out);
    EXPECT_EQ(out, (std::vector<Geocoordinate<float>>{{10.0f, 30.0f}, {10.0f, 30.0f}, {15.0f, 35.0f}, {0.0f, 0.0f}}));
}

// Each row: gap, expected bottom-right point. The regular box spans x 10..20, y 10..30; the
// irregular blobs on its rows span x 24..30 and 34..40 (and 18..22, overlapping its right
// side, when `overlap` is set); one further right lies on other rows.
struct RightCase {
    float gap;
    bool overlap;
    Geocoordinate<float> expected;
};

class BottomRight : public ::testing::TestWithParam<RightCase> {};

TEST_P(BottomRight, FollowsTheTextThroughTheIrregularBlobs) {
    // The point (50, 45) lies inside the third irregular box but in no regular one, so its result
    // is (0, 0): irregular blobs extend a text but cannot start one. That box also begins within 4
    // columns of x = 40, so only its rows keep the search from going on to 60.
    const RightCase c = GetParam();
    std::vector<TextBlob> irregular{box_blob(24, 12, 30, 29, 9), box_blob(34, 8, 40, 26, 9),
                                    box_blob(42, 40, 60, 50, 9)};
    if (c.overlap) irregular.push_back(box_blob(18, 15, 22, 33, 9));
    const TextBlobFilter filter = filter_of({box_blob(10, 10, 20, 30, 9)}, irregular);
    std::vector<Geocoordinate<float>> out;
    filter.obtain_regular_text_bottom_right({{15.0f, 20.0f}, {50.0f, 45.0f}}, out, c.gap);
    EXPECT_EQ(out, (std::vector<Geocoordinate<float>>{c.expected, {0.0f, 0.0f}}));
}

// Gaps 0 and 3.4 each occur twice, so the overlap has to be part of the name.
std::string bottom_right_name(const ::testing::TestParamInfo<RightCase>& info) {
    const RightCase& c = info.param;
    return case_names::join("Gap", c.gap, c.overlap ? "Overlap" : "Apart");
}

// The window width is the gap plus 0.5, truncated. The last row fits a window that advances by its
// own width while it meets a blob: the overlapping blob carries it past 20..23 to the blob at 24,
// and later steps meet the one at 34, though a jump from 30 would end at 33. The bottom is that of
// the last blob reached, 26, not the lowest one passed. With width 0 the search must end after one
// window.
INSTANTIATE_TEST_SUITE_P(Table, BottomRight,
                         ::testing::Values(RightCase{4.0f, false, {40.0f, 26.0f}},  // windows of 4 reach both
                                           RightCase{3.6f, false, {40.0f, 26.0f}},  // 4.1 truncated to 4
                                           RightCase{3.4f, false, {20.0f, 30.0f}},  // 3: 20..23 misses 24
                                           RightCase{0.0f, false, {20.0f, 30.0f}},
                                           RightCase{0.0f, true, {22.0f, 33.0f}},  // a window that cannot move
                                           RightCase{3.4f, true, {40.0f, 26.0f}}),
                         bottom_right_name);

}  // namespace
