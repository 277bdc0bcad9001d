/*
 * Checks the parameter defaults and the list that set_up_scale_definitions builds from a window
 * size. The scale limits are set as fields before that call, and the result is read back from
 * scaleDefinitions_, one pair for each scale visited. A table compares whole lists, and the last
 * test repeats the single-precision arithmetic to demand exact equality.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "geometric/binarization/omin_para.h"
#include "support/case_names.h"

namespace {

using geometric::OminPara;
using Definitions = std::vector<std::pair<double, double>>;

TEST(OminPara, Defaults) {
    const OminPara para;
    EXPECT_FALSE(para.estimateCharacterSize_);
    EXPECT_TRUE(para.scaleDefinitions_.empty());
    EXPECT_EQ(para.lastScale_, 3);
    EXPECT_EQ(para.firstScale_, 1);
    EXPECT_EQ(para.brightLimit_, 200);
    EXPECT_EQ(para.flatnessLimit_, 20.0);
    EXPECT_EQ(para.smallPageSide_, 1000);
    EXPECT_EQ(para.pyramidMaxSide_, 750);
    EXPECT_EQ(para.pyramidMinSide_, 650);
    EXPECT_EQ(para.k_, 0.1f);
}

// Each row: window, first and last scale, the scale list.
struct DefinitionCase {
    int window, first, last;
    Definitions expected;
};

class ScaleDefinitions : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(ScaleDefinitions, GrowFourfoldFromTheWindowArea) {
    const DefinitionCase& c = GetParam();
    OminPara para;
    para.firstScale_ = c.first;
    para.lastScale_ = c.last;
    para.set_up_scale_definitions(c.window);
    ASSERT_EQ(para.scaleDefinitions_.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        // The first value gets a relative tolerance because the share behind it is a float: 0.8 x
        // 289 x 0.25 comes only close to 57.8. The second is a whole number that a double holds
        // exactly.
        EXPECT_NEAR(para.scaleDefinitions_[i].first, c.expected[i].first, 1e-7 * c.expected[i].first) << i;
        EXPECT_EQ(para.scaleDefinitions_[i].second, c.expected[i].second) << i;
    }
}

// Scales past 4 are not visited, and a last scale before the first visits the first alone.
std::string scale_definitions_name(const ::testing::TestParamInfo<DefinitionCase>& info) {
    const DefinitionCase& c = info.param;
    return case_names::join("Window", c.window, "First", c.first, "Last", c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScaleDefinitions,
    ::testing::Values(DefinitionCase{17, 1, 3, {{2, 289}, {57.8, 1156}, {202.3, 1e16}}},
                      DefinitionCase{35, 0, 3, {{2, 1225}, {245, 4900}, {857.5, 19600}, {2940, 1e16}}},
                      DefinitionCase{17, 1, 5, {{2, 289}, {57.8, 1156}, {202.3, 4624}, {693.6, 1e16}}},
                      DefinitionCase{35, 1, 1, {{2, 1e16}}}, DefinitionCase{9, 2, 1, {{2, 1e16}}}),
    scale_definitions_name);

TEST(ScaleDefinitions, StepTakesItsShareInSinglePrecision) {
    OminPara para;
    para.lastScale_ = 4;
    para.set_up_scale_definitions(17);
    ASSERT_EQ(para.scaleDefinitions_.size(), 4u);
    float c = 0.1f;
    double area = 289;
    // Entry 0 is left out, since its first value is 2 for any window. Entry 1 is 0.8 x 289 / 4 =
    // 57.8; then the area grows fourfold and the share drops by a tenth, so entry 2 is 0.7 x 1156
    // / 4 = 202.3.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(para.scaleDefinitions_[i].first, (0.9 - static_cast<double>(c)) * area * 0.25) << i;
        area *= 4;
        // Rounding back to float at each step is part of the expected value; a running double
        // would differ in the last digits and break the equality.
        c = static_cast<float>(c + 0.1);
    }
}

}  // namespace
