/*
 * Checks the distance between two lines given as a x + b y + c = 0, and the predicates on angles
 * and corner lists, against values worked out by hand. The cases call static or free functions and
 * share no state, so their order does not matter. Angle cases sit on and just beside the bounds,
 * which tells strict comparisons from inclusive ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometric/registration/line_distance_calculator.h"
#include "geometric/registration/registration_predicates.h"

namespace {

using geometric::GeolineBase;
using geometric::LineDistanceCalculator;
using P = geometric::Geocoordinate<float>;

// GeolineBase(0, -1, 3) is y = 3 and GeolineBase(0, -1, 10) is y = 10, hence 7. The offsets have
// to be divided by the length of (a, b): the doubled pair differs by 14 in c, and 14 / 2 is 7
// again.
TEST(LineDistanceCalculator, ParallelLinesByTheirOffsets) {
    EXPECT_DOUBLE_EQ(LineDistanceCalculator::parallel_line_distance(GeolineBase(0, -1, 3), GeolineBase(0, -1, 10)), 7);
    // Scaled alike, the distance is the same.
    EXPECT_DOUBLE_EQ(LineDistanceCalculator::parallel_line_distance(GeolineBase(0, -2, 6), GeolineBase(0, -2, 20)), 7);
    // y = x and y = x + 2 lie sqrt(2) apart.
    EXPECT_DOUBLE_EQ(LineDistanceCalculator::parallel_line_distance(GeolineBase(1, -1, 0), GeolineBase(1, -1, 2)),
                     std::sqrt(2.0));
}

TEST(LineDistanceCalculator, CrossingsOfTheAxisAcross) {
    const GeolineBase x10(1, 0, -10), x4(1, 0, -4);
    // Starts at the value the first call must replace, so a call that never wrote the flag would
    // fail.
    bool negative = true;
    EXPECT_FLOAT_EQ(LineDistanceCalculator::nearly_parallel_line_distance_intersection_method(
                        x10, x4, negative, geometric::DIRECTION_VERTICAL),
                    6.0f);
    EXPECT_FALSE(negative);
    EXPECT_FLOAT_EQ(LineDistanceCalculator::nearly_parallel_line_distance_intersection_method(
                        x4, x10, negative, geometric::DIRECTION_VERTICAL),
                    6.0f);
    // The flag is the sign of the first crossing minus the second: 4 - 10 is -6, returned as 6
    // with the flag set.
    EXPECT_TRUE(negative);

    // Horizontal: where y = 0.5 x + 3 and y = 0.6 x + 10 cross x = 0.
    const GeolineBase low(0.5, -1, 3), high(0.6, -1, 10);
    EXPECT_FLOAT_EQ(LineDistanceCalculator::nearly_parallel_line_distance_intersection_method(
                        low, high, negative, geometric::DIRECTION_HORIZONTAL),
                    7.0f);
    EXPECT_TRUE(negative);
}

TEST(RegistrationPredicates, AnglesAgainstTheAxes) {
    EXPECT_TRUE(geometric::is_near_horizontal_angle(0.29f, 0.3));
    EXPECT_FALSE(geometric::is_near_horizontal_angle(0.3f, 0.3));  // strict, bound rounded to float
    EXPECT_TRUE(geometric::is_near_horizontal_angle(179.71f, 0.3));
    EXPECT_FALSE(geometric::is_near_horizontal_angle(179.7f, 0.3));
    EXPECT_FALSE(geometric::is_near_horizontal_angle(90.0f, 0.3));

    // 89.5 and 90.5 are exact in binary, so rounding cannot blur the test of equality at the
    // bounds.
    EXPECT_TRUE(geometric::is_near_vertical_angle(89.5f, 0.5));  // inclusive
    EXPECT_TRUE(geometric::is_near_vertical_angle(90.5f, 0.5));
    EXPECT_FALSE(geometric::is_near_vertical_angle(89.49f, 0.5));
    EXPECT_FALSE(geometric::is_near_vertical_angle(90.51f, 0.5));

    EXPECT_TRUE(geometric::is_angle_within_range(10.0f, 20.0f, 10.0f));
    EXPECT_TRUE(geometric::is_angle_within_range(20.0f, 20.0f, 10.0f));
    EXPECT_FALSE(geometric::is_angle_within_range(9.99f, 20.0f, 10.0f));
    EXPECT_FALSE(geometric::is_angle_within_range(15.0f, 10.0f, 20.0f));  // upper first
}

// The corner lists are compared whole: a longer or shorter list is another list, an empty
// one equals only an empty one.
TEST(RegistrationPredicates, CornerListsEqualOnlyWhole) {
    using geometric::operator==;
    const std::vector<P> four = {P(0, 0), P(9, 0), P(9, 9), P(0, 9)};
    std::vector<P> same = four;
    EXPECT_TRUE(four == same);
    std::vector<P> three(four.begin(), four.begin() + 3);
    EXPECT_FALSE(four == three);
    // Compared both ways round, since a loop over the left list's length alone would accept a left
    // list that is a prefix of the right.
    EXPECT_FALSE(three == four);
    EXPECT_FALSE(std::vector<P>() == four);
    EXPECT_TRUE(std::vector<P>() == std::vector<P>());
    same[2].y = 9.0001f;
    EXPECT_FALSE(four == same);
}

}  // namespace
