/*
 * Checks where two lines ax + by + c = 0 cross, through the double and the float form of the same
 * function. Each row runs both forms and expects the same answer from them; on parallel lines the
 * answer is false and the output point must stay as it was.
 */
#include "geometric/primitives/line_intersection.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace {

using geometric::GeolineBase;

// Each row: two lines, whether they cross, and the crossing.
struct CrossCase {
    GeolineBase first, second;
    bool crosses;
    // Not read for parallel rows, which carry 0, 0 as filler.
    double x, y;
};

class LineIntersection : public ::testing::TestWithParam<CrossCase> {};

TEST_P(LineIntersection, DoubleAndFloatForms) {
    const CrossCase k = GetParam();
    // Values that no row expects, so a write to the point on parallel lines would show.
    geometric::Geocoordinate<double> point(-7.0, -9.0);
    geometric::Geocoordinate<float> point_f(-7.0f, -9.0f);
    EXPECT_EQ(geometric::calculate_line_intersection(k.first, k.second, point), k.crosses);
    EXPECT_EQ(geometric::calculate_line_intersection(k.first, k.second, point_f), k.crosses);
    if (k.crosses) {
        EXPECT_DOUBLE_EQ(point.x, k.x);
        EXPECT_DOUBLE_EQ(point.y, k.y);
        // The float form must equal the double crossing narrowed at the end, as with 1/3.
        EXPECT_EQ(point_f.x, static_cast<float>(k.x));
        EXPECT_EQ(point_f.y, static_cast<float>(k.y));
    } else {
        EXPECT_EQ(point, geometric::Geocoordinate<double>(-7.0, -9.0));
        EXPECT_EQ(point_f, geometric::Geocoordinate<float>(-7.0f, -9.0f));
    }
}

std::string line_intersection_name(const ::testing::TestParamInfo<CrossCase>& info) {
    const CrossCase& c = info.param;
    const std::size_t i = info.index;
    return case_names::join(c.crosses ? "Crossing" : "Parallel", "Case", i);
}

// For x - y = 0 and x + y - 4 = 0 the determinant is 1 * 1 - (-1) * 1 = 2, and the lines meet at
// (2, 2). The second row swaps the lines of the first, turning the determinant from 1 to -1, which
// must not change the crossing. 0.5 * -2 - (-1) * 1 = 0 makes the sixth row parallel though its
// coefficients differ.
INSTANTIATE_TEST_SUITE_P(Table, LineIntersection,
                         ::testing::Values(CrossCase{GeolineBase(1, 0, -2), GeolineBase(0, 1, -3), true, 2, 3},
                                           CrossCase{GeolineBase(0, 1, -3), GeolineBase(1, 0, -2), true, 2, 3},
                                           CrossCase{GeolineBase(1, -1, 0), GeolineBase(1, 1, -4), true, 2, 2},
                                           CrossCase{GeolineBase(3, 0, -1), GeolineBase(0, 1, -2), true, 1.0 / 3.0, 2},
                                           CrossCase{GeolineBase(0, 1, -3), GeolineBase(0, 1, -8), false, 0, 0},
                                           CrossCase{GeolineBase(0.5, -1, 1), GeolineBase(1, -2, 7), false, 0, 0},
                                           // |det| = 1e-16 counts as parallel; 3e-16 does not.
                                           CrossCase{GeolineBase(1e-16, 1, 0), GeolineBase(0, 1, -1), false, 0, 0},
                                           CrossCase{GeolineBase(3e-16, 1, 0), GeolineBase(0, 1, -1), true,
                                                     -1.0 / 3e-16, 1}),
                         line_intersection_name);

}  // namespace
