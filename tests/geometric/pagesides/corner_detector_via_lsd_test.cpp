#include "geometric/pagesides/corner_detector_via_lsd.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometric/lines/page_fixtures.h"
#include "photo_cases.h"

namespace {

using geometric::Geocoordinate;
using geometric_test::BlobBoundaryEstimator;
using geometric_test::BoundingLineArrayWrapper;
using geometric_test::CornerDetectorViaLsd;
using namespace page_fixtures;
using namespace photo_cases;

struct Probe : CornerDetectorViaLsd {
    using CornerDetectorViaLsd::CornerDetectorViaLsd;
    using CornerDetectorViaLsd::generate_anchor_points;

    // Replaces the detected segments by ones through the given end points.
    void use_segments(const std::vector<std::vector<double>>& ends) {
        segments_.clear();
        for (const std::vector<double>& e : ends) {
            geometric::LineSegmentRect s;
            s.x1 = e[0];
            s.y1 = e[1];
            s.x2 = e[2];
            s.y2 = e[3];
            segments_.push_back(s);
        }
    }
};

// A flat grey image, on which the detector finds no segment.
common::BasicImage flat_image(int width, int height) {
    common::BasicImage image(height, width, common::IMAGE_GRAY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.row(y)[x] = 128;
    return image;
}

// Each row: counts at some angle bins and the dominant angles the smoothed histogram gives.
struct PeakCase {
    std::string name;
    std::vector<std::pair<int, float>> counts;
    int horizontal, vertical;
};

class DominantAngles : public ::testing::TestWithParam<PeakCase> {};

// A spike at bin t spreads over bins t - 10 to t + 10 (within [0, 179]), all equal, so the peak
// is the middle of what is left of that run.
TEST_P(DominantAngles, PeaksOfTheSmoothedHistogram) {
    const PeakCase& c = GetParam();
    std::vector<float> histogram(CornerDetectorViaLsd::kAngleBins, 0.0f);
    for (const auto& [bin, count] : c.counts) histogram[bin] = count;
    int horizontal = -1, vertical = -1;
    CornerDetectorViaLsd::find_dominant_angles(CornerDetectorViaLsd::smooth_histogram(histogram), horizontal, vertical);
    EXPECT_EQ(horizontal, c.horizontal);
    EXPECT_EQ(vertical, c.vertical);
}

INSTANTIATE_TEST_SUITE_P(
    Histograms, DominantAngles,
    ::testing::Values(
        // 90 leads (vertical); the spike at 0 has no bins below it, so its run is 0..10.
        PeakCase{"VerticalFamilyLeads", {{90, 40.0f}, {0, 20.0f}}, 5, 90},
        // 10 leads; 40 lies 30 degrees off (its run begins at 31, past the band cleared around
        // 10) and is skipped for 120.
        PeakCase{"SecondPeakOfTheSameFamilyIsSkipped", {{10, 50.0f}, {40, 30.0f}, {120, 20.0f}}, 10, 120},
        // 178 and 2 are one family across the half turn, which the smoothing does not wrap.
        PeakCase{"NoWrapAroundTheHalfTurn", {{178, 40.0f}, {2, 35.0f}, {95, 20.0f}}, 173, 95},
        // Of two runs of equal height the first is the peak.
        PeakCase{"FirstOfEqualPeaks", {{60, 10.0f}, {150, 10.0f}}, 150, 60}),
    [](const ::testing::TestParamInfo<PeakCase>& info) { return info.param.name; });

TEST(CornerDetectorViaLsd, FoldedAngleDifferenceAndPageSides) {
    EXPECT_EQ(CornerDetectorViaLsd::folded_angle_difference(5, 175), 10);
    EXPECT_EQ(CornerDetectorViaLsd::folded_angle_difference(0, 90), 90);
    EXPECT_EQ(CornerDetectorViaLsd::folded_angle_difference(0, 91), 89);
    // The page lies below a top side, above a bottom side, right of a left side and left of a
    // right side, whichever way the side leans.
    for (const double angle : {80.0, 100.0}) {
        geometric::GeolineBasePoints<int> side;
        side.use_angle_and_point(angle, Geocoordinate<int>(100, 200));
        EXPECT_TRUE(CornerDetectorViaLsd::is_on_page_side(side, {140, 200}, kLeft)) << angle;
        EXPECT_FALSE(CornerDetectorViaLsd::is_on_page_side(side, {60, 200}, kLeft)) << angle;
        EXPECT_TRUE(CornerDetectorViaLsd::is_on_page_side(side, {60, 200}, kRight)) << angle;
        EXPECT_FALSE(CornerDetectorViaLsd::is_on_page_side(side, {140, 200}, kRight)) << angle;
    }
    const geometric::GeolineBase top = line_at_angle(8.0);
    EXPECT_TRUE(CornerDetectorViaLsd::is_on_page_side(top, {100, 40}, kTop));
    EXPECT_FALSE(CornerDetectorViaLsd::is_on_page_side(top, {100, 0}, kTop));
    EXPECT_TRUE(CornerDetectorViaLsd::is_on_page_side(top, {100, 0}, kBottom));
}

TEST(CornerDetectorViaLsd, AnImageWithoutSegmentsGivesNothing) {
    const common::BasicImage image = flat_image(200, 150);
    BoundingLineArrayWrapper array(200, 150, image);
    const std::vector<Geocoordinate<float>> vertices = array.vertices_;
    CornerDetectorViaLsd detector(array);
    EXPECT_TRUE(detector.segments_.empty());
    EXPECT_EQ(detector.pick_up_boundaries(), BlobBoundaryEstimator::NOTHING_USABLE);
    EXPECT_TRUE(detector.horizontalCandidates_.empty());
    EXPECT_TRUE(detector.verticalCandidates_.empty());
    Geocoordinate<double> point(0.0, 0.0);
    EXPECT_EQ(detector.search_vanishing_point_on_lsd_lines(geometric::DIRECTION_HORIZONTAL, point, false),
              geometric::VANISHING_POINT_NONE);
    EXPECT_EQ(detector.search_vanishing_point_on_lsd_lines(geometric::DIRECTION_VERTICAL, point, false),
              geometric::VANISHING_POINT_NONE);
    EXPECT_TRUE(array.vertices_ == vertices);
    EXPECT_EQ(detector.innerRight_, 194);
    EXPECT_EQ(detector.innerBottom_, 144);
}

// On a level page the sides' segments fall into the families they bound: the top and bottom
// edges into the horizontal list, the left and right edges into the vertical one.
TEST(CornerDetectorViaLsd, TheSidesOfALevelPageFallIntoTheirFamilies) {
    const Photo& photo = photo_of({"Level", 0.0, 0.1, 320.0, 240.0});
    BoundingLineArrayWrapper array(640, 480, photo.image());
    CornerDetectorViaLsd detector(array);
    detector.search_boundary_candidates();
    ASSERT_EQ(detector.lines_.size(), detector.segments_.size());
    // The segment of the list lying along the side over at least 50 pixels.
    const auto along = [&](const std::vector<CornerDetectorViaLsd::LineSegmentIndex>& list, Side side) {
        for (const CornerDetectorViaLsd::LineSegmentIndex& entry : list) {
            const geometric::GeolineBasePoints<int>& line = detector.lines_[entry.index];
            if (line.length() >= 50.0 && photo.distance_along_side(side, line.a, line.b, line.c) < 60.0) {
                const auto ends = photo.side(side);
                const double norm = std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
                const auto off = [&](const Geocoordinate<int>& p) {
                    return std::fabs((ends[1].x - ends[0].x) * (ends[0].y - p.y) -
                                     (ends[0].x - p.x) * (ends[1].y - ends[0].y)) /
                           norm;
                };
                if (off(line.points[0]) <= 2.0 && off(line.points[1]) <= 2.0) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(along(detector.horizontalCandidates_, photographed_page::kTop));
    EXPECT_TRUE(along(detector.horizontalCandidates_, photographed_page::kBottom));
    EXPECT_TRUE(along(detector.verticalCandidates_, photographed_page::kLeft));
    EXPECT_TRUE(along(detector.verticalCandidates_, photographed_page::kRight));
    EXPECT_FALSE(along(detector.horizontalCandidates_, photographed_page::kLeft));
    EXPECT_FALSE(along(detector.verticalCandidates_, photographed_page::kTop));
}

// Two converging near-vertical segments meet at (200, -1480); the two horizontal ones are
// parallel, so the horizontal sides are drawn level through the top and bottom anchors.
// Anchors: left (50, 100) and right (350, 100) from the first horizontal segment, whose second
// end is also the top anchor (ties take the second end); bottom (340, 300).
TEST(CornerDetectorViaLsd, OneVanishingPointAndTheAnchorsGiveTheCorners) {
    const common::BasicImage image = flat_image(400, 400);
    BoundingLineArrayWrapper array(400, 400, image);
    Probe detector(array);
    detector.use_segments({{50, 100, 350, 100}, {60, 300, 340, 300}, {100, 120, 90, 280}, {300, 120, 310, 280}});
    ASSERT_EQ(detector.pick_up_boundaries(), BlobBoundaryEstimator::BOUNDARIES_SETTLED);
    ASSERT_EQ(detector.horizontalCandidates_.size(), 2u);
    ASSERT_EQ(detector.verticalCandidates_.size(), 2u);
    const double spread = 150.0 * (300.0 + 1480.0) / (100.0 + 1480.0);
    const double expected[4][2] = {{50.0, 100.0}, {350.0, 100.0}, {200.0 + spread, 300.0}, {200.0 - spread, 300.0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(array.vertices_[k].x, expected[k][0], 0.01) << "corner " << k;
        EXPECT_NEAR(array.vertices_[k].y, expected[k][1], 0.01) << "corner " << k;
    }
}

// The same page, each segment reaching into the 5-pixel margin at one end: the vertical
// vanishing point is found as before, but no segment end may anchor a side, so there is
// nothing to draw the sides through and the search fails with the vertices untouched.
TEST(CornerDetectorViaLsd, WithoutAnAnchorNoCornersAreDrawn) {
    const common::BasicImage image = flat_image(400, 400);
    BoundingLineArrayWrapper array(400, 400, image);
    const std::vector<Geocoordinate<float>> vertices = array.vertices_;
    Probe detector(array);
    detector.use_segments({{3, 100, 350, 100}, {60, 300, 397, 300}, {100, 120, 82, 396}, {292, 3, 310, 280}});
    detector.search_boundary_candidates();
    ASSERT_EQ(detector.horizontalCandidates_.size(), 2u);
    ASSERT_EQ(detector.verticalCandidates_.size(), 2u);
    Geocoordinate<double> point(0.0, 0.0);
    ASSERT_EQ(detector.search_vanishing_point_on_lsd_lines(geometric::DIRECTION_VERTICAL, point, false),
              geometric::VANISHING_POINT_FOUND);
    EXPECT_EQ(detector.pick_up_boundaries(), BlobBoundaryEstimator::NOTHING_USABLE);
    EXPECT_TRUE(array.vertices_ == vertices);
}

// Both families parallel: no vanishing point is found, and no corners are drawn; the search
// fails instead of reporting the array's untouched vertices as the page.
TEST(CornerDetectorViaLsd, BothFamiliesParallelIsAFailure) {
    const common::BasicImage image = flat_image(400, 400);
    BoundingLineArrayWrapper array(400, 400, image);
    const std::vector<Geocoordinate<float>> vertices = array.vertices_;
    Probe detector(array);
    detector.use_segments({{50, 100, 350, 100}, {60, 300, 340, 300}, {100, 120, 100, 280}, {300, 120, 300, 280}});
    EXPECT_EQ(detector.pick_up_boundaries(), BlobBoundaryEstimator::NOTHING_USABLE);
    EXPECT_TRUE(array.vertices_ == vertices);
}

TEST(CornerDetectorViaLsd, SegmentsInTheMarginNeverAnchor) {
    const common::BasicImage image = flat_image(400, 300);
    BoundingLineArrayWrapper array(400, 300, image);
    Probe detector(array);
    // The first reaches column 4 and row 295, past the inner box [5, 394] x [5, 294]; the
    // second ends on it, which counts as inside.
    detector.use_segments({{4, 150, 200, 140}, {100, 295, 300, 290}, {5, 100, 394, 110}, {120, 294, 130, 50}});
    detector.search_boundary_candidates();
    Geocoordinate<int> left, right, top, bottom;
    detector.generate_anchor_points(left, right, top, bottom);
    EXPECT_EQ(left, Geocoordinate<int>(5, 100));
    EXPECT_EQ(right, Geocoordinate<int>(394, 110));
    EXPECT_EQ(top, Geocoordinate<int>(130, 50));
    EXPECT_EQ(bottom, Geocoordinate<int>(120, 294));
}

// The previous array's top side (y = 100 + 0.1 x) seeds the anchors: the top anchor is its
// higher end, left and right its ends; a segment straddling it does not anchor.
TEST(CornerDetectorViaLsd, ThePreviousTopSideSeedsTheAnchors) {
    const common::BasicImage image = flat_image(400, 300);
    auto previous = boost::make_shared<BoundingLineArrayWrapper>(400, 300, image);
    previous->boundaries_[kTop] = side_through(kTop, {20, 102}, {380, 138});
    previous->boundaries_[kBottom] = side_through(kBottom, {20, 280}, {380, 280});
    BoundingLineArrayWrapper array(400, 300, image);
    array.previousWrapper_ = previous;
    Probe detector(array);
    detector.use_segments({{10, 90, 390, 160}, {100, 150, 300, 180}, {30, 200, 40, 260}});
    detector.search_boundary_candidates();
    Geocoordinate<int> left, right, top, bottom;
    detector.generate_anchor_points(left, right, top, bottom);
    EXPECT_EQ(top, Geocoordinate<int>(20, 102));
    EXPECT_EQ(left, Geocoordinate<int>(20, 102));
    EXPECT_EQ(right, Geocoordinate<int>(380, 138));
    EXPECT_EQ(bottom, Geocoordinate<int>(40, 260));
}

// A trusted previous array with its right side missing: the longest vertical segment the
// array accepts completes it, without vanishing points, and the array holds four sides.
TEST(CornerDetectorViaLsd, CompletesTheMissingSideOfATrustedPreviousArray) {
    const Photo& photo = photo_of({"Level", 0.0, 0.1, 320.0, 240.0});
    const auto corner = [&](int k) {
        return Geocoordinate<int>(static_cast<int>(std::lround(photo.corners()[k].x)),
                                  static_cast<int>(std::lround(photo.corners()[k].y)));
    };
    auto previous = boost::make_shared<BoundingLineArrayWrapper>(640, 480, photo.image());
    previous->boundaries_[kLeft] = side_through(kLeft, corner(3), corner(0));
    previous->boundaries_[kTop] = side_through(kTop, corner(0), corner(1));
    previous->boundaries_[kBottom] = side_through(kBottom, corner(3), corner(2));
    previous->calculate_vertex();
    ASSERT_TRUE(previous->can_be_trusted_as_previous_wrapper());
    BoundingLineArrayWrapper array(640, 480, photo.image());
    array.previousWrapper_ = previous;
    CornerDetectorViaLsd detector(array);
    ASSERT_EQ(detector.pick_up_boundaries(), BlobBoundaryEstimator::BOUNDARIES_SETTLED);
    ASSERT_TRUE(array.are_four_boundaries_valid());
    EXPECT_GT(array.scores_[0], 50.0);
    const geometric_test::BoundingLine& right = array.boundaries_[kRight];
    EXPECT_LE(photo.distance_along_side(photographed_page::kRight, right.line_.a, right.line_.b, right.line_.c), 2.0);
    EXPECT_EQ(array.boundaries_[kTop].line_, previous->boundaries_[kTop].line_);
}

TEST(CornerDetectorViaLsd, ACopyKeepsItsSegmentsWhenTheOriginalIsGone) {
    const Photo& photo = photo_of({"Level", 0.0, 0.1, 320.0, 240.0});
    BoundingLineArrayWrapper array(640, 480, photo.image());
    auto original = std::make_unique<CornerDetectorViaLsd>(array);
    const std::size_t count = original->segments_.size();
    ASSERT_GT(count, 10u);
    const double first_x = original->segments_.front().x1;
    CornerDetectorViaLsd copy(*original);
    original.reset();
    ASSERT_EQ(copy.segments_.size(), count);
    EXPECT_EQ(copy.segments_.front().x1, first_x);
    copy.search_boundary_candidates();
    EXPECT_EQ(copy.lines_.size(), count);
}

}  // namespace
