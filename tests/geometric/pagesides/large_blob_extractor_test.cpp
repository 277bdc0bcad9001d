/*
 * Tests the choice of large blobs from the bottom up. The area, width and height steps are first
 * run on plain lists, where each step moves candidates out of parallel lists into a list of
 * selected indices. The extractors are then run on pictures of drawn rectangles, whose pixels,
 * outlines or boxes are known, and the points they return are compared as sets. The extractors
 * differ in their thresholds, in the image rows they leave out and in how they report that nothing
 * was found.
 */
#include "geometric/pagesides/large_blob_extractor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "blob_pictures.h"
#include "geometric/pagesides/analysis_blob_extractor.h"
#include "geometric/pagesides/large_blob_contour_extractor.h"
#include "geometric/pagesides/large_blob_selection.h"
#include "support/shifted_binary.h"

namespace {

using namespace blob_pictures;

// The area step on candidates given by their areas (blob i has area areas[i]); widths and
// heights ride along as area / 10 and area / 20 so that the lists are seen to stay parallel.
struct AreaCase {
    std::string name;
    std::vector<int> areas;
    // The area to be covered, in the same unit as the areas themselves.
    float covered;
    int max_blobs;
    // 1 when the moved blobs reach the target, else 0. A lone blob is moved but still gives 0,
    // even when its 4000 exceeds the 2500 asked for.
    int result;
    // Blob indices in the order in which they were moved, largest first.
    std::vector<int> selected;
};

class AreaSelection : public ::testing::TestWithParam<AreaCase> {};

// Runs the step on one row and then checks what is left. For areas 600, 1000, 1000, 300 and a
// target of 2500, blob 1 goes first, then its equal, blob 2 (2000 so far), then blob 0 (2600), and
// the target is met. With 1000, 800 and 600 the sum is 2400 when the limit of three is reached, so
// the step gives up.
TEST_P(AreaSelection, MovesTheLargestUntilTheTargetIsCovered) {
    const AreaCase& c = GetParam();
    std::vector<int> areas = c.areas, widths, heights, indices;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        widths.push_back(areas[i] / 10);
        heights.push_back(areas[i] / 20);
        indices.push_back(static_cast<int>(i));
    }
    std::vector<int> selected;
    EXPECT_EQ(geometric::select_large_area(areas, widths, heights, indices, selected, c.covered, c.max_blobs),
              c.result);
    EXPECT_EQ(selected, c.selected);
    // An assertion, because the loop below reads the other lists at the same positions.
    ASSERT_EQ(indices.size(), c.areas.size() - c.selected.size());
    for (std::size_t k = 0; k < indices.size(); ++k) {
        // A moved blob has to leave the four lists together. Each remaining index still names the
        // blob that its area, width and height belong to.
        EXPECT_EQ(areas[k], c.areas[indices[k]]);
        EXPECT_EQ(widths[k], c.areas[indices[k]] / 10);
        EXPECT_EQ(heights[k], c.areas[indices[k]] / 20);
    }
}

// Areas in hundredths of a percent of a 100 x 100 image; the target is 25 %.
INSTANTIATE_TEST_SUITE_P(
    Candidates, AreaSelection,
    ::testing::Values(
        AreaCase{"NoBlob", {}, 2500.0f, 3, 0, {}}, AreaCase{"SingleBlob", {900}, 2500.0f, 3, 0, {0}},
        AreaCase{"SingleBlobCoveringTheTarget", {4000}, 2500.0f, 3, 0, {0}},
        AreaCase{"FirstCoversTheTarget", {4000, 1000, 500, 100}, 2500.0f, 3, 1, {0}},
        AreaCase{"GivesUpAfterThree", {1000, 800, 600, 500, 400}, 2500.0f, 3, 0, {0, 1, 2}},
        AreaCase{"CoversWithinTheLimitFirstOfEqualFirst", {600, 1000, 1000, 300}, 2500.0f, 3, 1, {1, 2, 0}}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return info.param.name; });

// The width step (and, through the same rule, the height step) never empties the list.
struct SizeCase {
    std::string name;
    std::vector<int> sizes;
    // Sizes must be strictly greater: with a threshold of 20, a size of 21 is moved and 20 stays.
    float threshold;
    // Not counted as in the area step: there a limit of 3 allows three moves, here a limit of 2
    // ends the step after a single one.
    int max_blobs;
    std::vector<int> selected;
};

class SizeSelection : public ::testing::TestWithParam<SizeCase> {};

// Runs the width step and the height step on the same sizes and expects the same selection. For
// 30, 50, 10 and a threshold of 20, blob 1 is moved, then blob 0, and the 10 remains.
TEST_P(SizeSelection, MovesSizesAboveTheThresholdWithinTheLimit) {
    const SizeCase& c = GetParam();
    std::vector<int> indices;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) indices.push_back(static_cast<int>(i));

    std::vector<int> widths = c.sizes, heights = c.sizes, width_indices = indices, width_selected;
    geometric::select_large_width(widths, heights, width_indices, width_selected, c.threshold, c.max_blobs);
    EXPECT_EQ(width_selected, c.selected);
    // The heights began as a copy of the widths, so they stay equal only if the same entries were
    // removed from both.
    EXPECT_EQ(heights, widths);

    std::vector<int> tall = c.sizes, height_indices = indices, height_selected;
    // The height step takes no companion list besides the indices.
    geometric::select_large_height(tall, height_indices, height_selected, c.threshold, c.max_blobs);
    EXPECT_EQ(height_selected, c.selected);
    EXPECT_EQ(height_indices.size(), c.sizes.size() - c.selected.size());
}

INSTANTIATE_TEST_SUITE_P(Candidates, SizeSelection,
                         ::testing::Values(SizeCase{"StopsAtTheThreshold", {30, 50, 10}, 20.0f, 3, {1, 0}},
                                           SizeCase{"EqualIsNotAbove", {20, 21}, 20.0f, 3, {1}},
                                           SizeCase{"KeepsTheLastCandidate", {50, 40, 30}, 20.0f, 3, {0, 1}},
                                           SizeCase{"StopsAtTheBlobCount", {50, 40, 30, 25}, 20.0f, 2, {0}}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST(LargeBlobExtractorPara, DefaultsAreZeroAndTheSearchRecordGivesItsFiveFields) {
    alignas(geometric::LargeBlobExtractorPara) unsigned char storage[sizeof(geometric::LargeBlobExtractorPara)];
    // Filled with 0xFF bytes, the floats would read as NaN and the integer as -1, so a member
    // without an initialiser could not pass for zero by chance.
    std::memset(storage, 0xFF, sizeof storage);
    // Written without parentheses on purpose: with them, value-initialisation could zero the
    // members and hide a missing initialiser.
    const auto* defaults = new (storage) geometric::LargeBlobExtractorPara;
    EXPECT_EQ(defaults->minBlobArea_, 0.0f);
    EXPECT_EQ(defaults->minBlobWidth_, 0.0f);
    EXPECT_EQ(defaults->minBlobHeight_, 0.0f);
    EXPECT_EQ(defaults->coveredArea_, 0.0f);
    EXPECT_EQ(defaults->maxSelectedBlobs_, 0);

    geometric::CornerSearchPara search;
    // Each field gets its own number, so that a mix-up shows. This one, 11, must not turn up in
    // the extractor: the minimum area comes from minBlobSize_, not from the area fraction.
    search.areaFraction_ = 11.0f;
    search.minBlobWidth_ = 12.0f;
    search.minBlobHeight_ = 13.0f;
    search.maxSelectedBlobs_ = 14;
    search.minBlobSize_ = 15.0f;
    search.coveredAreaFraction_ = 16.0f;
    const geometric::LargeBlobExtractor extractor(search);
    EXPECT_EQ(extractor.minBlobArea_, 15.0f);
    EXPECT_EQ(extractor.minBlobWidth_, 12.0f);
    EXPECT_EQ(extractor.minBlobHeight_, 13.0f);
    EXPECT_EQ(extractor.coveredArea_, 16.0f);
    EXPECT_EQ(extractor.maxSelectedBlobs_, 14);
}

// Thresholds in pixels for the image tests: candidates from 3 pixels, a width or height
// above 30 selected, 2500 pixels to cover, three blobs a step.
geometric::LargeBlobExtractor test_extractor() {
    geometric::LargeBlobExtractor extractor;
    extractor.minBlobArea_ = 3.0f;
    extractor.minBlobWidth_ = 30.0f;
    extractor.minBlobHeight_ = 30.0f;
    extractor.coveredArea_ = 2500.0f;
    extractor.maxSelectedBlobs_ = 3;
    return extractor;
}

// On failure the lists keep what the caller had in them, so the return value has to be checked,
// not their size.
TEST(LargeBlobExtractor, AnEmptyPageSelectsNothingAndLeavesTheListsAlone) {
    const common::BasicImage page = page_of(100, 100, {});
    std::vector<int> xs{7}, ys{8};
    EXPECT_FALSE(test_extractor().obtain_large_blob(page, xs, ys, true, false));
    EXPECT_EQ(xs, std::vector<int>{7});
    EXPECT_EQ(ys, std::vector<int>{8});
}

TEST(LargeBlobExtractor, ASingleBlobGivesItsPixelsOrItsBoundary) {
    const Rect blob{10, 20, 40, 35};
    const common::BasicImage page = page_of(100, 100, {blob});
    // The lists start with one entry each, to show that points are appended and nothing is
    // cleared.
    std::vector<int> xs{-1}, ys{-1};
    ASSERT_TRUE(test_extractor().obtain_large_blob(page, xs, ys, false, false));
    EXPECT_EQ(xs.front(), -1);  // appended after what the lists held
    xs.erase(xs.begin());
    ys.erase(ys.begin());
    // The blob is 31 x 16, so 496 entries; with the equal set below, no pixel is given twice. It
    // is selected although it falls far short of the 2500 pixels to cover, being the only
    // candidate.
    EXPECT_EQ(xs.size(), static_cast<std::size_t>(blob.width() * blob.height()));
    EXPECT_EQ(point_set(xs, ys), pixels_of(blob, false));

    xs.clear();
    ys.clear();
    // The first flag switches from the full set of pixels to the boundary.
    ASSERT_TRUE(test_extractor().obtain_large_blob(page, xs, ys, true, false));
    EXPECT_EQ(point_set(xs, ys), pixels_of(blob, true));
}

TEST(LargeBlobExtractor, WidthAndHeightSelectionsFollowASettledAreaStep) {
    // A covers the target alone; of the rest, B is wide and D tall, C is neither.
    const Rect a{2, 2, 51, 81}, b{55, 90, 94, 91}, c{60, 10, 64, 14}, d{90, 10, 91, 44};
    // A has 50 x 80 = 4000 pixels and meets the target of 2500 by itself. B is 40 wide and D is 35
    // tall, both above 30, while C measures 5 x 5 and stays out. B and D have only 80 and 70
    // pixels, so their size alone brings them in.
    const common::BasicImage page = page_of(100, 100, {a, b, c, d});
    std::vector<int> xs, ys;
    ASSERT_TRUE(test_extractor().obtain_large_blob(page, xs, ys, true, false));
    EXPECT_EQ(point_set(xs, ys), united({pixels_of(a, true), pixels_of(b, true), pixels_of(d, true)}));
}

TEST(LargeBlobExtractor, ABlobEndingAtTheSecondLastColumnLosesItsLastTwoColumns) {
    const Rect blob{60, 20, 98, 50};  // right edge at width - 2
    const common::BasicImage page = page_of(100, 100, {blob});
    std::vector<int> xs, ys;
    ASSERT_TRUE(test_extractor().obtain_large_blob(page, xs, ys, true, false));
    // The outline points in column 98 are missing and nothing replaces them, so the expected
    // outline stays open on the right.
    PointSet expected;
    for (const auto& p : pixels_of(blob, true))
        if (p.first <= 97) expected.insert(p);
    EXPECT_EQ(point_set(xs, ys), expected);
}

TEST(LargeBlobContourExtractor, KeepsEveryBlobLargeInAreaWidthOrHeightWithoutRowOne) {
    // 200 x 100: area from 2000 pixels, width from 10, height from 5.
    const Rect by_area{20, 1, 69, 40}, by_width{100, 60, 109, 60}, by_height{150, 60, 150, 64}, small{180, 80, 188, 83};
    // The three large blobs sit exactly on their limits: 50 x 40 = 2000 pixels, 10 wide, 5 tall.
    // The small one, 9 x 4, misses each of them. Reaching a limit is therefore enough here, unlike
    // in the width and height steps above.
    const common::BasicImage page = page_of(200, 100, {by_area, by_width, by_height, small});
    // A different class from geometric::LargeBlobExtractor: it is constructed from the page, whose
    // 20000 pixels go with a minimum area of a tenth and a target of a quarter.
    geometric_test::LargeBlobExtractor extractor(page);
    EXPECT_EQ(extractor.minBlobArea_, 2000.0f);
    EXPECT_EQ(extractor.coveredArea_, 5000.0f);
    EXPECT_EQ(extractor.maxSelectedBlobs_, 3);
    std::vector<int> xs, ys;
    ASSERT_TRUE(extractor.obtain_large_blob(page, xs, ys));
    // The top edge of this blob lies in row 1, so its outline is expected without that whole edge.
    PointSet area_rim;
    for (const auto& p : pixels_of(by_area, true))
        if (p.second != 1) area_rim.insert(p);
    EXPECT_EQ(point_set(xs, ys), united({area_rim, pixels_of(by_width, true), pixels_of(by_height, true)}));

    const common::BasicImage blank = page_of(200, 100, {small});
    xs.clear();
    ys.clear();
    EXPECT_FALSE(extractor.obtain_large_blob(blank, xs, ys));
    EXPECT_TRUE(xs.empty());
}

TEST(AnalysisBlobExtractor, GivesTheWholeContourAndBoxOfEachLargeBlob) {
    const Rect by_area{20, 1, 69, 40}, by_width{100, 60, 109, 60}, by_height{150, 60, 150, 64}, small{180, 80, 188, 83};
    const common::BasicImage page = page_of(200, 100, {by_area, small, by_width, by_height});
    // One entry is already present in each list, so that appending can be told from overwriting;
    // the loop below therefore starts at 1.
    std::vector<std::vector<geometric::Geocoordinate<int>>> contours(1);
    std::vector<geometric::Geobox<int>> boxes(1);
    EXPECT_EQ(geometric_test::AnalysisBlobExtractor().extract_analysis_blobs(page, contours, boxes), 0);
    ASSERT_EQ(contours.size(), 4u);
    ASSERT_EQ(boxes.size(), 4u);
    std::vector<PointSet> found;
    for (std::size_t k = 1; k < contours.size(); ++k) {
        std::vector<int> xs, ys;
        for (const auto& p : contours[k]) {
            xs.push_back(p.x);
            ys.push_back(p.y);
            // Contour k and box k belong to the same blob.
            EXPECT_TRUE(p.x >= boxes[k].minX_ && p.x <= boxes[k].maxX_ && p.y >= boxes[k].minY_ &&
                        p.y <= boxes[k].maxY_);
        }
        found.push_back(point_set(xs, ys));
    }
    // Row 1 is kept, unlike in the extractors of the Hough searches.
    EXPECT_EQ(united(found), united({pixels_of(by_area, true), pixels_of(by_width, true), pixels_of(by_height, true)}));

    contours.clear();
    boxes.clear();
    // Finding nothing also returns 0, unlike the false of the other extractors, so a caller has to
    // look at the lists.
    EXPECT_EQ(geometric_test::AnalysisBlobExtractor().extract_analysis_blobs(page_of(200, 100, {small}), contours,
                                                                             boxes),
              0);
    EXPECT_TRUE(contours.empty());
    EXPECT_TRUE(boxes.empty());
}

// std::bad_cast is what a failed dynamic_cast to a reference throws; each of the three extractors
// has to report an image of a foreign class this way and not read it as its own.
TEST(LargeBlobExtractors, RefuseAnImageOfAnotherClass) {
    const test_support::ShiftedBinary foreign(40, 30, 3);
    std::vector<int> xs, ys;
    EXPECT_THROW(test_extractor().obtain_large_blob(foreign, xs, ys, true, false), std::bad_cast);
    EXPECT_THROW(geometric_test::LargeBlobExtractor(foreign).obtain_large_blob(foreign, xs, ys), std::bad_cast);
    std::vector<std::vector<geometric::Geocoordinate<int>>> contours;
    std::vector<geometric::Geobox<int>> boxes;
    EXPECT_THROW(geometric_test::AnalysisBlobExtractor().extract_analysis_blobs(foreign, contours, boxes),
                 std::bad_cast);
}

}  // namespace
