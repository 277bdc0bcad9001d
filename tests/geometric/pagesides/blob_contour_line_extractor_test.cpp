/*
 * Tests how straight lines are drawn from a blob's contour: the contour is simplified, each
 * segment that is long enough collects the contour points near it, a line is fitted to them, and
 * it is kept only if both segment ends lie close to it. The fit is tested alone first, against
 * plain sums. Contours made by hand then probe the length limit and the end check, and a photo's
 * blobs compare the extractor with a slow scan that follows the same steps. Scene supplies the
 * estimator that the extractor reads its contours from.
 */
#include "geometric/pagesides/blob_contour_line_extractor.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <boost/geometry/algorithms/simplify.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/strategies/strategies.hpp>

#include "blob_chain.h"
#include "blob_pictures.h"
#include "photo_cases.h"

namespace {

using geometric::Geocoordinate;
using geometric::GeolineBase;
using geometric::GeolineBasePoints;
using geometric_test::BlobContourLineExtractor;
using Points = std::vector<Geocoordinate<int>>;

// The least-squares line of y on x (x_on_y false) or of x on y, from plain sums.
GeolineBase plain_fit(const Points& points, bool x_on_y) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& p : points) {
        // Swapping the coordinates here lets the same sums serve both fits; u is the free
        // coordinate and v the one whose squared errors are minimized.
        const double u = x_on_y ? p.y : p.x, v = x_on_y ? p.x : p.y;
        n += 1;
        sx += u;
        sy += v;
        sxx += u * u;
        sxy += u * v;
    }
    // For (0, 1), (1, 3), (2, 5), (3, 7) this is (4 * 34 - 6 * 16) / (4 * 14 - 36) = 40 / 20 = 2,
    // and the intercept is (16 - 12) / 4 = 1. The divisor is 0 when all points share the same u,
    // so this helper needs points that spread along u.
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    if (!x_on_y) return GeolineBase(slope, -1.0, intercept);
    // Solved for y so that b is -1 as in the other form. A slope of 0, an exactly vertical line,
    // cannot be written this way.
    return GeolineBase(1.0 / slope, -1.0, -intercept / slope);  // x = slope y + intercept
}

struct FitCase {
    std::string name;
    Points points;
    // The initial line only decides along which axis the errors are measured; its position does
    // not have to match the points.
    GeolineBase initial;
    GeolineBase expected;
};

class LeastSquaresLine : public ::testing::TestWithParam<FitCase> {};

TEST_P(LeastSquaresLine, FitsAlongTheAxisTheInitialLineChooses) {
    const FitCase& c = GetParam();
    GeolineBase line;
    BlobContourLineExtractor::fit_line_least_squares(line, c.points, c.initial);
    // Comparing coefficients one by one works only because both lines are scaled alike, with b =
    // -1, or a = 1 and b = 0 for a vertical line.
    EXPECT_NEAR(line.a, c.expected.a, 1e-9);
    EXPECT_NEAR(line.b, c.expected.b, 1e-9);
    EXPECT_NEAR(line.c, c.expected.c, 1e-7);
}

// Points of a side 87 degrees steep, x jittered by a pixel either way.
Points steep_side() {
    Points points;
    // The integer division moves x by one column every 20 rows, and the jitter alternates: y = 0
    // gives x = 101, y = 5 gives 99 and y = 200 gives 111.
    for (int y = 0; y <= 200; y += 5) points.push_back({100 + y / 20 + (y % 10 == 0 ? 1 : -1), y});
    return points;
}

// A slope of 20 is about 87.1 degrees and leads to x on y, a slope of 11 about 84.8 degrees and
// leads to y on x, so these two rows lie on either side of 85 degrees. In the row of level points
// the initial line asks for x on y although y does not vary; the level line y = 5 must come out
// all the same.
INSTANTIATE_TEST_SUITE_P(
    Points, LeastSquaresLine,
    ::testing::Values(
        FitCase{"SlopeTwo", {{0, 1}, {1, 3}, {2, 5}, {3, 7}}, GeolineBase(2.0, -1.0, 1.0), GeolineBase(2.0, -1.0, 1.0)},
        FitCase{"VerticalInitialLine",
                {{7, 0}, {7, 10}, {7, 20}},
                GeolineBase(1.0, 0.0, -7.0),
                GeolineBase(1.0, 0.0, -7.0)},
        FitCase{"LevelPointsFittedXOnY",
                {{0, 5}, {10, 5}, {20, 5}},
                GeolineBase(1.0, 0.0, 0.0),
                GeolineBase(0.0, -1.0, 5.0)},
        FitCase{"SteepSideXOnY", steep_side(), GeolineBase(20.0, -1.0, -2000.0), plain_fit(steep_side(), true)},
        FitCase{"SteepSideYOnXBelow85", steep_side(), GeolineBase(11.0, -1.0, -1100.0),
                plain_fit(steep_side(), false)}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

TEST(LeastSquaresLine, TheAxisMattersForASteepSide) {
    // The two fits of the jittered steep side differ, so the table rows above tell them apart.
    const GeolineBase x_on_y = plain_fit(steep_side(), true), y_on_x = plain_fit(steep_side(), false);
    EXPECT_GT(std::fabs(x_on_y.a - y_on_x.a), 1.0);
}

// An estimator over the given contours and boxes on a blank image of that size.
struct Scene {
    // The order of the members matters: boxes takes its size from the contours member, which must
    // be filled before it, and the estimator is built last from the three others. The boxes keep
    // their default values, so a scene suits only code that works from the contours. The image
    // takes the height first, the wrapper the width first.
    common::BasicImage image;
    geometric_test::BlobBoundaryEstimator::Contours contours;
    geometric_test::BlobBoundaryEstimator::Boxes boxes;
    geometric_test::BoundingLineArrayWrapper wrapper;
    geometric_test::BlobBoundaryEstimator estimator;

    Scene(int width, int height, geometric_test::BlobBoundaryEstimator::Contours blob_contours)
        : image(height, width, common::IMAGE_GRAY),
          contours(std::move(blob_contours)),
          boxes(contours.size()),
          wrapper(width, height, image),
          estimator(contours, boxes, wrapper) {}
};

geometric_test::BlobCandidate candidate(int index) {
    // A candidate in state 1 made by hand, so the extractor runs without selection or
    // classification.
    geometric_test::BlobCandidate c;
    c.blob_index = index;
    c.state = 1;
    return c;
}

TEST(BlobContourLineExtractor, ARectangleGivesItsFourSides) {
    using blob_pictures::Rect;
    const Rect rect{30, 20, 170, 120};
    const blob_chain::Blobs blobs = [&] {
        blob_chain::Blobs b;
        geometric_test::AnalysisBlobExtractor().extract_analysis_blobs(blob_pictures::page_of(200, 150, {rect}),
                                                                       b.contours, b.boxes);
        return b;
    }();
    // Stops here unless there is exactly one contour, since candidate 0 is read from it below.
    ASSERT_EQ(blobs.contours.size(), 1u);
    Scene scene(200, 150, blobs.contours);
    std::vector<GeolineBasePoints<int>> lines;
    ASSERT_TRUE(BlobContourLineExtractor(scene.estimator).extract(candidate(0), lines));
    ASSERT_EQ(lines.size(), 4u);
    int vertical = 0;
    for (const auto& line : lines) {
        ASSERT_EQ(line.points.size(), 2u);
        // The ends are corners of the simplified contour in whole pixels, so an upright side has
        // exactly equal x at both ends.
        const bool upright = line.points[0].x == line.points[1].x;
        if (upright) {
            ++vertical;
            EXPECT_EQ(line.a, 1.0);  // fitted x on y: the vertical form
            EXPECT_EQ(line.b, 0.0);
        }
        // Both ends on the rectangle's rim and on the fitted line.
        for (const auto& p : line.points) {
            EXPECT_TRUE(p.x == rect.left || p.x == rect.right || p.y == rect.top || p.y == rect.bottom);
            EXPECT_LT(line.distance_to_point(p.x, p.y), 0.2);
        }
    }
    EXPECT_EQ(vertical, 2);
}

TEST(BlobContourLineExtractor, SegmentsUpToATenthOfTheShorterSideGiveNothing) {
    // 400 x 300: segments must be longer than 30 pixels.
    Points square;
    // The contour is left open: three runs from corner to corner, each exactly 30 pixels long. As
    // the limit is strict, none of them counts.
    for (int x = 10; x <= 40; ++x) square.push_back({x, 10});
    for (int y = 11; y <= 40; ++y) square.push_back({40, y});
    for (int x = 39; x >= 10; --x) square.push_back({x, 40});
    Scene scene(400, 300, {square});
    std::vector<GeolineBasePoints<int>> lines;
    EXPECT_FALSE(BlobContourLineExtractor(scene.estimator).extract(candidate(0), lines));
    EXPECT_TRUE(lines.empty());

    square.push_back({9, 40});  // the bottom now runs 31 pixels
    Scene longer(400, 300, {square});
    EXPECT_TRUE(BlobContourLineExtractor(longer.estimator).extract(candidate(0), lines));
    EXPECT_EQ(lines.size(), 1u);
}

TEST(BlobContourLineExtractor, AnSShapedStretchWithinTheToleranceIsFittedButRejected) {
    // The diagonal from (0, 0) to (200, 200), its first half 4 rows below and its second half
    // 4 rows above it: 2.83 pixels off the chord, so one segment, but the fit tilts so far
    // that the ends lie more than 3 pixels from it.
    Points s_shape{{0, 0}}, straight{{0, 0}};
    for (int x = 1; x < 200; ++x) {
        // Halfway through the first half this gives (50, 54), and in the second half (150, 146);
        // the point at x = 100 lies on the diagonal itself.
        s_shape.push_back({x, x == 100 ? 100 : (x < 100 ? x + 4 : x - 4)});
        straight.push_back({x, x});
    }
    s_shape.push_back({200, 200});
    straight.push_back({200, 200});
    Scene scene(400, 300, {s_shape, straight});
    const BlobContourLineExtractor extractor(scene.estimator);
    std::vector<GeolineBasePoints<int>> lines;
    EXPECT_FALSE(extractor.extract(candidate(0), lines));
    // The control has the same end points without the bend, so the rejection above comes from the
    // shape. The single line found also shows that the rejected contour added nothing to the list.
    EXPECT_TRUE(extractor.extract(candidate(1), lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].a, 1.0, 1e-12);
    EXPECT_NEAR(lines[0].c, 0.0, 1e-9);
}

// The extraction with the near points found by a scan of the whole contour.
std::vector<GeolineBasePoints<int>> extract_by_scan(const Points& contour, int width, int height) {
    namespace bg = boost::geometry;
    using P = bg::model::d2::point_xy<int>;
    bg::model::linestring<P> polyline, simplified;
    for (const auto& p : contour) polyline.emplace_back(p.x, p.y);
    bg::simplify(polyline, simplified, 3.0);
    // The tenth of the shorter side is cut to a whole number: 30 for 400 x 300 and 48 for 640 x
    // 480.
    const double min_length = static_cast<int>(static_cast<float>(std::min(width, height)) * 0.1f);
    std::vector<GeolineBasePoints<int>> lines;
    for (std::size_t k = 1; k < simplified.size(); ++k) {
        const Geocoordinate<int> s0(simplified[k - 1].x(), simplified[k - 1].y()),
            s1(simplified[k].x(), simplified[k].y());
        const double dx = s1.x - s0.x, dy = s1.y - s0.y, length = std::hypot(dx, dy);
        // The limit is never negative, so segments of length 0 are skipped here too and the
        // divisions below are sound.
        if (!(length > min_length)) continue;
        Points near;
        // The whole contour is scanned, so points from another stretch that passes close to the
        // segment take part in the fit as well.
        for (const auto& p : contour) {
            // t is the position along the segment, 0 at s0 and 1 at s1; beyond either end the
            // distance to that end counts. For a segment from (0, 0) to (40, 0), the point (20, 2)
            // has t = 0.5 and d = 2 and is taken, while (43, 0) has d = 3 and is not.
            const double t = ((p.x - s0.x) * dx + (p.y - s0.y) * dy) / (length * length);
            const double d = t <= 0   ? std::hypot(p.x - s0.x, p.y - s0.y)
                             : t >= 1 ? std::hypot(p.x - s1.x, p.y - s1.y)
                                      : std::fabs((p.x - s0.x) * dy - (p.y - s0.y) * dx) / length;
            if (d < 3.0) near.push_back(p);
        }
        // Equal x would divide by zero in the slope form, so such a segment gets the form x - s0.x
        // = 0.
        GeolineBase initial =
            s0.x == s1.x ? GeolineBase(1.0, 0.0, -s0.x) : GeolineBase(dy / dx, -1.0, s1.y - s1.x * (dy / dx));
        GeolineBasePoints<int> line;
        BlobContourLineExtractor::fit_line_least_squares(line, near, initial);
        // The fit may tilt away from its segment; a line that misses either end by 3 pixels or
        // more is dropped. The kept line stores the segment's ends, not points moved onto the
        // line.
        if (line.distance_to_point(s0.x, s0.y) < 3.0 && line.distance_to_point(s1.x, s1.y) < 3.0) {
            line.points = {s0, s1};
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(BlobContourLineExtractor, TheIndexedSearchFindsWhatAScanFinds) {
    const photo_cases::Photo& photo = photo_cases::photo_of({"Tilted30", 30.0, 0.12, 320.0, 245.0});
    const blob_chain::Blobs blobs = blob_chain::blobs_of(photo.image(), false);
    Scene scene(photo.image().width(), photo.image().height(), blobs.contours);
    const BlobContourLineExtractor extractor(scene.estimator);
    std::size_t compared = 0;
    for (std::size_t k = 0; k < blobs.contours.size(); ++k) {
        std::vector<GeolineBasePoints<int>> lines;
        // The return value is not needed: the lists are compared even when both are empty.
        extractor.extract(candidate(static_cast<int>(k)), lines);
        const auto expected = extract_by_scan(blobs.contours[k], photo.image().width(), photo.image().height());
        ASSERT_EQ(lines.size(), expected.size()) << "blob " << k;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i] == expected[i]) << "blob " << k << " line " << i;
            EXPECT_TRUE(lines[i].points == expected[i].points);
        }
        compared += lines.size();
    }
    // Two empty results would also match, so at least four lines must have been compared in all.
    EXPECT_GE(compared, 4u);
}

}  // namespace
