// The feature stage's run on rendered text pages: the vanishing points and corners of a
// page whose edges cannot be seen, the closure test that lets the edge stage's sides stand,
// the fall-backs of a failed clustering, the test of the bottom side against the text, and
// the corner search over the text's extreme points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geometric/lines/bounding_lines_operator.h"
#include "geometric/pageanalysis/apriori_pageanalysis.h"
#include "geometric/textlines/feature_stage.h"
#include "support/text_page.h"

namespace {

using geometric::BoundingLine;
using geometric::Geocoordinate;
using geometric::GeolineBase;
using geometric::VanishingPointInfo;
using text_page::Homography;
using textlines_test::line_at;
using textlines_test::side;

// The registration with its corner search and clustering in reach.
class Runner : public hybrid::FeatureRegistration {
public:
    using FeatureRegistration::execute_eigen_clustering;
    using FeatureRegistration::FeatureRegistration;
    using FeatureRegistration::perform_edge_corner_searching;
};

constexpr int kWidth = 1000, kHeight = 800;

std::array<text_page::Point, 4> quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                                     double y3) {
    return {text_page::Point{x0, y0}, text_page::Point{x1, y1}, text_page::Point{x2, y2}, text_page::Point{x3, y3}};
}

// A justified column of text lines on an 800 x 600 page.
text_page::Layout column(int lines) {
    text_page::Layout layout;
    layout.justified = true;
    layout.columns = {text_page::filler_text(lines, 44, 11)};
    return layout;
}

// The page photographed from below its right side: both pairs of page sides converge.
const Homography kPhotographed = Homography::rectangle_to_quad(800, 600, quad(120, 90, 880, 130, 850, 690, 150, 740));
// The page placed straight into the image.
const Homography kStraight = Homography::rectangle_to_quad(800, 600, quad(100, 100, 900, 100, 900, 700, 100, 700));

// Distance of two homogeneous points on the unit sphere (antipodes are one point), so that
// points far away or at infinity compare as well.
double sphere_distance(std::array<double, 3> p, std::array<double, 3> q) {
    auto unit = [](std::array<double, 3>& v) {
        const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (double& x : v) x /= n;
    };
    unit(p);
    unit(q);
    double plus = 0.0, minus = 0.0;
    for (int i = 0; i < 3; ++i) {
        plus += (p[i] + q[i]) * (p[i] + q[i]);
        minus += (p[i] - q[i]) * (p[i] - q[i]);
    }
    return std::sqrt(std::min(plus, minus));
}

// In pixels of the working image, scaled so that the image's diagonal is about 1: the
// homogeneous form of a point found at (x, y).
std::array<double, 3> scaled(double x, double y, double w) {
    const double s = 1.0 / std::hypot(kWidth, kHeight);
    return {x * s, y * s, w};
}

std::array<double, 3> scaled(const std::array<double, 3>& p) { return scaled(p[0], p[1], p[2]); }

// A page photographed so that its edges cannot be seen: on a background as bright as the
// paper, or filling the whole frame.
struct PhotoCase {
    std::string name;
    Homography homography;
};

void PrintTo(const PhotoCase& c, std::ostream* os) { *os << c.name; }

// The edge stage found nothing: no sides, no flags, result -1.
class TextOnlyPage : public ::testing::TestWithParam<PhotoCase> {
protected:
    TextOnlyPage() : page_(column(14), GetParam().homography, kWidth, kHeight), image_(page_.grey()), stage_(&image_) {
        stage_.result_ = geometric::REGISTRATION_NOTHING_USABLE;
    }

    text_page::TextPage page_;
    common::BasicImage image_;
    Runner stage_;
};

INSTANTIATE_TEST_SUITE_P(Photos, TextOnlyPage,
                         ::testing::Values(PhotoCase{"OnEquallyBrightGround", kPhotographed},
                                           PhotoCase{"FillingTheFrame",
                                                     Homography::rectangle_to_quad(
                                                         800, 600, quad(-60, -50, 1070, -10, 1030, 850, -30, 880))}),
                         [](const ::testing::TestParamInfo<PhotoCase>& info) { return info.param.name; });

TEST_P(TextOnlyPage, TextAloneFindsBothVanishingPoints) {
    EXPECT_EQ(stage_.run_registration(), geometric::REGISTRATION_BOTH_CONVERGE);
    EXPECT_EQ(stage_.result_, geometric::REGISTRATION_BOTH_CONVERGE);
    const VanishingPointInfo& horizontal = stage_.currentVanishingPoints_.horizontal_;
    const VanishingPointInfo& vertical = stage_.currentVanishingPoints_.vertical_;
    ASSERT_TRUE(horizontal.found_);
    ASSERT_TRUE(vertical.found_);
    EXPECT_LT(sphere_distance(scaled(horizontal.x_, horizontal.y_, 1.0), scaled(page_.horizontal_vanishing_point())),
              0.02);
    EXPECT_LT(sphere_distance(scaled(vertical.x_, vertical.y_, 1.0), scaled(page_.vertical_vanishing_point())), 0.02);
}

TEST_P(TextOnlyPage, CornersFrameTheTextBlockAlongThePageAxes) {
    stage_.para_.corner_type = true;
    stage_.run_registration();
    ASSERT_TRUE(stage_.obtain_corners());
    ASSERT_EQ(stage_.corners_.size(), 4u);
    // Back on the page, the corners make an upright rectangle around the text block (from
    // the top of the first line's glyphs to the last baseline, across the column), wider
    // than the block by the few character sizes the corner search adds to every side.
    std::array<text_page::Point, 4> q;
    for (int k = 0; k < 4; ++k) q[k] = page_.homography().inverse().map({stage_.corners_[k].x, stage_.corners_[k].y});
    const double tolerance = 0.01 * std::hypot(kWidth, kHeight);
    EXPECT_NEAR(q[0].y, q[1].y, tolerance);
    EXPECT_NEAR(q[3].y, q[2].y, tolerance);
    EXPECT_NEAR(q[0].x, q[3].x, tolerance);
    EXPECT_NEAR(q[1].x, q[2].x, tolerance);
    const double top = 60.0, left = 60.0, right = 740.0;
    const double bottom = top + 20.0 + 36.0 * (static_cast<double>(page_.baselines().size()) - 1.0);
    const double margin = 5.0 * 20.0;
    const double sides[4][2] = {{top - q[0].y, top - q[1].y},
                                {q[1].x - right, q[2].x - right},
                                {q[2].y - bottom, q[3].y - bottom},
                                {left - q[0].x, left - q[3].x}};
    for (int s = 0; s < 4; ++s)
        for (double beyond : sides[s]) {
            EXPECT_GT(beyond, 0.0) << "side " << s;
            EXPECT_LT(beyond, margin) << "side " << s;
        }
}

TEST_P(TextOnlyPage, RepeatedCornerSearchesStartFromTheSameText) {
    stage_.para_.corner_type = true;
    stage_.run_registration();
    const Geocoordinate<float> top = stage_.topTextPoint_, bottom = stage_.bottomTextPoint_;
    const Geocoordinate<float> left = stage_.leftTextPoint_, right = stage_.rightTextPoint_;
    ASSERT_TRUE(stage_.perform_edge_corner_searching());
    const std::vector<Geocoordinate<float>> first = stage_.corners_;
    ASSERT_TRUE(stage_.perform_edge_corner_searching());
    EXPECT_EQ(stage_.corners_, first);
    EXPECT_EQ(stage_.topTextPoint_, top);
    EXPECT_EQ(stage_.bottomTextPoint_, bottom);
    EXPECT_EQ(stage_.leftTextPoint_, left);
    EXPECT_EQ(stage_.rightTextPoint_, right);
}

// The page placed straight into the image on a background as bright as the paper, and the
// edge stage's four sides along its true edges, x = 100 and 900, y = 100 and bottom_y, each
// with the given segment length; the top side's first end lies gap pixels right of the
// top-left corner, so that gap / (sum of the lengths) is the share left open.
class StraightPage : public ::testing::Test {
protected:
    StraightPage() : page_(column(14), kStraight, kWidth, kHeight), image_(page_.grey()), stage_(&image_) {}

    void seed(double gap, int length, int box_width, int box_height, double bottom_y = 700.0) {
        BoundingLine left = side(geometric::BOUNDING_LINE_LEFT, line_at(90.0, 100, 400), length);
        BoundingLine top = side(geometric::BOUNDING_LINE_TOP, line_at(0.0, 500, 100), length);
        BoundingLine right = side(geometric::BOUNDING_LINE_RIGHT, line_at(90.0, 900, 400), length);
        BoundingLine bottom = side(geometric::BOUNDING_LINE_BOTTOM, line_at(0.0, 500, bottom_y), length);
        const float b = static_cast<float>(bottom_y);
        left.firstEndPoint_ = {100.0f, 100.0f}, left.secondEndPoint_ = {100.0f, b};
        top.firstEndPoint_ = {100.0f + static_cast<float>(gap), 100.0f}, top.secondEndPoint_ = {900.0f, 100.0f};
        right.firstEndPoint_ = {900.0f, 100.0f}, right.secondEndPoint_ = {900.0f, b};
        bottom.firstEndPoint_ = {100.0f, b}, bottom.secondEndPoint_ = {900.0f, b};
        stage_.boundingLines_ = {left, top, right, bottom};
        geometric::BoundingLineProperty property;
        geometric::BoundingLinesOperator::initializeBoundingLineProperty(stage_.boundingLines_, property);
        property.horizontalAngleDisparity_ = 45.0;
        property.verticalAngleDisparity_ = 45.0;
        property.horizontalPairDistance_ = bottom_y - 100.0;
        property.verticalPairDistance_ = 800.0;
        stage_.boundingLineProperty_ = property;
        stage_.outputWidth_ = box_width;
        stage_.outputHeight_ = box_height;
        stage_.result_ = geometric::REGISTRATION_BOTH_CONVERGE;
        set(stage_.currentVanishingPoints_.horizontal_, true, false, -30000.0, 400.0);
        set(stage_.currentVanishingPoints_.vertical_, true, false, 500.0, -30000.0);
    }

    static void set(VanishingPointInfo& record, bool found, bool parallel, double x = 0.0, double y = 0.0) {
        record.found_ = found;
        record.parallel_ = parallel;
        record.x_ = x;
        record.y_ = y;
    }

    bool records_as_seeded() const {
        const VanishingPointInfo& h = stage_.currentVanishingPoints_.horizontal_;
        const VanishingPointInfo& v = stage_.currentVanishingPoints_.vertical_;
        return h.found_ && !h.parallel_ && h.x_ == -30000.0 && v.found_ && !v.parallel_ && v.y_ == -30000.0;
    }

    text_page::TextPage page_;
    common::BasicImage image_;
    Runner stage_;
};

// How the closure of the four sides (u the share left open, p the share of the image
// perimeter they cover, a the share of the image their page covers) decides.
struct ClosureCase {
    std::string name;
    double gap;
    int length, box_width, box_height;
    bool corner_type;
    bool early;    // returned before any page analysis
    bool trusted;  // the trust flag after an early return
};

class SideClosure : public StraightPage, public ::testing::WithParamInterface<ClosureCase> {};

TEST_P(SideClosure, DecidesWhetherTheSidesStandAtOnce) {
    const ClosureCase& c = GetParam();
    seed(c.gap, c.length, c.box_width, c.box_height);
    stage_.featureRegistrationPara_.hybridProjectivePara_.projectiveRegistrationPara_.corner_type = c.corner_type;
    stage_.previousResultTrusted_ = !c.trusted;
    const geometric::RegistrationOutputType result = stage_.run_registration();
    EXPECT_EQ(result, stage_.result_);
    EXPECT_EQ(stage_.pageAnalysis_ == nullptr, c.early);
    if (c.early) {
        EXPECT_EQ(result, geometric::REGISTRATION_BOTH_CONVERGE);
        EXPECT_EQ(stage_.previousResultTrusted_, c.trusted);
        EXPECT_TRUE(records_as_seeded());
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, SideClosure,
                         ::testing::Values(
                             // u 0, p 0.78: the sides stand whatever the corner type.
                             ClosureCase{"ClosedAndLong", 0.0, 700, 800, 600, true, true, true},
                             // u 0.1, p 0.39, a 0.15: trusted, and standing when the corners are virtual ones.
                             ClosureCase{"ClosedShortVirtualCorners", 140.0, 350, 400, 300, false, true, true},
                             ClosureCase{"ClosedShortEdgeCorners", 140.0, 350, 400, 300, true, false, false},
                             // u 0.3 with p 0.78: trusted.
                             ClosureCase{"HalfOpenLong", 840.0, 700, 800, 600, false, true, true},
                             // u 0.3 with a 0.15, p 0.39 and no near-parallel pairs: not trusted.
                             ClosureCase{"HalfOpenShort", 420.0, 350, 400, 300, false, false, false},
                             // u 0.45: never trusted.
                             ClosureCase{"WideOpen", 1260.0, 700, 800, 600, false, false, false}),
                         [](const ::testing::TestParamInfo<ClosureCase>& info) { return info.param.name; });

// A trusted closure (u 0.1) over a level bottom side near the image's lower edge: the
// text is weighed against it only when the side lies within 4 pixels of the edge.
struct BottomCase {
    std::string name;
    double bottom_y;
    bool searched;
};

class BottomSide : public StraightPage, public ::testing::WithParamInterface<BottomCase> {};

TEST_P(BottomSide, NearTheLowerEdgeTheTextDecides) {
    const BottomCase& c = GetParam();
    seed(140.0, 350, 400, 300, c.bottom_y);
    const geometric::RegistrationOutputType result = stage_.run_registration();
    EXPECT_EQ(result, stage_.result_);
    ASSERT_NE(stage_.pageAnalysis_, nullptr);
    EXPECT_EQ(!records_as_seeded(), c.searched);
    if (!c.searched) {
        EXPECT_EQ(stage_.result_, geometric::REGISTRATION_BOTH_CONVERGE);
        EXPECT_TRUE(stage_.previousResultTrusted_);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, BottomSide,
                         ::testing::Values(BottomCase{"TwoPixelsAboveTheEdge", kHeight - 2.0, true},
                                           BottomCase{"FourPixelsAboveTheEdge", kHeight - 4.0, false},
                                           BottomCase{"FarAboveTheEdge", 700.0, false}),
                         [](const ::testing::TestParamInfo<BottomCase>& info) { return info.param.name; });

TEST_F(StraightPage, ATrustedResultWithoutABottomSideLetsTheTextDecide) {
    seed(0.0, 700, 800, 600);
    // Result 5 skips the closure test; the trust flag stays from an earlier run.
    stage_.boundingLines_.pop_back();
    stage_.boundingLineProperty_ = geometric::BoundingLineProperty();
    geometric::BoundingLinesOperator::initializeBoundingLineProperty(stage_.boundingLines_,
                                                                     stage_.boundingLineProperty_);
    ASSERT_EQ(stage_.boundingLineProperty_.bottom_index(), -1);
    stage_.result_ = geometric::REGISTRATION_ONE_CONVERGES;
    set(stage_.currentVanishingPoints_.vertical_, false, false);
    stage_.previousResultTrusted_ = true;
    stage_.run_registration();
    // The level text lines make the horizontal direction parallel.
    EXPECT_FALSE(stage_.currentVanishingPoints_.horizontal_.found_);
    EXPECT_TRUE(stage_.currentVanishingPoints_.horizontal_.parallel_);
    EXPECT_NEAR(stage_.currentVanishingPoints_.horizontal_.boundaryAngle_, 0.0, 0.2);
}

TEST_F(StraightPage, LevelTextBesideLevelSidesKeepsThePairAsideAndTakesItWithParallelMargins) {
    // Sides too open to stand at once (u 0.45): the text is searched. The level text lines
    // agree with the level top and bottom sides (kept: 3, the pair set aside as parallel),
    // the straight margins are parallel (2): the set-aside pair becomes the current one.
    seed(1260.0, 700, 800, 600);
    EXPECT_EQ(stage_.run_registration(), geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED);
    const VanishingPointInfo& horizontal = stage_.currentVanishingPoints_.horizontal_;
    EXPECT_FALSE(horizontal.found_);
    EXPECT_TRUE(horizontal.parallel_);
    EXPECT_NEAR(horizontal.boundaryAngle_, 0.0, 0.2);
    EXPECT_TRUE(stage_.secondaryVanishingPoints_.horizontal_.parallel_);
    EXPECT_TRUE(stage_.currentVanishingPoints_.vertical_.parallel_);
    EXPECT_FALSE(stage_.currentVanishingPoints_.vertical_.found_);
}

TEST(FeatureRun, AFailedAnalysisReturnsTheEdgeResult) {
    common::BasicImage blank(kHeight, kWidth, common::IMAGE_GRAY);
    for (int y = 0; y < kHeight; ++y) std::fill(blank.row(y), blank.row(y) + kWidth, 255);
    Runner stage(&blank);
    stage.result_ = geometric::REGISTRATION_NOTHING_USABLE;
    EXPECT_EQ(stage.run_registration(), geometric::REGISTRATION_NOTHING_USABLE);
    EXPECT_EQ(stage.pageAnalysis_, nullptr);
    EXPECT_EQ(stage.bottomTextPoint_, Geocoordinate<float>(0.0f, 0.0f));
}

// One line of text: the a-priori analysis finds it, but a single group merges into
// nothing. With only the vertical direction parallel (result 6), a found secondary
// horizontal record completes the result to 4 over the whole frame; one that is only
// parallel leaves 6, and the binarized page's analysis fails alike.
struct FallbackCase {
    std::string name;
    bool secondary_found, secondary_parallel;
    geometric::RegistrationOutputType result;
};

class ClusteringFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(ClusteringFallback, SecondaryHorizontalRecordCompletesTheResult) {
    const FallbackCase& c = GetParam();
    text_page::Layout layout = column(1);
    const text_page::TextPage page(layout, kStraight, kWidth, kHeight);
    const common::BasicImage image = page.grey();
    Runner stage(&image);
    stage.result_ = geometric::REGISTRATION_ONE_PARALLEL;
    stage.currentVanishingPoints_.vertical_.parallel_ = true;
    stage.currentVanishingPoints_.vertical_.boundaryAngle_ = 90.0f;
    VanishingPointInfo& secondary = stage.secondaryVanishingPoints_.horizontal_;
    secondary.found_ = c.secondary_found;
    secondary.parallel_ = c.secondary_parallel;
    secondary.x_ = 20000.0;
    secondary.y_ = 300.0;
    EXPECT_EQ(stage.run_registration(), c.result);
    EXPECT_EQ(stage.result_, c.result);
    const VanishingPointInfo& current = stage.currentVanishingPoints_.horizontal_;
    EXPECT_EQ(current.found_, c.secondary_found);
    EXPECT_EQ(current.parallel_, false);
    if (c.secondary_found) {
        EXPECT_EQ(current.x_, 20000.0);
        EXPECT_EQ(stage.topTextPoint_, Geocoordinate<float>(0.0f, 0.0f));
        EXPECT_EQ(stage.bottomTextPoint_, Geocoordinate<float>(0.0f, kHeight - 1.0f));
        EXPECT_EQ(stage.leftTextPoint_, Geocoordinate<float>(0.0f, 0.0f));
        EXPECT_EQ(stage.rightTextPoint_, Geocoordinate<float>(kWidth - 1.0f, 0.0f));
        EXPECT_NE(dynamic_cast<const geometric::AprioriPageanalysis*>(stage.pageAnalysis_.get()), nullptr);
    } else {
        EXPECT_EQ(stage.bottomTextPoint_, Geocoordinate<float>(0.0f, 0.0f));
        EXPECT_EQ(dynamic_cast<const geometric::AprioriPageanalysis*>(stage.pageAnalysis_.get()), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Secondary, ClusteringFallback,
                         ::testing::Values(FallbackCase{"FoundCompletesToFour", true, false,
                                                        geometric::REGISTRATION_CONVERGING_AND_PARALLEL},
                                           FallbackCase{"OnlyParallelIsNotTaken", false, true,
                                                        geometric::REGISTRATION_ONE_PARALLEL}),
                         [](const ::testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

// The corner search over the text's extreme points.
TEST(FeatureCorners, BeforeAnyClusteringTheBaseSearchAnswers) {
    size_only::SizeOnlyImage image(kWidth, kHeight);
    Runner stage(&image);
    EXPECT_FALSE(stage.perform_edge_corner_searching());  // no bounding lines
    stage.boundingLines_ = {side(geometric::BOUNDING_LINE_TOP, line_at(0.0, 500, 100), 800)};
    geometric::BoundingLinesOperator::initializeBoundingLineProperty(stage.boundingLines_, stage.boundingLineProperty_);
    ASSERT_TRUE(stage.perform_edge_corner_searching());
    ASSERT_EQ(stage.corners_.size(), 4u);
    EXPECT_EQ(stage.corners_[0], Geocoordinate<float>(0.0f, 100.0f));
    EXPECT_EQ(stage.corners_[2], Geocoordinate<float>(kWidth - 1.0f, kHeight - 1.0f));
}

TEST(FeatureCorners, EstimatorAnswersArePassedOn) {
    size_only::SizeOnlyImage image(kWidth, kHeight);
    Runner stage(&image);
    stage.topTextPoint_ = {500.0f, 100.0f};
    stage.bottomTextPoint_ = {500.0f, 700.0f};
    stage.leftTextPoint_ = {100.0f, 400.0f};
    stage.rightTextPoint_ = {900.0f, 400.0f};
    // Neither record flagged: no corners.
    EXPECT_FALSE(stage.perform_edge_corner_searching());
    // A horizontal point straight above the text with vertical sides parallel: the top and
    // bottom sides run vertically and never meet the left and right ones.
    stage.currentVanishingPoints_.horizontal_.found_ = true;
    stage.currentVanishingPoints_.horizontal_.x_ = 500.0;
    stage.currentVanishingPoints_.horizontal_.y_ = -5000.0;
    stage.currentVanishingPoints_.vertical_.parallel_ = true;
    stage.currentVanishingPoints_.vertical_.boundaryAngle_ = 90.0f;
    EXPECT_FALSE(stage.perform_edge_corner_searching());
    // A proper horizontal point to the right: corners.
    stage.currentVanishingPoints_.horizontal_.x_ = 20000.0;
    stage.currentVanishingPoints_.horizontal_.y_ = 400.0;
    EXPECT_TRUE(stage.perform_edge_corner_searching());
    EXPECT_EQ(stage.corners_.size(), 4u);
}

}  // namespace
