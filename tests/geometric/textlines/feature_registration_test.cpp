/*
 * Checks how the feature stage takes over an edge stage's result, picks a page analysis for its
 * working image and decides whether an earlier side detection can be trusted. The first tests seed
 * or configure a stage and compare its fields. The next ones render small text pages and look at
 * the concrete analysis type that execute_page_anlysis leaves in pageAnalysis_. The two table
 * suites put previous sides, a pair distance and a vanishing-point flag into a SideFixture, then
 * ask one trust method about text or blob lines that are described by numbers alone.
 */
#include "geometric/textlines/feature_registration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometric/pageanalysis/apriori_pageanalysis.h"
#include "geometric/pageanalysis/area_pageanalysis.h"
#include "geometric/registration/size_only_image.h"
#include "geometric/textlines/feature_stage.h"
#include "support/text_page.h"

namespace {

using geometric::BoundingLine;
using geometric::BoundingLineProperty;
using geometric::GeolineBase;
using P = geometric::Geocoordinate<float>;
using textlines_test::line_at;
using textlines_test::side;
using textlines_test::SideFixture;
using textlines_test::Stage;

// An edge stage that leaves what the test gives it.
class EdgeStage : public geometric::ProjectiveRegistration {
public:
    using ProjectiveRegistration::ProjectiveRegistration;
    // Hands back the stored result_ and computes nothing, so whatever a test writes into the stage
    // is still there when it is copied.
    geometric::RegistrationOutputType run_registration() override { return result_; }
};

// One column of text on a 400 by 300 page. Callers pass the same two sizes to TextPage, so change
// them together. With left 30 and width 340 the column ends at x = 370, which leaves 30 on the
// right as well.
text_page::Layout text_layout() {
    text_page::Layout layout;
    layout.page_width = 400;
    layout.page_height = 300;
    layout.left = 30.0;
    layout.top = 30.0;
    layout.column_width = 340.0;
    layout.columns = {text_page::filler_text(6, 20, 3)};
    return layout;
}

TEST(FeatureRegistration, StartsWithNothingKnown) {
    const size_only::SizeOnlyImage image(640, 480);
    const Stage stage(&image);
    EXPECT_EQ(stage.pageAnalysis_, nullptr);
    EXPECT_EQ(stage.topTextPoint_, P(0, 0));
    EXPECT_EQ(stage.bottomTextPoint_, P(0, 0));
    EXPECT_EQ(stage.leftTextPoint_, P(0, 0));
    EXPECT_EQ(stage.rightTextPoint_, P(0, 0));
    EXPECT_EQ(stage.fourBoundaries_, 0);
    EXPECT_FALSE(stage.previousResultTrusted_);
    // The comparison is exact, which works because both sides are floats; a double 1.1 would
    // differ. The trust tables further down are built around this default, so a new value moves
    // their limits.
    EXPECT_EQ(stage.featureRegistrationPara_.trust_angle_tolerance, 1.1f);
}

TEST(FeatureRegistration, SeedingTakesTheEdgeResultAndClearsTheFourBoundariesFlag) {
    const size_only::SizeOnlyImage image(640, 480);
    EdgeStage edge(&image);
    edge.result_ = geometric::REGISTRATION_NOTHING_USABLE;
    edge.boundingLines_ = {BoundingLine(geometric::BOUNDING_LINE_LEFT, GeolineBase(1, 0, -20)),
                           BoundingLine(geometric::BOUNDING_LINE_TOP, GeolineBase(0, -1, 15))};
    // The indices point into boundingLines_ (left at 0, top at 1), so seeding has to carry the
    // lines and the property over together or the indices would name the wrong sides.
    edge.boundingLineProperty_.sideIndices_[BoundingLineProperty::LEFT_SIDE] = 0;
    edge.boundingLineProperty_.sideIndices_[BoundingLineProperty::TOP_SIDE] = 1;
    edge.boundingLineProperty_.verticalPairDistance_ = 310.0;
    edge.currentVanishingPoints_.horizontal_.found_ = true;
    edge.currentVanishingPoints_.horizontal_.x_ = -9000.0;
    edge.secondaryVanishingPoints_.vertical_.parallel_ = true;
    edge.outputWidth_ = 600;
    edge.outputHeight_ = 420;
    edge.corners_ = {P(1, 2), P(600, 3), P(601, 430), P(2, 431)};
    // Unlike the 2.5 expected after seeding, so an accidental copy of para_ would show.
    edge.para_.maximum_dimension_ratio = 9.0f;

    Stage stage(&image);
    // The stage's own fields get distinctive values before seeding. Without them, a field that was
    // kept and one that was reset to its default would look the same.
    stage.fourBoundaries_ = 1;
    stage.previousResultTrusted_ = true;
    stage.bottomTextPoint_ = P(40, 400);
    stage.featureRegistrationPara_.trust_angle_tolerance = 2.0f;
    stage.set_previous_registration_result(edge);

    EXPECT_EQ(stage.result_, edge.result_);
    EXPECT_EQ(stage.boundingLines_, edge.boundingLines_);
    EXPECT_EQ(stage.boundingLineProperty_.sideIndices_[BoundingLineProperty::TOP_SIDE], 1);
    EXPECT_EQ(stage.boundingLineProperty_.verticalPairDistance_, 310.0);
    EXPECT_TRUE(stage.currentVanishingPoints_.horizontal_.found_);
    EXPECT_EQ(stage.currentVanishingPoints_.horizontal_.x_, -9000.0);
    EXPECT_TRUE(stage.secondaryVanishingPoints_.vertical_.parallel_);
    EXPECT_EQ(stage.outputWidth_, 600);
    EXPECT_EQ(stage.outputHeight_, 420);
    EXPECT_EQ(stage.corners_, edge.corners_);
    // It was 1 before the call, so zero here means that seeding reset it.
    EXPECT_EQ(stage.fourBoundaries_, 0);
    // Parameters, text points and the trust flag are the feature stage's own.
    EXPECT_EQ(stage.para_.maximum_dimension_ratio, 2.5f);
    EXPECT_TRUE(stage.previousResultTrusted_);
    EXPECT_EQ(stage.bottomTextPoint_, P(40, 400));
    EXPECT_EQ(stage.featureRegistrationPara_.trust_angle_tolerance, 2.0f);
}

TEST(FeatureRegistration, CommonParametersGoIntoTheFeatureParameters) {
    const size_only::SizeOnlyImage image(640, 480);
    Stage stage(&image);
    hybrid::ProjectiveRegistrationPara para;
    para.corner_type = false;
    para.vertical_angle_disparity = 0.9f;
    stage.set_common_registration_para(para);
    const hybrid::ProjectiveRegistrationPara& copy =
        stage.featureRegistrationPara_.hybridProjectivePara_.projectiveRegistrationPara_;
    EXPECT_FALSE(copy.corner_type);
    EXPECT_EQ(copy.vertical_angle_disparity, 0.9f);
    // The stage holds two parameter sets: the inherited para_ still has corner_type true although
    // the nested copy is now false.
    EXPECT_TRUE(stage.para_.corner_type);
}

TEST(FeatureRegistration, AnalysesAGreyPageWithTheTunedSeparator) {
    const common::BasicImage page = text_page::TextPage(text_layout(), text_page::Homography(), 400, 300).grey();
    Stage stage(&page);
    // Set before the analysis is run, because the run is what carries these values into the
    // separator.
    stage.featureRegistrationPara_.pageAnalysisPara_.sauvolaPara_.k_ = 0.1f;
    stage.featureRegistrationPara_.pageAnalysisPara_.sauvolaPara_.smoothing_ = false;
    // An assertion rather than an expectation: the lines below dereference the analysis.
    ASSERT_TRUE(stage.execute_page_anlysis());
    // pageAnalysis_ is held through a base type, so the cast is what tells which analysis was
    // chosen. It gives null for any kind other than the apriori one.
    const auto* analysis = dynamic_cast<const geometric::AprioriPageanalysis*>(stage.pageAnalysis_.get());
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(analysis->textPictureSeperator_.sauvolaPara_.k_, 0.1f);
    EXPECT_FALSE(analysis->textPictureSeperator_.sauvolaPara_.smoothing_);
    EXPECT_GT(analysis->textBlobFilter_.obtain_regular_text_number(), 80);

    // Copies start without an analysis; the original keeps its own.
    const Stage copy(stage);
    EXPECT_EQ(copy.pageAnalysis_, nullptr);
    // The target first gets an analysis of its own, so a null pointer after the assignment means
    // the old one was dropped and not that there never was one. The tuned k_ does come across.
    Stage assigned(&page);
    ASSERT_TRUE(assigned.execute_page_anlysis());
    assigned = stage;
    EXPECT_EQ(assigned.pageAnalysis_, nullptr);
    EXPECT_EQ(assigned.featureRegistrationPara_.pageAnalysisPara_.sauvolaPara_.k_, 0.1f);
    EXPECT_NE(stage.pageAnalysis_, nullptr);
}

TEST(FeatureRegistration, AnalysesABinaryPageWithoutTouchingIt) {
    const text_page::TextPage text(text_layout(), text_page::Homography(), 400, 300);
    const common::BasicImage page = text.binary();
    // Taken before the analysis runs, as the reference for the pixel comparison at the end.
    const common::BasicImage before = page;
    Stage stage(&page);
    ASSERT_TRUE(stage.execute_page_anlysis());
    // A binary page goes to the area analysis, where the grey page above went to the apriori one.
    EXPECT_NE(dynamic_cast<const geometric::AreaPageanalysis*>(stage.pageAnalysis_.get()), nullptr);
    EXPECT_GT(stage.pageAnalysis_->textBlobFilter_.obtain_regular_text_number(), 10);
    // The area analysis dilates the page it reads: that is a copy, not the working image.
    EXPECT_EQ(page.count_differing_pixels(before), 0);
    EXPECT_NE(stage.pageAnalysis_->input_, &page);
}

// Bars as thick as the glyphs are tall: the separator takes them for solid black, a picture.
text_page::Layout bold_layout() {
    text_page::Layout layout;
    layout.page_width = 400;
    layout.page_height = 300;
    layout.left = 20.0;
    layout.top = 20.0;
    layout.glyph_height = 40.0;
    // A pitch of 60 against a glyph height of 40 leaves 20 between the rows.
    layout.line_pitch = 60.0;
    layout.stroke = 20.0;
    layout.columns = {{"IIII III IIII", "III IIII III", "IIII IIII II", "II IIII IIII"}};
    return layout;
}

TEST(FeatureRegistration, WithoutAGoodEdgeResultFallsBackToTheBinarizedPage) {
    const common::BasicImage page = text_page::TextPage(bold_layout(), text_page::Homography(), 400, 300).grey();

    // An edge result with both pairs of sides does not need the page's text.
    Stage trusted(&page);
    // Set by number instead of by an enumerator. With this result the call is false on the very
    // page that gives an analysis below, so it is the result that decides and not the page.
    trusted.result_ = geometric::RegistrationOutputType(3);
    EXPECT_FALSE(trusted.execute_page_anlysis());
    EXPECT_EQ(trusted.pageAnalysis_, nullptr);

    Stage stage(&page);
    stage.result_ = geometric::REGISTRATION_NOTHING_USABLE;
    ASSERT_TRUE(stage.execute_page_anlysis());
    const geometric::Pageanalysis* analysis = stage.pageAnalysis_.get();
    ASSERT_NE(dynamic_cast<const geometric::AreaPageanalysis*>(analysis), nullptr);
    EXPECT_GT(analysis->textBlobFilter_.obtain_regular_text_number(), 10);
    // The binarized page the analysis reads lives on with it.
    const auto* binary = dynamic_cast<const common::BasicImage*>(analysis->input_);
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(binary->image_type(), common::IMAGE_BINARY);
    EXPECT_EQ(binary->width(), 400);
    EXPECT_EQ(binary->height(), 300);
    // One bar is 20 by 40, or 800 pixels, so the bound of 16000 equals 20 whole bars out of 32800
    // pixels for the 41.
    EXPECT_GT(binary->count_black_pixels(), 20 * 20 * 40);  // half of the 41 bars' ink

    // A later failure leaves no analysis behind.
    const common::BasicImage blank = text_page::TextPage(text_page::Layout(), text_page::Homography(), 400, 300).grey();
    Stage empty(&blank);
    EXPECT_FALSE(empty.execute_page_anlysis());
    EXPECT_EQ(empty.pageAnalysis_, nullptr);
    // The fallback is also called directly, so its own failure path is checked apart from the
    // choice made in execute_page_anlysis.
    EXPECT_FALSE(empty.analyse_binarized_working_image());
    EXPECT_EQ(empty.pageAnalysis_, nullptr);
}

TEST(FeatureRegistration, WithoutAWorkingImageThereIsNothingToAnalyse) {
    // A stage can be built without an image; the analysis then reports false instead of reading
    // through the null pointer.
    Stage stage(nullptr);
    EXPECT_FALSE(stage.execute_page_anlysis());
    EXPECT_EQ(stage.pageAnalysis_, nullptr);
}

// The previous top side lies at 1 degree, the bottom side at 1 + sides degrees; the text
// lines at (side + dt) and (side + db) degrees.
struct HorizontalTrustCase {
    std::string name;
    int n;
    // dt and db are added to the angles of the sides, while spacing and offset go to the trust
    // method as they stand.
    float dt, db, spacing, offset;
    bool well_formed;
    bool bottom_continuous;
    int bottom_length;
    double sides;
    bool record;
    bool trusted;
};

class HorizontalTrust : public ::testing::TestWithParam<HorizontalTrustCase> {};

TEST_P(HorizontalTrust, WeighsTheTextLinesAgainstTheSides) {
    const HorizontalTrustCase& c = GetParam();
    SideFixture f;
    f.set_sides({side(geometric::BOUNDING_LINE_TOP, line_at(1.0, 500, 100), 800),
                 side(geometric::BOUNDING_LINE_BOTTOM, line_at(1.0 + c.sides, 500, 700), c.bottom_length,
                      c.bottom_continuous)});
    // Fixed for the whole table, so the spacing column decides whether the sides are wider than
    // the text: 200 passes, while 300 equals the distance and is refused.
    f.stage_.boundingLineProperty_.horizontalPairDistance_ = 300.0;
    f.stage_.currentVanishingPoints_.horizontal_.found_ = c.record;
    const float top = 1.0f + c.dt;
    // The bottom text angle follows the bottom side, not the top one. With sides 2.9 and db 4 the
    // side lies at 3.9 degrees and the text at 7.9.
    const float bottom = static_cast<float>(1.0 + c.sides) + c.db;
    EXPECT_EQ(f.stage_.is_previous_horizontal_detection_trustable(c.n, top, bottom, c.spacing, c.offset, c.well_formed),
              c.trusted);
}

// The rows fall into three groups by n: 60, 20 and 5. Neighbouring rows straddle one limit each:
// dt 1.0 and 1.2 around the tolerance of 1.1, offset 100 and 500, side angles 2.9 and 3.1 apart,
// bottom length 800 and 100. Where the text is 4 degrees off and the result is still trusted,
// another rule has decided, such as loosely formed lines at n = 60 or two continuous sides at n =
// 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, HorizontalTrust,
    ::testing::Values(
        // name, n, dt, db, spacing, offset, well formed, bottom continuous, bottom length, sides, record, trusted
        HorizontalTrustCase{"NoHorizontalRecord", 60, 0.0f, 0.0f, 200, 100, true, true, 800, 0.0, false, false},
        HorizontalTrustCase{"ManyLinesWithinTolerance", 60, 1.0f, 0.5f, 200, 100, true, true, 800, 0.0, true, true},
        HorizontalTrustCase{"ManyLinesBeyondTolerance", 60, 1.2f, 0.5f, 200, 100, true, true, 800, 0.0, true, false},
        HorizontalTrustCase{"ManyLinesSidesNotWider", 60, 0.0f, 0.0f, 300, 100, true, true, 800, 0.0, true, false},
        HorizontalTrustCase{"ManyLinesNotWellFormed", 60, 4.0f, 4.0f, 200, 100, false, true, 800, 0.0, true, true},
        HorizontalTrustCase{"SomeLinesCloseTogether", 20, 4.0f, 4.0f, 200, 100, true, true, 800, 0.0, true, true},
        HorizontalTrustCase{"SomeLinesFarApart", 20, 4.0f, 4.0f, 200, 500, true, true, 800, 0.0, true, false},
        HorizontalTrustCase{"FewLinesBothContinuous", 5, 4.0f, 4.0f, 100, 100, true, true, 800, 0.0, true, true},
        HorizontalTrustCase{"FewLinesOneBrokenSidesAgree", 5, 4.0f, 4.0f, 100, 100, true, false, 800, 2.9, true, true},
        HorizontalTrustCase{"FewLinesOneBrokenSidesDisagree", 5, 4.0f, 4.0f, 100, 100, true, false, 800, 3.1, true,
                            false},
        HorizontalTrustCase{"FewLinesOneBrokenShortSide", 5, 4.0f, 4.0f, 100, 100, true, false, 100, 0.0, true, false},
        HorizontalTrustCase{"FewLinesSidesNotWider", 5, 0.0f, 0.0f, 300, 100, true, true, 800, 0.0, true, false}),
    [](const ::testing::TestParamInfo<HorizontalTrustCase>& info) { return info.param.name; });

// The previous left and right sides at the given angles; the blob lines off them by dl, dr.
struct VerticalTrustCase {
    std::string name;
    int n;
    // Kept as doubles for line_at and narrowed to float only for the trust method.
    double left, right;
    float dl, dr, separation;
    double pair_distance;
    bool trusted;
};

class VerticalTrust : public ::testing::TestWithParam<VerticalTrustCase> {};

TEST_P(VerticalTrust, WeighsTheBlobLinesAgainstTheSides) {
    const VerticalTrustCase& c = GetParam();
    SideFixture f;
    f.set_sides({side(geometric::BOUNDING_LINE_LEFT, line_at(c.left, 100, 400), 600),
                 side(geometric::BOUNDING_LINE_RIGHT, line_at(c.right, 900, 400), 600)});
    f.stage_.boundingLineProperty_.verticalPairDistance_ = c.pair_distance;
    f.stage_.currentVanishingPoints_.vertical_.found_ = true;
    // For the row with 88 and 89 degrees and offsets 3.2 and -3.2, the blob lines come to 91.2 and
    // 85.8.
    const float left = static_cast<float>(c.left) + c.dl;
    const float right = static_cast<float>(c.right) + c.dr;
    EXPECT_EQ(f.stage_.is_previous_vertical_detection_trustable(c.n, left, right, c.separation), c.trusted);
    // The same question with the record cleared has to be false in every row, so a trusted row
    // depends on found_ as well as on its geometry.
    f.stage_.currentVanishingPoints_.vertical_.found_ = false;
    EXPECT_FALSE(f.stage_.is_previous_vertical_detection_trustable(c.n, left, right, c.separation));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VerticalTrust,
    ::testing::Values(
        // name, n, left, right, dl, dr, separation, pair distance, trusted
        VerticalTrustCase{"SidesLeanApartCloserLines", 30, 80.0, 100.0, 9.0f, 9.0f, 200, 300, true},
        VerticalTrustCase{"SidesLeanApartSidesWide", 30, 80.0, 100.0, 9.0f, 9.0f, 500, 400, true},
        VerticalTrustCase{"SidesLeanApartNarrow", 30, 80.0, 100.0, 9.0f, 9.0f, 500, 300, false},
        VerticalTrustCase{"FewLinesWithinThreeTolerances", 10, 88.0, 89.0, 3.2f, -3.2f, 100, 300, true},
        VerticalTrustCase{"FewLinesBeyondThreeTolerances", 10, 88.0, 89.0, 3.4f, 0.0f, 100, 300, false},
        VerticalTrustCase{"FewLinesSidesTooNarrow", 10, 88.0, 89.0, 0.0f, 0.0f, 100, 90, false},
        VerticalTrustCase{"ManyLinesWithinTwoTolerances", 30, 88.0, 89.0, 2.1f, 2.1f, 400, 300, true},
        VerticalTrustCase{"ManyLinesBeyondTwoTolerances", 30, 88.0, 89.0, 2.3f, 0.0f, 400, 300, false},
        VerticalTrustCase{"ManyLinesSidesUnderHalfTheSeparation", 30, 88.0, 89.0, 0.0f, 0.0f, 400, 190, false}),
    [](const ::testing::TestParamInfo<VerticalTrustCase>& info) { return info.param.name; });

}  // namespace
