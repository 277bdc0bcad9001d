/*
 * Pins the values that default-constructed parameter records hold, and what assigning the simple
 * record to the blob filter's record changes. The first test reads const objects that nothing has
 * set. The second runs once per table row: it builds a simple record from the row, assigns it to a
 * prepared target and compares the fields one after another.
 */
#include "geometric/pageanalysis/page_analysis_para.h"

#include <gtest/gtest.h>

#include "support/case_names.h"

namespace {

using geometric::SimplePageanalysisPara;
using geometric::TestBlobFilterPara;

TEST(PageAnalysisPara, DefaultsOfTheThreeBlocks) {
    const geometric::PageAnalysisPara para;
    const geometric::SauvolaPara& sauvola = para.sauvolaPara_;
    EXPECT_EQ(sauvola.smoothWeight_, 2);
    EXPECT_TRUE(sauvola.smoothing_);
    EXPECT_EQ(sauvola.darkLimit_, 50);
    EXPECT_EQ(sauvola.brightLimit_, 200);
    EXPECT_EQ(sauvola.windowSize_, 35);
    // The comparison is exact and the suffix counts: 0.2f widened to double is not the double 0.2.
    EXPECT_EQ(sauvola.k_, 0.2f);
    EXPECT_TRUE(sauvola.wideMargin_);

    const TestBlobFilterPara& filter = para.testBlobFilterPara_;
    EXPECT_EQ(filter.minTextBlobNumber_, 10);
    EXPECT_EQ(filter.minReferenceArea_, 0);
    EXPECT_EQ(filter.maxAngleDeviation_, 20.0f);
    // 0.975 has no exact float form, so this holds only if the field keeps double precision.
    EXPECT_EQ(filter.minEccentricity_, 0.975);
    EXPECT_EQ(filter.lowerAreaFactor_, 0.3f);
    EXPECT_EQ(filter.upperAreaFactor_, 5.0f);
    EXPECT_EQ(filter.useMedianArea_, 0);

    const geometric::TextPictureSeperatorPara& separator = para.textPictureSeperatorPara_;
    EXPECT_EQ(separator.minBlobPixels_, 5);
    EXPECT_EQ(separator.erosionSize_, 8);
    EXPECT_EQ(separator.reservedSize_, 5);
    EXPECT_EQ(separator.maxBlobHeight_, 128);
    EXPECT_EQ(separator.maxBlobWidth_, 128);
    EXPECT_EQ(separator.minGroundDisparity_, 30);
    EXPECT_EQ(separator.groundWindowSize_, 5);
    EXPECT_TRUE(separator.useOverallForeground_);
    EXPECT_EQ(geometric::TextPictureSeperatorPara::get_default_minGroundDisparity_(), 30);

    const SimplePageanalysisPara simple;
    EXPECT_EQ(simple.angleDeviation_, 20.0f);
    EXPECT_EQ(simple.minTextBlobNumber_, 10);
    // Differs from the 0.975 of the filter's own record, so the two sets of defaults are not
    // interchangeable.
    EXPECT_EQ(simple.eccentricity_, 0.95);
    EXPECT_EQ(simple.lowerAreaFactor_, 0.3f);
    EXPECT_EQ(simple.upperAreaFactor_, 5.0f);
    EXPECT_EQ(simple.measureType_, SimplePageanalysisPara::MEAN_MEASURE);
}

// Each row: measure type given to the simple record, useMedianArea_ expected after assignment.
struct MeasureCase {
    int measure;
    int use_median;
};

class SimpleParaAssignment : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(SimpleParaAssignment, CopiesTheThresholdsAndKeepsTheReferenceArea) {
    const MeasureCase c = GetParam();
    // Each threshold differs from the target's default, for example 7 against 10 and 0.25 against
    // 0.3, so a field left uncopied shows.
    const SimplePageanalysisPara simple(static_cast<SimplePageanalysisPara::MeasureType>(c.measure), 0.25f, 4.0f, 0.9,
                                        15.0f, 7);
    TestBlobFilterPara target;
    // 50 is not the default 0: finding it afterwards shows that the assignment leaves this field
    // alone instead of resetting it.
    target.minReferenceArea_ = 50;
    // Starts at the opposite of the expected flag, 1 for an expected 0, so the assignment has to
    // write it.
    target.useMedianArea_ = 1 - c.use_median;
    target = simple;
    EXPECT_EQ(target.minTextBlobNumber_, 7);
    EXPECT_EQ(target.maxAngleDeviation_, 15.0f);
    EXPECT_EQ(target.minEccentricity_, 0.9);
    EXPECT_EQ(target.lowerAreaFactor_, 0.25f);
    EXPECT_EQ(target.upperAreaFactor_, 4.0f);
    EXPECT_EQ(target.useMedianArea_, c.use_median);
    EXPECT_EQ(target.minReferenceArea_, 50);
}

std::string simple_para_assignment_name(const ::testing::TestParamInfo<MeasureCase>& info) {
    const MeasureCase& c = info.param;
    return case_names::join("Measure", c.measure, "Median", c.use_median);
}

// Measure 0 turns the median off, while 1 and 7 both turn it on: the flag does not simply repeat
// the number.
INSTANTIATE_TEST_SUITE_P(Table, SimpleParaAssignment,
                         ::testing::Values(MeasureCase{0, 0}, MeasureCase{1, 1}, MeasureCase{7, 1}),
                         simple_para_assignment_name);

}  // namespace
