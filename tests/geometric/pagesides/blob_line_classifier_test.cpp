#include "geometric/pagesides/blob_line_classifier.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "geometric/lines/page_fixtures.h"

namespace {

using geometric::GeolineBase;
using geometric::GeolineBasePoints;
using geometric_test::BlobBoundaryEstimator;
using geometric_test::BlobLineClassifier;
using geometric_test::BoundingLineArrayWrapper;
using LineList = BlobLineClassifier::LineList;
using Lines = BlobLineClassifier::Lines;
using P = geometric::Geocoordinate<int>;
using namespace page_fixtures;

// A classifier over one blob box on a width x height image of the given grey page.
struct Scene {
    common::BasicImage image;
    BlobBoundaryEstimator::Contours contours;
    BlobBoundaryEstimator::Boxes boxes;
    BoundingLineArrayWrapper wrapper;
    BlobBoundaryEstimator estimator;
    BlobLineClassifier classifier;
    geometric_test::BlobCandidate candidate;

    Scene(common::BasicImage page, geometric::Geobox<int> box)
        : image(std::move(page)),
          contours(1),
          boxes{box},
          wrapper(image.width(), image.height(), image),
          estimator(contours, boxes, wrapper),
          classifier(estimator) {
        candidate.state = 1;
    }
    Scene(int width, int height, geometric::Geobox<int> box)
        : Scene(common::BasicImage(height, width, common::IMAGE_GRAY), box) {}
};

// The line through p at angle degrees, its points p and q.
GeolineBasePoints<int> line_at(double degrees, P p, P q) {
    GeolineBasePoints<int> line;
    line.use_angle_and_point(degrees, p);
    line.points = {p, q};
    return line;
}

// A line of that angle whose point list is length pixels long.
GeolineBasePoints<int> line_of(double degrees, int length) { return line_at(degrees, {0, 0}, {length, 0}); }

// Each row: the lines as (angle, length), then R and the two lists.
struct SplitCase {
    std::string name;
    std::vector<std::pair<double, int>> lines;
    double reference;
    LineList horizontal, vertical;
};

class SplitByDirection : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitByDirection, AgainstTheLongestNearHorizontalLine) {
    const SplitCase& c = GetParam();
    Scene scene(400, 300, geometric::Geobox<int>(350, 250, 50, 50));
    Lines lines;
    for (const auto& l : c.lines) lines.push_back(line_of(l.first, l.second));
    LineList horizontal, vertical;
    EXPECT_NEAR(scene.classifier.split_by_direction(lines, horizontal, vertical), c.reference, 1e-9);
    EXPECT_EQ(horizontal, c.horizontal);
    EXPECT_EQ(vertical, c.vertical);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitByDirection,
    ::testing::Values(SplitCase{"NoNearHorizontalLine", {{60.0, 100}, {90.0, 200}, {120.0, 100}}, 0.0, {}, {0, 1, 2}},
                      SplitCase{"LongestNearHorizontalIsTheReference",
                                {{10.0, 100}, {5.0, 300}, {50.0, 400}, {95.0, 300}},
                                5.0,
                                {0, 1},
                                {2, 3}},
                      SplitCase{"OfMoreThanTwoOnlyThoseWithinTwiceTheLimit",
                                {{5.0, 300}, {8.0, 50}, {47.0, 50}, {0.0, 50}},
                                5.0,
                                {0, 1, 3},
                                {}},
                      SplitCase{"TwoAreKeptWhateverTheirAngle", {{5.0, 300}, {47.0, 50}}, 5.0, {0, 1}, {}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

// On a 1000 x 1000 image a 47-degree line through (x, 500), the middle row, crosses the
// box's right edge inside the box and misses its left edge, so it is a right line; its x at
// mid-height is x.
GeolineBasePoints<int> right_line(int x) { return line_at(47.0, {x, 500}, {x + 10, 511}); }

struct RightSplitCase {
    std::string name;
    std::vector<int> xs;  // x at mid-height of the right lines, in list order
    bool with_level_line;
    LineList right, spare_left;
};

class RightSideSplit : public ::testing::TestWithParam<RightSplitCase> {};

TEST_P(RightSideSplit, LinesFarLeftOfTheRestMoveToTheSpareLeft) {
    const RightSplitCase& c = GetParam();
    Scene scene(1000, 1000, geometric::Geobox<int>(950, 999, 20, 0));
    Lines lines;
    for (const int x : c.xs) lines.push_back(right_line(x));
    if (c.with_level_line) {
        // y = -10 above the box: nearer the box's right edge than its left (a tie), so
        // right; it has no x at mid-height and stays.
        GeolineBasePoints<int> level(GeolineBase(0.0, -1.0, -10.0));
        level.points = {{960, -10}, {990, -10}};
        lines.push_back(level);
    }
    LineList vertical;
    for (std::size_t i = 0; i < lines.size(); ++i) vertical.push_back(static_cast<int>(i));
    LineList left, right, spare_left, spare_right;
    scene.classifier.assign_left_right(scene.candidate, lines, vertical, left, right, spare_left, spare_right, true);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(spare_left, c.spare_left);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(spare_right.empty());

    // Untilted, or on a blob near two borders, nothing moves.
    LineList untilted_right, untilted_spare;
    left.clear();
    spare_right.clear();
    scene.classifier.assign_left_right(scene.candidate, lines, vertical, left, untilted_right, untilted_spare,
                                       spare_right, false);
    EXPECT_EQ(untilted_right, vertical);
    EXPECT_TRUE(untilted_spare.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RightSideSplit,
    ::testing::Values(RightSplitCase{"DropAtPositionTwo", {900, 880, 500}, false, {0, 1}, {2}},
                      RightSplitCase{"OrderedBeforeTheDropIsSought", {900, 500, 880}, false, {0, 2}, {1}},
                      RightSplitCase{"EverythingAfterTheDrop", {600, 900, 580, 880}, false, {1, 3}, {0, 2}},
                      RightSplitCase{"NoDropOfATenth", {900, 850, 801}, false, {0, 1, 2}, {}},
                      RightSplitCase{"ALevelLineStaysOutOfTheOrder", {900, 880, 500}, true, {0, 1, 3}, {2}}),
    [](const ::testing::TestParamInfo<RightSplitCase>& info) { return info.param.name; });

// Bottom lines along the image's bottom rows (mean y 595 or more on a 600-row image) go
// behind the others. Each row: the level lines' y, then the bottom and spare bottom lists.
struct BottomCase {
    std::string name;
    std::vector<int> ys;
    LineList bottom, spare_bottom;
};

class BottomBorderLines : public ::testing::TestWithParam<BottomCase> {};

TEST_P(BottomBorderLines, GoBehindTheOthers) {
    const BottomCase& c = GetParam();
    Scene scene(800, 600, geometric::Geobox<int>(700, 598, 100, 100));
    Lines lines;
    LineList horizontal;
    for (const int y : c.ys) {
        horizontal.push_back(static_cast<int>(lines.size()));
        lines.push_back(line_at(0.0, {150, y}, {650, y}));
    }
    LineList top, bottom, spare_top, spare_bottom;
    scene.classifier.assign_top_bottom(scene.candidate, lines, horizontal, top, bottom, spare_top, spare_bottom);
    EXPECT_EQ(bottom, c.bottom);
    EXPECT_EQ(spare_bottom, c.spare_bottom);
    EXPECT_TRUE(top.empty());
    EXPECT_TRUE(spare_top.empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, BottomBorderLines,
                         ::testing::Values(BottomCase{"InnerLineBeforeTheBorder", {597, 560}, {1}, {0}},
                                           BottomCase{"ABorderLineAloneIsTheBottom", {597}, {0}, {}},
                                           BottomCase{"FarInnerLineTakesTheBottom", {597, 500}, {1}, {0}},
                                           BottomCase{"NoBorderLine", {560, 500}, {0}, {1}}),
                         [](const ::testing::TestParamInfo<BottomCase>& info) { return info.param.name; });

TEST(PlaceBoundaries, ALoneLineOnTheImageEdgeIsPlacedOfTwoItIsSkipped) {
    Scene scene(400, 300, geometric::Geobox<int>(350, 250, 0, 50));
    const Lines lines{line_at(90.0, {1, 60}, {1, 240}), line_at(90.0, {40, 60}, {40, 240})};
    scene.classifier.place_boundaries(lines, {0}, kLeft);
    EXPECT_EQ(scene.wrapper.boundaries_[kLeft].line_.points[0].x, 1);

    scene.wrapper.clear_current_boundaries();
    scene.classifier.place_boundaries(lines, {0, 1}, kLeft);
    ASSERT_TRUE(scene.wrapper.is_valid(kLeft));
    EXPECT_EQ(scene.wrapper.boundaries_[kLeft].line_.points[0].x, 40);
    EXPECT_EQ(scene.wrapper.boundaries_[kLeft].line_.points[0].y, 60);  // ordered by y
}

TEST(Classify, ATrustedPreviousArrayGivesItsSidesAndTheBlobOnlyTheMissingOne) {
    // The page [100, 299] x [80, 219] of a 400 x 300 image; the previous array holds its left,
    // top and right sides.
    Scene scene(page_image(400, 300, 100, 80, 299, 219, 200, 40), geometric::Geobox<int>(302, 222, 97, 77));
    auto previous = boost::make_shared<BoundingLineArrayWrapper>(400, 300, scene.image);
    previous->boundaries_[kLeft] = side_through(kLeft, {100, 80}, {100, 219});
    previous->boundaries_[kTop] = side_through(kTop, {100, 80}, {299, 80});
    previous->boundaries_[kRight] = side_through(kRight, {299, 80}, {299, 219});
    ASSERT_TRUE(previous->can_be_trusted_as_previous_wrapper());
    scene.wrapper.previousWrapper_ = previous;

    // This blob sees the bottom and a left side 20 pixels too far in.
    const Lines lines{line_at(0.0, {100, 219}, {299, 219}), line_at(90.0, {120, 80}, {120, 219})};
    EXPECT_EQ(scene.classifier.classify(scene.candidate, lines, 0), BlobBoundaryEstimator::BOUNDARIES_SETTLED);
    EXPECT_EQ(scene.wrapper.boundaries_[kLeft].line_.points, previous->boundaries_[kLeft].line_.points);
    ASSERT_TRUE(scene.wrapper.is_valid(kBottom));
    EXPECT_EQ(scene.wrapper.boundaries_[kBottom].line_.points, (std::vector<P>{{100, 219}, {299, 219}}));
}

TEST(Classify, NoUsableSideClearsTheArray) {
    Scene scene(page_image(400, 300, 100, 80, 299, 219, 200, 40), geometric::Geobox<int>(302, 222, 97, 77));
    // A line through the middle of the page, where the grey level does not change.
    const Lines lines{line_at(0.0, {120, 150}, {280, 150})};
    EXPECT_EQ(scene.classifier.classify(scene.candidate, lines, 0), BlobBoundaryEstimator::NOT_ENOUGH_BOUNDARIES);
    EXPECT_TRUE(scene.wrapper.are_four_boundaries_invalid());
    EXPECT_EQ(scene.wrapper.boundaries_.size(), 4u);
}

}  // namespace
