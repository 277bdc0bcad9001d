/*
 * Pins down numbers and starting values that other code depends on. The enum sizes and values are
 * checked while compiling, so a renumbered or reordered answer stops the build. The default state
 * of the two records and the rule for a complete set of boundaries are checked at run time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "geometric/primitives/bounding_line_property.h"
#include "geometric/primitives/vanishing_point_hor_ver_info.h"
#include "geometric/registration/registration_output_type.h"
#include "geometric/registration/vanishing_point_output.h"

namespace {

using geometric::BoundingLineProperty;
using geometric::VanishingPointHorVerInfo;

// The answers travel as 32-bit values between the solvers, the registrations and the host.
static_assert(sizeof(geometric::VanishingPointOutput) == 4 && sizeof(geometric::RegistrationOutputType) == 4,
              "32-bit answers");
// The numbers are spelled out because they cross an interface as plain integers. A new answer
// inserted in the middle would silently change the meaning of those after it.
static_assert(geometric::VANISHING_POINT_NONE == 0 && geometric::VANISHING_POINT_FOUND == 1 &&
                  geometric::VANISHING_POINT_PARALLEL_LINES == 2 && geometric::VANISHING_POINT_PREVIOUS_KEPT == 3 &&
                  geometric::VANISHING_POINT_TAKEN_AS_PARALLEL == 4 && geometric::VANISHING_POINT_SEARCH_GOES_ON == 5,
              "vanishing-point answers");
// The two negative values are the results without a usable registration, and the listed ones then
// run from 1 to 6, leaving out 0.
static_assert(geometric::REGISTRATION_UNDEFINED == -2 && geometric::REGISTRATION_NOTHING_USABLE == -1 &&
                  geometric::REGISTRATION_BOTH_CONVERGE == 1 && geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED == 2 &&
                  geometric::REGISTRATION_BOTH_PARALLEL == 3 && geometric::REGISTRATION_CONVERGING_AND_PARALLEL == 4 &&
                  geometric::REGISTRATION_ONE_CONVERGES == 5 && geometric::REGISTRATION_ONE_PARALLEL == 6,
              "registration results");

TEST(VanishingPointHorVerInfo, DefaultHorizontalThenVertical) {
    // A const object without an initializer compiles only if the type sets up its own members, so
    // this line also checks that.
    const VanishingPointHorVerInfo info;
    EXPECT_EQ(info.horizontal_.x_, 0.0);
    EXPECT_EQ(info.horizontal_.y_, 0.0);
    EXPECT_EQ(info.horizontal_.source_, 0);
    EXPECT_FALSE(info.horizontal_.found_);
    EXPECT_FALSE(info.horizontal_.parallel_);
    EXPECT_EQ(info.horizontal_.boundaryAngle_, 0.0f);
    EXPECT_EQ(info.vertical_.x_, 0.0);
    EXPECT_EQ(info.vertical_.y_, 0.0);
    EXPECT_EQ(info.vertical_.source_, 0);
    EXPECT_FALSE(info.vertical_.found_);
    EXPECT_FALSE(info.vertical_.parallel_);
    // The boundary angle is the one default in which the two directions differ: 0 for horizontal,
    // 90 for vertical. Swapping the members would show up here.
    EXPECT_EQ(info.vertical_.boundaryAngle_, 90.0f);
}

TEST(BoundingLineProperty, DefaultAndCompleteness) {
    BoundingLineProperty property;
    EXPECT_EQ(property.horizontalPairDistance_, 0.0);
    EXPECT_EQ(property.verticalPairDistance_, 0.0);
    // -1 marks a side without a line; 0 would be a valid index.
    EXPECT_EQ(property.left_index(), -1);
    EXPECT_EQ(property.right_index(), -1);
    EXPECT_EQ(property.top_index(), -1);
    EXPECT_EQ(property.bottom_index(), -1);
    EXPECT_EQ(property.horizontalAngleDisparity_, 45.0);
    EXPECT_EQ(property.verticalAngleDisparity_, 45.0);
    EXPECT_FALSE(property.is_four_boundaries_complete());
    property.horizontalIndices_ = {0, 1};
    property.verticalIndices_ = {2};
    // Two horizontal lines and one vertical make three, one short of complete.
    EXPECT_FALSE(property.is_four_boundaries_complete());
    property.verticalIndices_.push_back(3);
    EXPECT_TRUE(property.is_four_boundaries_complete());  // whatever the side indices hold
    // Three and one also count as complete, so the four lines need not be split two and two.
    property.horizontalIndices_ = {0, 1, 2};
    property.verticalIndices_ = {3};
    EXPECT_TRUE(property.is_four_boundaries_complete());
}

}  // namespace
