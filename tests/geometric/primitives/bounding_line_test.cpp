/*
 * Checks how a bounding line starts out, how its end points are reduced to one number and how two
 * of them are compared. The tests write the public fields directly, so a value under test depends
 * on no other method to set it up. In the table test, each row passes through GetParam into the
 * test body, while the name function turns the same row into the test's label.
 */
#include "geometric/primitives/bounding_line.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>

#include "support/case_names.h"

namespace {

using geometric::BoundingLine;
using geometric::GeolineBase;

TEST(BoundingLine, ConstructorsLeaveAnEmptySegment) {
    // The line is y = 5, yet the segment length and both end points stay zero: a constructor
    // stores the line without deriving a segment from it.
    const BoundingLine with_type(geometric::BOUNDING_LINE_TOP, geometric::BOUNDING_LINE_TYPE_MARGIN,
                                 GeolineBase(0, -1, 5));
    EXPECT_EQ(with_type.position_, geometric::BOUNDING_LINE_TOP);
    EXPECT_EQ(with_type.type_, 2);
    EXPECT_EQ(with_type.line_.c, 5.0);
    EXPECT_EQ(with_type.obtainSegmentLength(), 0);
    EXPECT_EQ(with_type.firstEndPoint_, geometric::Geocoordinate<float>(0, 0));
    EXPECT_EQ(with_type.secondEndPoint_, geometric::Geocoordinate<float>(0, 0));
    EXPECT_TRUE(with_type.continuous_);

    const BoundingLine plain(geometric::BOUNDING_LINE_LEFT, GeolineBase(1, 0, -4));
    EXPECT_EQ(plain.type_, 1);
    EXPECT_EQ(plain.line_.a, 1.0);
    EXPECT_TRUE(plain.continuous_);
    const BoundingLine fresh;
    EXPECT_EQ(fresh.type_, 1);
    EXPECT_TRUE(fresh.line_.is_empty());
}

// Each row: position, end points and the indicator (mean x for left/right, else mean y).
struct IndicatorCase {
    geometric::BoundingLinePosition position;
    float x1, y1, x2, y2, expected;
};

class PositionIndicator : public ::testing::TestWithParam<IndicatorCase> {};

TEST_P(PositionIndicator, MeanOfTheEndPoints) {
    const IndicatorCase k = GetParam();
    // An empty line is enough here, because the indicator has to come from the end points assigned
    // below.
    BoundingLine side(k.position, GeolineBase());
    side.firstEndPoint_ = {k.x1, k.y1};
    side.secondEndPoint_ = {k.x2, k.y2};
    EXPECT_EQ(side.position_indicator(), k.expected);
}

std::string position_indicator_name(const ::testing::TestParamInfo<IndicatorCase>& info) {
    const IndicatorCase& c = info.param;
    return case_names::join(c.position, "From", c.x1, "_", c.y1, "To", c.x2, "_", c.y2);
}

// LEFT averages x, (3 + 4) / 2 = 3.5. The unassigned row uses y, (2 + 6) / 2 = 4, where x would
// give 2.
INSTANTIATE_TEST_SUITE_P(Table, PositionIndicator,
                         ::testing::Values(IndicatorCase{geometric::BOUNDING_LINE_LEFT, 3, 100, 4, 900, 3.5f},
                                           IndicatorCase{geometric::BOUNDING_LINE_RIGHT, 800, 0, 805, 1, 802.5f},
                                           IndicatorCase{geometric::BOUNDING_LINE_TOP, 0, 10, 600, 11, 10.5f},
                                           IndicatorCase{geometric::BOUNDING_LINE_BOTTOM, 0, 990, 600, 995, 992.5f},
                                           IndicatorCase{geometric::BOUNDING_LINE_NOT_ASSIGNED, 1, 2, 3, 6, 4.0f}),
                         position_indicator_name);

TEST(BoundingLine, EqualityComparesEveryField) {
    BoundingLine base(geometric::BOUNDING_LINE_RIGHT, GeolineBase(1, 0, -40));
    base.segmentLength_ = 30;
    base.firstEndPoint_ = {40, 5};
    base.secondEndPoint_ = {40, 35};
    // Each entry alters one field of a fresh copy, so a field left out of the comparison fails
    // under its own index. The shift of c is scaled by 40 because a single DBL_EPSILON added to
    // -40 would be rounded away.
    const std::function<void(BoundingLine&)> changes[] = {
        [](BoundingLine& s) { s.position_ = geometric::BOUNDING_LINE_LEFT; },
        [](BoundingLine& s) { s.line_.c += 4 * DBL_EPSILON * 40; },
        [](BoundingLine& s) { s.line_.a += 2 * DBL_EPSILON; },
        [](BoundingLine& s) { s.line_.b = 2 * DBL_EPSILON; },
        [](BoundingLine& s) { s.type_ = geometric::BOUNDING_LINE_TYPE_CONTOUR; },
        [](BoundingLine& s) { s.segmentLength_ = 31; },
        [](BoundingLine& s) { s.firstEndPoint_.y = 5.000001f; },
        [](BoundingLine& s) { s.secondEndPoint_.x = 39.99999f; },
        [](BoundingLine& s) { s.continuous_ = false; },
    };
    BoundingLine same = base;
    // A difference of exactly DBL_EPSILON in a coefficient still counts as equal; the list above
    // uses twice that for a and b.
    same.line_.b = DBL_EPSILON;
    EXPECT_TRUE(same == base);
    for (std::size_t i = 0; i < sizeof changes / sizeof changes[0]; ++i) {
        BoundingLine other = base;
        changes[i](other);
        EXPECT_FALSE(other == base) << "change " << i;
        EXPECT_TRUE(other != base) << "change " << i;
    }
}

}  // namespace
