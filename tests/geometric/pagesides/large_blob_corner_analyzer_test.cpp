/*
 * Exercises the search for the four page sides that dilates a binary image and tries again when a
 * pass finds nothing. Images without a page check that the repetition ends and leaves the input
 * alone; edge images of photographed pages go through the analyzer and then the strict corner
 * estimator, whose corners are compared with the true ones.
 */
#include "geometric/pagesides/large_blob_corner_analyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "geometric/pagesides/boundingline_corners_estimators.h"
#include "geometric/pagesides/edge_extractors.h"
#include "photo_cases.h"

namespace {

using namespace photo_cases;
using geometric::Geocoordinate;
using geometric_test::BoundingLines;
using geometric_test::LargeBlobCornerAnalyzer;

// The repetition is bounded: a blank image stops after one pass (dilating it changes
// nothing), sparse specks, which every dilation grows, after the bounded number of dilations.
TEST(LargeBlobCornerAnalyzer, EndsWhenNothingIsFound) {
    const LargeBlobCornerAnalyzer analyzer;
    BoundingLines lines;
    const common::BasicImage blank(120, 160, common::IMAGE_BINARY);
    EXPECT_EQ(analyzer.extract_bounding_lines(blank, lines), -1);
    EXPECT_EQ(analyzer.passes(), 1);
    EXPECT_TRUE(lines.lines_.empty());

    common::BasicImage speckled(120, 160, common::IMAGE_BINARY);
    // A fixed seed gives the same specks on each run.
    std::uint32_t state = 7;
    for (int y = 0; y < speckled.height(); ++y) {
        for (int x = 0; x < speckled.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // The top byte is zero for about one value in 256, which sets around 75 of the 19200
            // pixels.
            if ((state >> 24) == 0) speckled.set_pixel(x, y, 1);
        }
    }
    // The analyzer dilates while it searches; this copy shows that the caller's image is not what
    // gets dilated.
    const common::BasicImage before(speckled);
    EXPECT_EQ(analyzer.extract_bounding_lines(speckled, lines), -1);
    // One more than the dilations, because the first pass looks at the image as it was given.
    EXPECT_EQ(analyzer.passes(), LargeBlobCornerAnalyzer::kMaximumDilations + 1);
    for (int y = 0; y < speckled.height(); ++y) {
        for (int x = 0; x < speckled.width(); ++x) ASSERT_EQ(speckled.get_pixel(x, y), before.get_pixel(x, y));
    }
}

class LargeBlobSides : public ::testing::TestWithParam<PhotoCase> {};

// On the edge image of a photographed page the analyzer gives one side per position, and the
// strict estimator's crossings lie within 1 % of the page diagonal of the true corners.
TEST_P(LargeBlobSides, FourSidesWhoseCrossingsAreThePageCorners) {
    const Photo& photo = photo_of(GetParam());
    common::BasicImage edges;
    geometric_test::CannyEdgeExtractor().extract_edges(photo.image(), edges);
    BoundingLines lines;
    ASSERT_EQ(LargeBlobCornerAnalyzer().extract_bounding_lines(edges, lines), 0);
    ASSERT_EQ(lines.lines_.size(), 4u);
    std::set<int> positions;
    for (const geometric::BoundingLine& line : lines.lines_) positions.insert(line.position_);
    // Together with the count of four, this means that no position occurs twice.
    EXPECT_EQ(positions, (std::set<int>{0, 1, 2, 3}));
    std::vector<Geocoordinate<float>> corners;
    ASSERT_EQ(geometric_test::StrictBoundinglineCornerEstimator().estimate_corners(lines, corners), 0);
    const auto& truth = photo.corners();
    // Corners 0 and 2 are opposite each other, so the tolerance scales with the page and not with
    // the image.
    const double diagonal = std::hypot(truth[2].x - truth[0].x, truth[2].y - truth[0].y);
    for (std::size_t k = 0; k < 4; ++k) {
        // Compared by index: the estimator has to give the corners in the photo's order.
        EXPECT_LE(std::hypot(corners[k].x - truth[k].x, corners[k].y - truth[k].y), 0.01 * diagonal) << "corner " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Photos, LargeBlobSides,
                         ::testing::Values(PhotoCase{"Upright", 0.0, 0.0, 320.0, 240.0},
                                           PhotoCase{"Tilted12", 12.0, 0.0, 320.0, 240.0},
                                           PhotoCase{"KeystoneTilted5", -5.0, 0.15, 310.0, 250.0}),
                         name_of);

}  // namespace
