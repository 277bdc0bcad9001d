/*
 * Tests the way from a photo to the four page sides, first as a whole and then in its parts. The
 * chain tests run contour image, blob extraction and boundary estimation on tilted pages and
 * measure how far each found line lies from the true side. The selection tests feed boxes and
 * contours made by hand to the selector, which picks at most two blobs by area and then gives each
 * a state by its shape. The last test checks the polygon measures on a ring small enough to work
 * out by hand.
 */
#include "geometric/pagesides/blob_boundary_estimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "blob_chain.h"
#include "geometric/pagesides/blob_candidate_selector.h"
#include "geometric/pagesides/polygon_measures.h"
#include "photo_cases.h"

namespace {

using geometric::Geobox;
using geometric::Geocoordinate;
using geometric_test::BlobBoundaryEstimator;
using geometric_test::BlobCandidate;
using geometric_test::BlobCandidateSelector;
using namespace photo_cases;

// Every side of the array is set and lies within tolerance(side) of the page side along its
// visible stretch.
template <typename Tolerance>
void expect_page_sides(const Photo& photo, const geometric_test::BoundingLineArrayWrapper& array, Tolerance tolerance) {
    // The same number indexes the boundary array and is cast to the photo's Side, so both must
    // list the sides in the same order.
    for (int k = 0; k < 4; ++k) {
        const geometric_test::BoundingLine& side = array.boundaries_[k];
        // A failed ASSERT leaves only this helper, not the calling test; it keeps the distance
        // from being taken from an unset line.
        ASSERT_TRUE(side.is_valid()) << "side " << k;
        EXPECT_LE(photo.distance_along_side(static_cast<Side>(k), side.line_.a, side.line_.b, side.line_.c),
                  tolerance(static_cast<Side>(k)))
            << "side " << k;
    }
}

class BinaryChain : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(BinaryChain, FindsTheFourSidesWithinTheContourImagesReach) {
    const Photo& photo = photo_of(GetParam());
    const blob_chain::Result result = blob_chain::run(photo.image(), false);
    ASSERT_EQ(result.status, BlobBoundaryEstimator::BOUNDARIES_SETTLED);
    EXPECT_EQ(result.state, 0);
    expect_page_sides(photo, *result.wrapper, [&](Side s) { return dilated_reach(photo, s); });
}

// Pages of 280 x 340 pixels in a 640 x 480 photo, tilted up to 30 degrees and seen at a
// slant, on a textured ground; two reach beyond the frame at a corner.
INSTANTIATE_TEST_SUITE_P(Photos, BinaryChain,
                         ::testing::Values(PhotoCase{"Level", 0.0, 0.1, 320.0, 240.0},
                                           PhotoCase{"Tilted10", 10.0, 0.1, 322.0, 238.0},
                                           PhotoCase{"Tilted20", 20.0, 0.1, 318.0, 242.0},
                                           PhotoCase{"Tilted30", 30.0, 0.12, 320.0, 245.0},
                                           PhotoCase{"Tilted30Square", 30.0, 0.0, 320.0, 245.0, 280, 340, 22, 4},
                                           PhotoCase{"TiltedBack25", -25.0, 0.08, 315.0, 240.0},
                                           PhotoCase{"CutTopLeft", 15.0, 0.1, 200.0, 180.0},
                                           PhotoCase{"CutBottomRight", 25.0, 0.1, 450.0, 300.0}),
                         name_of);

class EdgeChain : public ::testing::TestWithParam<PhotoCase> {};

// The edge contour image adds the half pixel by which an edge pixel may lie outside the page
// to the reach of its dilation.
TEST_P(EdgeChain, FindsTheFourSidesWithinAPixelOfTheContourImagesReach) {
    const Photo& photo = photo_of(GetParam());
    const blob_chain::Result result = blob_chain::run(photo.image(), true);
    ASSERT_EQ(result.status, BlobBoundaryEstimator::BOUNDARIES_SETTLED);
    // The whole pixel added here covers the half pixel named above and leaves another half for the
    // fit.
    expect_page_sides(photo, *result.wrapper, [&](Side s) { return dilated_reach(photo, s) + 1.0; });
}

INSTANTIATE_TEST_SUITE_P(Photos, EdgeChain,
                         ::testing::Values(PhotoCase{"Level", 0.0, 0.1, 320.0, 240.0},
                                           PhotoCase{"Tilted20", 20.0, 0.1, 318.0, 242.0},
                                           PhotoCase{"Tilted30", 30.0, 0.12, 320.0, 245.0}),
                         name_of);

// The estimator is called directly here, because blob_chain::run returns before creating it when
// there are no boxes.
TEST(BlobBoundaryEstimator, WithoutCandidatesTheSidesAreClearedAndNotEnoughIsFound) {
    common::BasicImage flat(300, 400, common::IMAGE_GRAY);
    geometric_test::BoundingLineArrayWrapper array(400, 300, flat);
    // The left side starts out as the line x = 50, so the final check shows that old sides are
    // cleared and not merely left unset.
    array.boundaries_[geometric::BOUNDING_LINE_LEFT] =
        geometric_test::BoundingLine(geometric::GeolineBase(1.0, 0.0, -50.0), geometric::BOUNDING_LINE_LEFT, 400, 300,
                                     geometric::BOUNDING_LINE_TYPE_CONTOUR);
    const BlobBoundaryEstimator::Contours contours;
    const BlobBoundaryEstimator::Boxes boxes;
    BlobBoundaryEstimator estimator(contours, boxes, array);
    EXPECT_EQ(estimator.estimate_blob_lines(), BlobBoundaryEstimator::NOT_ENOUGH_BOUNDARIES);
    EXPECT_EQ(estimator.state_, -1);
    EXPECT_TRUE(array.are_four_boundaries_invalid());
}

// A selector over blobs given by their boxes alone (each contour its box's two corners) on
// a 400 x 300 image: the area threshold is 24000, half of it 12000.
struct Selection {
    // Members are built in this order, and the later ones take the earlier ones: the array needs
    // the image, the estimator the contours, boxes and array, and the selector the estimator.
    // Reordering them would hand over objects that are not yet built.
    common::BasicImage image{300, 400, common::IMAGE_GRAY};
    geometric_test::BoundingLineArrayWrapper array{400, 300, image};
    BlobBoundaryEstimator::Contours contours;
    BlobBoundaryEstimator::Boxes boxes;
    BlobBoundaryEstimator estimator{contours, boxes, array};
    BlobCandidateSelector selector{estimator};

    explicit Selection(const std::vector<Geobox<int>>& blob_boxes) {
        // The estimator and selector already exist at this point, with both vectors empty. The
        // tests work because the two look at these same vectors, so fill them in place and keep
        // contour k and box k for the same blob.
        boxes = blob_boxes;
        for (const Geobox<int>& b : boxes) contours.push_back({{b.minX_, b.minY_}, {b.maxX_, b.maxY_}});
    }
    std::vector<int> by_area() {
        std::vector<BlobCandidate> candidates;
        // The measure is passed as a member function, so the threshold must be in its unit, here
        // pixels of box area; 24000 is a fifth of the 400 x 300 image.
        selector.select_two_largest(candidates, &Geobox<int>::area, 24000);
        std::vector<int> indices;
        for (const BlobCandidate& c : candidates) indices.push_back(c.blob_index);
        return indices;
    }
};

// Boxes are (right, bottom, left, top).
struct SelectionCase {
    std::string name;
    std::vector<Geobox<int>> boxes;
    std::vector<int> candidates;
};

class TwoLargest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(TwoLargest, ByAreaAgainstTheImageShare) {
    Selection selection(GetParam().boxes);
    EXPECT_EQ(selection.by_area(), GetParam().candidates);
}

// The expected indices are in order of rank, not of input. The free blob of about 14000 pixels
// lies between half the threshold and the threshold and is the only candidate of its row, while
// the one of about 8200 is below half and gives none. In the row with a blob on the borders, the
// free one of about 39000 pixels leads although the other covers about 60000. Two boxes of equal
// size keep their input order.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TwoLargest,
    ::testing::Values(
        SelectionCase{"InnerBlobIsDropped", {{390, 290, 10, 10}, {300, 250, 60, 60}}, {0}},
        SelectionCase{"SecondBesideTheFirstStays", {{390, 140, 10, 10}, {300, 290, 60, 150}}, {0, 1}},
        SelectionCase{"SmallFreeBlobEndsTheSearch", {{200, 200, 60, 100}, {390, 290, 300, 180}}, {0}},
        SelectionCase{"SmallBlobOnThreeSidesLooksFurther", {{120, 299, 0, 0}, {300, 140, 160, 20}}, {0, 1}},
        SelectionCase{"ALargeFreeBlobGoesBeforeOneOnTheBorders", {{399, 299, 200, 0}, {190, 250, 20, 20}}, {1, 0}},
        SelectionCase{"EqualBlobsTheFirstLeads", {{170, 170, 10, 10}, {390, 290, 230, 130}}, {0, 1}},
        SelectionCase{"BelowHalfTheShareIsNoCandidate", {{100, 100, 10, 10}}, {}}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

TEST(BlobCandidateSelector, ASingleBlobIsOneCandidateAndUsedOnce) {
    Selection selection({{390, 290, 10, 10}});
    std::vector<BlobCandidate> candidates;
    selection.selector.select_candidates(candidates);
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].blob_index, 0);
    EXPECT_EQ(candidates[0].state, 1);
    EXPECT_FALSE(candidates[0].below_threshold);
    // Selecting a blob also marks it as taken, so a later search on the same selector does not get
    // it again.
    EXPECT_FALSE(selection.selector.is_available(0));
}

// Each row: the contour (a straight run of points or a ring), the box's short side, and the
// state the classification gives.
struct ShapeCase {
    std::string name;
    // Chooses the contour only; the box is set separately through short_side, so shape and
    // thickness can be varied independently.
    bool elongated;
    int short_side;
    int state;
};

class CandidateShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CandidateShapes, ThinElongatedBlobsAreSkipped) {
    const ShapeCase& c = GetParam();
    std::vector<Geocoordinate<int>> contour;
    if (c.elongated) {
        for (int x = 0; x < 300; ++x) contour.push_back({50 + x, 100});
    } else {
        // Two rows of 100 points, 99 pixels apart, spread about equally in both directions, so the
        // shape has no long axis. The points jump between the rows and are not in tracing order.
        for (int k = 0; k < 100; ++k) contour.push_back({100 + k, 100}), contour.push_back({100 + k, 199});
    }
    // Wider than tall: the short side is measured against the image height, 300.
    Selection selection({{349, 100 + c.short_side - 1, 50, 100}});
    // Replaces the two corners that the constructor stored as the contour, while the box keeps its
    // 300 columns and short_side rows.
    selection.contours[0] = contour;
    // The candidate is made by hand, so the classification is tested without the area selection
    // before it.
    std::vector<BlobCandidate> candidates(1);
    candidates[0].blob_index = 0;
    selection.selector.classify_candidates(candidates);
    EXPECT_EQ(candidates[0].state, c.state);
}

// A tenth of the image height is 30. An elongated blob below it (20) gets state 0 and is skipped,
// one above it (40) gets 2, and exactly 30 gets 1 like a round blob. The round row has the same
// thin box of 20, so thinness alone does not lead to a skip.
INSTANTIATE_TEST_SUITE_P(Shapes, CandidateShapes,
                         ::testing::Values(ShapeCase{"Round", false, 20, 1}, ShapeCase{"ThinLine", true, 20, 0},
                                           ShapeCase{"ThickBand", true, 40, 2},
                                           ShapeCase{"ExactlyATenth", true, 30, 1}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(PolygonMeasures, AreaAndPerimeterAgainstTheBox) {
    // The contour through the pixel centres of a 11 x 6 rectangle: a 10 x 5 polygon, traced
    // counter-clockwise (the orientation is corrected).
    const std::vector<Geocoordinate<int>> ring{{0, 0}, {0, 5}, {10, 5}, {10, 0}};
    const Geobox<int> box(10, 5, 0, 0);
    float area = 0.0f, perimeter = 0.0f;
    // The polygon runs through pixel centres but the box counts whole pixels: area 10 x 5 = 50
    // against 11 x 6 = 66, perimeter 2 x (10 + 5) = 30 against 2 x (11 + 6) = 34.
    geometric::calculate_polygon_inner_outer_ratio(ring, box, area, perimeter);
    EXPECT_FLOAT_EQ(area, 50.0f / 66.0f);
    EXPECT_FLOAT_EQ(perimeter, 30.0f / 34.0f);
    EXPECT_DOUBLE_EQ(geometric::calculate_polygon_thickness(ring, box), 50.0 / 66.0);

    const std::vector<Geocoordinate<int>> segment{{0, 0}, {10, 5}};
    // Two points enclose no area, so the thickness is exactly 0.
    EXPECT_EQ(geometric::calculate_polygon_thickness(segment, box), 0.0);
}

}  // namespace
