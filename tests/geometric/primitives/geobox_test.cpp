/*
 * Checks an integer box with inclusive bounds: growing it point by point, measuring it, testing it
 * against another box and stepping it to the right. The inclusive convention links the tests: a
 * box of one point has width 1, and boxes that share just an edge coordinate intersect. Tables
 * feed the measuring, intersection and containment tests, and small functions name their rows.
 */
#include "geometric/primitives/geobox.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/case_names.h"

namespace {

using Box = geometric::Geobox<int>;

TEST(Geobox, DefaultBoxIsEmptyUntilTheFirstPoint) {
    Box box;
    // The maxima start far below the minima, so the first point replaces all four bounds. Until
    // then the width is -1000 - 100000 + 1 = -100999, which marks the box as empty.
    EXPECT_EQ(box.maxX_, -1000);
    EXPECT_EQ(box.maxY_, -1000);
    EXPECT_EQ(box.minX_, 100000);
    EXPECT_EQ(box.minY_, 100000);
    EXPECT_EQ(box.width(), -100999);
    EXPECT_EQ(box.height(), -100999);

    box.reset(geometric::Geocoordinate<int>(5, 7));
    EXPECT_EQ(box.maxX_, 5);
    EXPECT_EQ(box.maxY_, 7);
    EXPECT_EQ(box.minX_, 5);
    EXPECT_EQ(box.minY_, 7);
    EXPECT_EQ(box.width(), 1);
    EXPECT_EQ(box.height(), 1);

    // Only the bounds that the point lies outside move: -2 lowers minX and 9 raises maxY, while
    // maxX and minY keep the values of the first point.
    box.reset(geometric::Geocoordinate<int>(-2, 9));
    EXPECT_EQ(box.maxX_, 5);
    EXPECT_EQ(box.maxY_, 9);
    EXPECT_EQ(box.minX_, -2);
    EXPECT_EQ(box.minY_, 7);
}

TEST(Geobox, FieldsFollowTheMaximaFirstOrder) {
    static_assert(sizeof(Box) == 16, "four int32 fields");
    // The maxima come first in the constructor too, so Box(10, 10, 0, 0) spans (0, 0) to (10, 10).
    // Passing the minima first would give an inverted box with negative sizes.
    const Box box(1, 2, 3, 4);
    const int* fields = &box.maxX_;
    EXPECT_EQ(fields[0], 1);
    EXPECT_EQ(fields[1], 2);
    EXPECT_EQ(fields[2], 3);
    EXPECT_EQ(fields[3], 4);
}

// Each row: box (maxX, maxY, minX, minY), expected width, height, area, diagonal.
struct SizeCase {
    Box box;
    int width, height, area, diagonal;
};

class GeoboxSize : public ::testing::TestWithParam<SizeCase> {};

// Each size is maximum minus minimum plus one: Box(2, 3, 0, 0) is 3 by 4, with area 12 and
// diagonal 5. The diagonal is taken from these inclusive sizes, not from the bare differences.
TEST_P(GeoboxSize, MeasuresInclusiveBounds) {
    const SizeCase c = GetParam();
    EXPECT_EQ(c.box.width(), c.width);
    EXPECT_EQ(c.box.height(), c.height);
    EXPECT_EQ(c.box.area(), c.area);
    EXPECT_EQ(c.box.diagonal(), c.diagonal);
}

std::string geobox_size_name(const ::testing::TestParamInfo<SizeCase>& info) {
    const SizeCase& c = info.param;
    // The bounds identify a row, since no two rows use the same box; minima are printed before
    // maxima, unlike the constructor order.
    return case_names::join("Box", c.box.minX_, "_", c.box.minY_, "_", c.box.maxX_, "_", c.box.maxY_);
}

// The default box has two negative sides whose product is positive, which is why its area
// saturates at INT_MAX and not at the lower limit.
INSTANTIATE_TEST_SUITE_P(Table, GeoboxSize,
                         ::testing::Values(SizeCase{Box(2, 3, 0, 0), 3, 4, 12, 5},
                                           SizeCase{Box(11, 10, 10, 10), 2, 1, 2, 2},  // sqrt(5) = 2.236 truncates
                                           // 40000^2 + 30000^2 = 2.5e9 does not fit in int32: diagonal 50000.
                                           SizeCase{Box(39999, 29999, 0, 0), 40000, 30000, 1200000000, 50000},
                                           // Default box: 2 * 100999^2 rounded to float is 20401596416, root
                                           // 142834.16; its area (1.02e10) saturates.
                                           SizeCase{Box(), -100999, -100999, INT_MAX, 142834}),
                         geobox_size_name);

// Each row: two boxes and whether they intersect.
struct IntersectCase {
    Box first, second;
    bool expected;
};

class GeoboxIntersect : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(GeoboxIntersect, TouchingBoxesIntersect) {
    const IntersectCase c = GetParam();
    // Asked both ways round, because intersection must not depend on which box is the caller.
    EXPECT_EQ(c.first.intersect(c.second), c.expected);
    EXPECT_EQ(c.second.intersect(c.first), c.expected);
}

std::string geobox_intersect_name(const ::testing::TestParamInfo<IntersectCase>& info) {
    const IntersectCase& c = info.param;
    const std::size_t i = info.index;
    // The index keeps the names distinct, since several rows share the same outcome.
    return case_names::join(c.expected ? "Intersecting" : "Apart", "Case", i);
}

// Sharing the corner (10, 10) is enough. Starting at 11 in x, or in y, leaves the boxes apart even
// though the other axis still touches. The last two rows nest one box inside the other, in either
// direction.
INSTANTIATE_TEST_SUITE_P(Table, GeoboxIntersect,
                         ::testing::Values(IntersectCase{Box(10, 10, 0, 0), Box(20, 20, 10, 10), true},
                                           IntersectCase{Box(10, 10, 0, 0), Box(21, 20, 11, 10), false},
                                           IntersectCase{Box(10, 10, 0, 0), Box(20, 21, 10, 11), false},
                                           IntersectCase{Box(10, 10, 0, 0), Box(5, 5, 3, 3), true},
                                           IntersectCase{Box(10, 10, 0, 0), Box(10, 30, 0, -5), true}),
                         geobox_intersect_name);

// Each row: outer box, inner box, whether outer contains inner.
struct ContainCase {
    Box outer, inner;
    bool expected;
};

class GeoboxContain : public ::testing::TestWithParam<ContainCase> {};

TEST_P(GeoboxContain, EdgesIncluded) { EXPECT_EQ(GetParam().outer.contain(GetParam().inner), GetParam().expected); }

std::string geobox_contain_name(const ::testing::TestParamInfo<ContainCase>& info) {
    const ContainCase& c = info.param;
    const std::size_t i = info.index;
    return case_names::join(c.expected ? "Contained" : "Outside", "Case", i);
}

// The first row shows that a box contains itself. The next four failures each push one bound
// outside: right, left, maximum y and minimum y. The last row swaps the roles, so containment is
// not symmetric.
INSTANTIATE_TEST_SUITE_P(Table, GeoboxContain,
                         ::testing::Values(ContainCase{Box(10, 10, 0, 0), Box(10, 10, 0, 0), true},
                                           ContainCase{Box(10, 10, 0, 0), Box(5, 6, 2, 3), true},
                                           ContainCase{Box(10, 10, 0, 0), Box(11, 6, 2, 3), false},
                                           ContainCase{Box(10, 10, 0, 0), Box(5, 6, -1, 3), false},
                                           ContainCase{Box(10, 10, 0, 0), Box(5, 11, 2, 3), false},
                                           ContainCase{Box(10, 10, 0, 0), Box(5, 6, 2, -1), false},
                                           ContainCase{Box(5, 6, 2, 3), Box(10, 10, 0, 0), false}),
                         geobox_contain_name);

TEST(Geobox, MoveRightSharesTheOldRightColumn) {
    Box box(9, 20, 0, 4);
    // The old maxX must become minX before maxX grows by 5, or the new box would start at 14. It
    // ends up covering 9 to 14, six columns for an argument of 5, because the old right column is
    // included. The y bounds stay as they were, and the call changes the box in place and returns
    // it.
    Box& moved = box.move_right(5);
    EXPECT_EQ(&moved, &box);
    EXPECT_EQ(box.minX_, 9);
    EXPECT_EQ(box.maxX_, 14);
    EXPECT_EQ(box.minY_, 4);
    EXPECT_EQ(box.maxY_, 20);
}

}  // namespace
