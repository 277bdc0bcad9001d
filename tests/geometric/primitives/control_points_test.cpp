/*
 * Checks the conversions between four integer corners, held as separate x and y arrays, and a list
 * of float points. One direction copies the values, the other rounds and saturates them, and the
 * comparison decides whether a reset rewrites the list. The order top-left, top-right,
 * bottom-right, bottom-left is shared by both forms, so index i means the same corner in each.
 */
#include "geometric/primitives/control_points.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using geometric::ControlPointsTransformer;
using Transformer = ControlPointsTransformer<float>;
using P = geometric::Geocoordinate<float>;

// Both lists need at least four values, since the loop indexes them without checking their size.
ControlPointCorners corners_of(std::vector<int> xs, std::vector<int> ys) {
    ControlPointCorners c;
    for (int i = 0; i < 4; ++i) {
        c.x[i] = xs[i];
        c.y[i] = ys[i];
    }
    return c;
}

TEST(ControlPoints, CleanCompareAndInitialise) {
    ControlPointCorners c = corners_of({1, 2, 3, 4}, {5, 6, 7, 8});
    const ControlPointCorners same = c;
    EXPECT_TRUE(c == same);
    // Indices 0 to 3 change an x and 4 to 7 a y, so i = 6 changes y[2] and a skipped value is
    // reported by number.
    for (int i = 0; i < 8; ++i) {
        ControlPointCorners other = c;
        (i < 4 ? other.x[i] : other.y[i - 4]) += 1;
        EXPECT_FALSE(other == c) << "value " << i;
    }
    geometric::clean_control_points(c);
    EXPECT_TRUE(c == corners_of({0, 0, 0, 0}, {0, 0, 0, 0}));

    // The list starts with an unrelated point to show that it is replaced, not appended to. The
    // corners are inclusive pixel positions, hence 639 and 479 for 640 by 480.
    std::vector<P> corners{P(9, 9)};
    geometric::intialize_control_points(corners, 640, 480);
    EXPECT_EQ(corners, (std::vector<P>{P(0, 0), P(639, 0), P(639, 479), P(0, 479)}));
}

TEST(ControlPoints, CornersToPoints) {
    // Seven old points must shrink to the four corners.
    std::vector<P> points(7, P(1, 1));
    Transformer::transform(corners_of({10, 200, 190, -3}, {20, 25, 300, 310}), points);
    EXPECT_EQ(points, (std::vector<P>{P(10, 20), P(200, 25), P(190, 300), P(-3, 310)}));
}

TEST(ControlPoints, PointsToCornersRoundHalfUp) {
    ControlPointCorners c = corners_of({7, 7, 7, 7}, {7, 7, 7, 7});
    // Halves go toward positive infinity: 10.5 gives 11, -0.5 gives 0 and -1.5 gives -1, while
    // -2.51 gives -3. The fifth point is ignored.
    Transformer::transform({P(10.5f, 20.49f), P(-0.5f, 3), P(-1.5f, -2.51f), P(99.999f, 0.5f), P(5, 5)}, c);
    EXPECT_TRUE(c == corners_of({11, 0, -1, 100}, {20, 3, -3, 1}));

    ControlPointCorners kept = corners_of({7, 7, 7, 7}, {7, 7, 7, 7});
    // With fewer than four points nothing is written, not even the corners that are present.
    Transformer::transform({P(1, 1), P(2, 2), P(3, 3)}, kept);
    EXPECT_TRUE(kept == corners_of({7, 7, 7, 7}, {7, 7, 7, 7}));
}

TEST(ControlPoints, FarCornersSaturate) {
    ControlPointCorners c;
    // 2147483520 is the largest float below 2^31, so it must convert exactly, whereas 3e9 is
    // clamped to INT_MAX.
    Transformer::transform({P(3e9f, -3e9f), P(1e30f, 0), P(0, -1e30f), P(2147483520.0f, -2147483648.0f)}, c);
    EXPECT_TRUE(c == corners_of({INT_MAX, INT_MAX, 0, 2147483520}, {INT_MIN, 0, INT_MIN, INT_MIN}));
}

// Each row: the point list and whether the corners (10, 20) (200, 25) (190, 300) (-3, 310) equal it.
struct EqualCase {
    std::vector<P> points;
    bool equal;
};

class ControlPointsEqual : public ::testing::TestWithParam<EqualCase> {};

TEST_P(ControlPointsEqual, ComparesOnlyFourPoints) {
    const ControlPointCorners c = corners_of({10, 200, 190, -3}, {20, 25, 300, 310});
    EXPECT_EQ(Transformer::is_control_points_equal(c, GetParam().points), GetParam().equal);

    std::vector<P> points = GetParam().points;
    // Starts as the opposite of the expected flag, so the check fails if the reset does not write
    // it.
    bool unchanged = !GetParam().equal;
    Transformer::reset_control_points(c, points, unchanged);
    EXPECT_EQ(unchanged, GetParam().equal);
    const std::vector<P> corners{P(10, 20), P(200, 25), P(190, 300), P(-3, 310)};
    // An equal list is left alone, including a fifth point; a different one becomes exactly the
    // four corners.
    EXPECT_EQ(points, GetParam().equal ? GetParam().points : corners);
}

std::string control_points_equal_name(const ::testing::TestParamInfo<EqualCase>& info) {
    const EqualCase& c = info.param;
    const std::size_t i = info.index;
    return case_names::join(c.equal ? "Equal" : "Different", "Case", i);
}

// 10.25 would round to 10, yet its row is different: the comparison is made on the float values,
// not on rounded ones.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlPointsEqual,
    ::testing::Values(EqualCase{{P(10, 20), P(200, 25), P(190, 300), P(-3, 310)}, true},
                      EqualCase{{P(10, 20), P(200, 25), P(190, 300), P(-3, 310), P(1, 1)}, true},
                      EqualCase{{P(10, 20), P(200, 25), P(190, 300), P(-3, 310.5f)}, false},
                      EqualCase{{P(10.25f, 20), P(200, 25), P(190, 300), P(-3, 310)}, false}, EqualCase{{}, false},
                      // Fewer than four points are never equal (and are not read beyond their end).
                      EqualCase{{P(10, 20)}, false}, EqualCase{{P(10, 20), P(200, 25), P(190, 300)}, false}),
    control_points_equal_name);

}  // namespace
