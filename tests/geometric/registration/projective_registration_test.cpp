/*
 * Checks how a registration turns four flags into a result, and how it derives page corners and an
 * output size either from bounding lines or from vanishing points. Tests put flags, points, sides
 * and, where it matters, the result into a Stage by hand, since its run estimates nothing, and
 * then call obtain_corners(). The parameter corner_type picks the route: true for crossing the
 * sides, false for virtual corners. Size tests on the corners may then withdraw the found flag of
 * a direction, so the flags are output as well as input.
 */
#include "geometric/registration/projective_registration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/image/image.h"
#include "geometric/lines/bounding_lines_operator.h"
#include "geometric/registration/corner_calculator_projective.h"
#include "geometric/registration/corner_references.h"

namespace {

using corner_references::cross;
using corner_references::expect_corners;
using geometric::BoundingLine;
using geometric::GeolineBase;
using geometric::RegistrationOutputType;
using P = geometric::Geocoordinate<float>;
using Vp = geometric::Geocoordinate<double>;
using Corners = std::vector<P>;

// A stage whose run reports the result it was given: the tests fill its records and lines
// as a registration would, then derive the corners.
class Stage : public geometric::ProjectiveRegistration {
public:
    using ProjectiveRegistration::ProjectiveRegistration;
    RegistrationOutputType run_registration() override { return result_; }
    using ProjectiveRegistration::obtain_virtual_corners;
    using ProjectiveRegistration::otain_edge_corners;
    using ProjectiveRegistration::perform_edge_corner_searching;
    using ProjectiveRegistration::transform_vp_2_vc;

    // Arguments go horizontal found, horizontal parallel, vertical found, vertical parallel. The
    // stored result_ does not follow the flags, so a test that depends on it must set it
    // separately.
    void set_flags(bool hf, bool hp, bool vf, bool vp) {
        currentVanishingPoints_.horizontal_.found_ = hf;
        currentVanishingPoints_.horizontal_.parallel_ = hp;
        currentVanishingPoints_.vertical_.found_ = vf;
        currentVanishingPoints_.vertical_.parallel_ = vp;
    }
    // Sides given as (position, line), assigned to the property as the edge stage does.
    void set_sides(const std::vector<BoundingLine>& lines) {
        boundingLines_ = lines;
        // Starts from a fresh property, so that indices and distances belonging to an earlier set
        // of sides cannot linger beside the new lines.
        boundingLineProperty_ = geometric::BoundingLineProperty();
        geometric::BoundingLinesOperator::initializeBoundingLineProperty(boundingLines_, boundingLineProperty_);
    }
    // Writes the coordinates only. The point does not count as found until set_flags() says so,
    // hence the tests call both.
    void set_point(bool horizontal, Vp point) {
        geometric::VanishingPointInfo& record =
            horizontal ? currentVanishingPoints_.horizontal_ : currentVanishingPoints_.vertical_;
        record.x_ = point.x;
        record.y_ = point.y;
    }
};

// Builds a x + b y + c = 0 through both points. For (0, 40) and (999, 60) this gives a = 20, b =
// -999, c = 39960, and putting in the first point yields -39960 + 39960 = 0. The casts keep the
// products in double, and equal points give a line with all coefficients zero.
GeolineBase line_through(P p, P q) {
    return GeolineBase(double(q.y) - p.y, double(p.x) - q.x, double(q.x) * p.y - double(p.x) * q.y);
}

// The four sides of a quadrilateral top-left, top-right, bottom-right, bottom-left.
std::vector<BoundingLine> sides_of(const Corners& q) {
    // The order is left, top, right, bottom. The test of a missing bottom relies on the bottom
    // being last.
    return {BoundingLine(geometric::BOUNDING_LINE_LEFT, line_through(q[0], q[3])),
            BoundingLine(geometric::BOUNDING_LINE_TOP, line_through(q[0], q[1])),
            BoundingLine(geometric::BOUNDING_LINE_RIGHT, line_through(q[1], q[2])),
            BoundingLine(geometric::BOUNDING_LINE_BOTTOM, line_through(q[3], q[2]))};
}

double length(P p, P q) { return std::hypot(double(p.x) - q.x, double(p.y) - q.y); }

// The corrected page of a quadrilateral: the means of opposite sides, plus one, rounded.
int corrected_width(const Corners& q) { return int(0.5 * length(q[3], q[2]) + 0.5 * length(q[0], q[1]) + 1.5); }
// Corners are pixel positions, so a side from row 0 to row 799 is 799 long but covers 800 rows.
// The added 1.5 is that one pixel plus a half that makes the truncating cast round: 799 + 1.5 =
// 800.5 becomes 800.
int corrected_height(const Corners& q) { return int(0.5 * length(q[1], q[2]) + 0.5 * length(q[0], q[3]) + 1.5); }

// The far corner is the last pixel, not the size, so the corrected width and height of a frame
// come back as exactly the arguments.
Corners frame(int width, int height) { return corner_references::rectangle(0, 0, float(width - 1), float(height - 1)); }

// The point lies on the line through p and q, within tolerance relative to its distance.
void expect_on_line(Vp point, P p, P q, const char* what) {
    // Float corners turn a side slightly, and that error grows with the distance to the point, so
    // the tolerance grows too: a point about 6000 away may miss by about 0.6. Coincident p and q
    // give 0 / 0, and the NaN fails the comparison.
    const GeolineBase line = line_through(p, q);
    const double d = std::fabs(line.a * point.x + line.b * point.y + line.c) / std::hypot(line.a, line.b);
    EXPECT_LE(d, 1e-4 * std::hypot(point.x - p.x, point.y - p.y) + 1e-3) << what;
}

// ---- The result of the four flags ---------------------------------------------------------

struct FlagCase {
    const char* name;
    bool hf, hp, vf, vp;
    float horizontal_angle, vertical_angle;
    int expected;
};

class ResultFromFlags : public ::testing::TestWithParam<FlagCase> {};

// The table goes by the number of flags set. One alone gives 5 if found and 6 if parallel. Two
// give 1 when both points are found and 4 for a found with a parallel, even within one direction;
// two parallels give 2 or 3, and only there do the angles matter. The rows with none, three or
// four give -1.
TEST_P(ResultFromFlags, FollowsTheRule) {
    const FlagCase c = GetParam();
    Stage stage(nullptr);
    stage.set_flags(c.hf, c.hp, c.vf, c.vp);
    stage.currentVanishingPoints_.horizontal_.boundaryAngle_ = c.horizontal_angle;
    stage.currentVanishingPoints_.vertical_.boundaryAngle_ = c.vertical_angle;
    EXPECT_EQ(stage.calculate_result_from_flags(), c.expected);
}

// Under the default disparities the horizontal sides are aligned below 0.3 degrees (or
// above 179.7), the vertical ones within [89.5, 90.5].
INSTANTIATE_TEST_SUITE_P(
    Table, ResultFromFlags,
    ::testing::Values(FlagCase{"None", false, false, false, false, 0, 90, -1},
                      FlagCase{"HorizontalFound", true, false, false, false, 0, 90, 5},
                      FlagCase{"VerticalFound", false, false, true, false, 0, 90, 5},
                      FlagCase{"HorizontalParallel", false, true, false, false, 0, 90, 6},
                      FlagCase{"VerticalParallel", false, false, false, true, 0, 90, 6},
                      FlagCase{"BothFound", true, false, true, false, 0, 90, 1},
                      FlagCase{"HorizontalFoundVerticalParallel", true, false, false, true, 0, 90, 4},
                      FlagCase{"HorizontalParallelVerticalFound", false, true, true, false, 0, 90, 4},
                      FlagCase{"HorizontalFoundAndParallel", true, true, false, false, 0, 90, 4},
                      FlagCase{"VerticalFoundAndParallel", false, false, true, true, 0, 90, 4},
                      FlagCase{"ParallelAligned", false, true, false, true, 0.25f, 90.45f, 2},
                      FlagCase{"ParallelHorizontalTilted", false, true, false, true, 0.35f, 90.45f, 3},
                      FlagCase{"ParallelHorizontalAtTheBound", false, true, false, true, 0.3f, 90.0f, 3},
                      FlagCase{"ParallelHorizontalNear180", false, true, false, true, 179.75f, 90.0f, 2},
                      FlagCase{"ParallelHorizontalBelow180Bound", false, true, false, true, 179.65f, 90.0f, 3},
                      FlagCase{"ParallelVerticalAtUpperBound", false, true, false, true, 0.0f, 90.5f, 2},
                      FlagCase{"ParallelVerticalAtLowerBound", false, true, false, true, 0.0f, 89.5f, 2},
                      FlagCase{"ParallelVerticalTilted", false, true, false, true, 0.0f, 89.45f, 3},
                      FlagCase{"ThreeFlags", true, false, true, true, 0, 90, -1},
                      FlagCase{"FourFlags", true, true, true, true, 0, 90, -1}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST(ResultFromFlags, AlignmentFollowsTheParameters) {
    Stage stage(nullptr);
    stage.set_flags(false, true, false, true);
    stage.currentVanishingPoints_.horizontal_.boundaryAngle_ = 1.0f;
    stage.currentVanishingPoints_.vertical_.boundaryAngle_ = 91.0f;
    EXPECT_EQ(stage.calculate_result_from_flags(), 3);
    // The flags and angles stay as they were, yet the next result differs, so the bounds have to
    // be read from para_ at each call and not captured when the stage is built.
    stage.para_.horizontal_angle_disparity = 1.0f;
    stage.para_.vertical_angle_disparity = 1.0f;
    EXPECT_EQ(stage.calculate_result_from_flags(), 2);
}

// The loop runs past both ends of the range. Result 2, which the table above gives for aligned
// parallel sides, still counts as detected, while 5 and 6, which come from a single flag, do not.
TEST(ProjectiveRegistration, DistortionIsDetectedForResultsOneToFour) {
    Stage stage(nullptr);
    for (int result = -5; result <= 6; ++result) {
        stage.result_ = static_cast<RegistrationOutputType>(result);
        EXPECT_EQ(stage.has_distortion_detected(), result >= 1 && result <= 4) << result;
    }
}

TEST(ProjectiveRegistration, StartsEmpty) {
    const common::BasicImage image(40, 60, common::IMAGE_GRAY);
    const Stage stage(&image);
    // The stage keeps the address and no copy, so the image must outlive it.
    EXPECT_EQ(stage.image_, &image);
    EXPECT_EQ(stage.result_, -1);
    EXPECT_EQ(stage.outputWidth_, 0);
    EXPECT_EQ(stage.outputHeight_, 0);
    EXPECT_TRUE(stage.corners_.empty());
    EXPECT_TRUE(stage.boundingLines_.empty());
    // Crossing the bounding lines is therefore the default route, and tests of virtual corners
    // have to switch it off.
    EXPECT_TRUE(stage.para_.corner_type);
}

TEST(ProjectiveRegistration, ClearingTheRunOutputsKeepsImageAndParameters) {
    const common::BasicImage image(40, 60, common::IMAGE_GRAY);
    Stage stage(&image);
    stage.para_.horizontal_angle_disparity = 0.7f;
    // Outputs are moved away from their initial values before the clearing, so the checks below
    // cannot pass merely because nothing had been set.
    stage.set_flags(true, true, true, true);
    stage.currentVanishingPoints_.vertical_.boundaryAngle_ = 80.0f;
    stage.secondaryVanishingPoints_.horizontal_.found_ = true;
    stage.secondaryVanishingPoints_.horizontal_.x_ = 5.0;
    stage.set_sides({BoundingLine(geometric::BOUNDING_LINE_TOP, geometric::GeolineBase(0.0, -1.0, 3.0))});
    stage.boundingLineProperty_.horizontalPairDistance_ = 9.0;
    stage.corners_ = {P(1.0f, 2.0f)};
    stage.result_ = geometric::REGISTRATION_BOTH_CONVERGE;
    stage.outputWidth_ = 12;
    stage.outputHeight_ = 13;
    stage.clear_run_outputs();
    EXPECT_EQ(stage.image_, &image);
    EXPECT_EQ(stage.para_.horizontal_angle_disparity, 0.7f);
    for (const geometric::VanishingPointHorVerInfo* info :
         {&stage.currentVanishingPoints_, &stage.secondaryVanishingPoints_}) {
        EXPECT_FALSE(info->horizontal_.found_);
        EXPECT_FALSE(info->horizontal_.parallel_);
        EXPECT_FALSE(info->vertical_.found_);
        EXPECT_FALSE(info->vertical_.parallel_);
        EXPECT_EQ(info->horizontal_.x_, 0.0);
        // The vertical angle returns to 90, not 0: an upright side is the neutral value, and 0
        // would lie far outside the band in which vertical sides count as aligned.
        EXPECT_EQ(info->vertical_.boundaryAngle_, 90.0f);
    }
    EXPECT_TRUE(stage.boundingLines_.empty());
    EXPECT_TRUE(stage.boundingLineProperty_.horizontalIndices_.empty());
    // An index of -1 means that no line holds that position. After clearing it must not still
    // point into the emptied line list.
    EXPECT_EQ(stage.boundingLineProperty_.top_index(), -1);
    EXPECT_EQ(stage.boundingLineProperty_.horizontalPairDistance_, 0.0);
    EXPECT_TRUE(stage.corners_.empty());
    EXPECT_EQ(stage.result_, geometric::REGISTRATION_NOTHING_USABLE);
    EXPECT_EQ(stage.outputWidth_, 0);
    EXPECT_EQ(stage.outputHeight_, 0);
}

// ---- Edge corners ---------------------------------------------------------------------------

// Each row: image size, the page quadrilateral whose four sides are the bounding lines, and
// which directions keep their flags (vertical, horizontal) after the size tests. Both
// directions start with their vanishing point found.
struct EdgeCase {
    const char* name;
    int width, height;
    Corners quad;
    bool vertical_kept, horizontal_kept;
};

class RegistrationEdgeCorners : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(RegistrationEdgeCorners, CrossTheSidesAndTestTheirSize) {
    const EdgeCase c = GetParam();
    // The image takes its height first, whereas the table rows give the width first.
    const common::BasicImage image(c.height, c.width, common::IMAGE_GRAY);
    Stage stage(&image);
    stage.set_sides(sides_of(c.quad));
    stage.set_flags(true, false, true, false);
    stage.result_ = geometric::REGISTRATION_BOTH_CONVERGE;

    // One surviving direction is enough for success, and the corners then remain the full crossing
    // of all four sides. Only when both directions fail is the list emptied.
    const bool kept = c.vertical_kept || c.horizontal_kept;
    EXPECT_EQ(stage.obtain_corners(), kept);
    EXPECT_EQ(stage.currentVanishingPoints_.vertical_.found_, c.vertical_kept);
    EXPECT_EQ(stage.currentVanishingPoints_.horizontal_.found_, c.horizontal_kept);
    // The size is expected even in rows that are refused, so a nonzero output size does not mean
    // that corners exist.
    EXPECT_EQ(stage.outputWidth_, corrected_width(c.quad));
    EXPECT_EQ(stage.outputHeight_, corrected_height(c.quad));
    if (kept) {
        expect_corners(stage.corners_, c.quad);
    } else {
        EXPECT_TRUE(stage.corners_.empty());
    }
}

// Width and the top to bottom ratio decide the vertical flag, height and the left to right ratio
// the horizontal one. Too large is tested without the factor 1.5: in WidthExcess 1100 / 400 is
// 2.75, above 2.5. In BothTooSmall 1000 / 200 / 1.5 is about 3.33 for both directions, so nothing
// is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, RegistrationEdgeCorners,
    ::testing::Values(
        EdgeCase{"Plausible", 1000, 800, {P(120, 80), P(880, 110), P(850, 700), P(150, 660)}, true, true},
        // Output width equal to the image's: the shortfall ratio is 1 / 1.5.
        EdgeCase{"OutputOfTheImageSize", 1000, 800, frame(1000, 800), true, true},
        // 750 / 200 / 1.5 is exactly 2.5, not above it; 750 / 199 / 1.5 is.
        EdgeCase{"WidthShortfallAtTheLimit", 750, 750, frame(200, 300), true, true},
        EdgeCase{"WidthShortfallBeyondTheLimit", 750, 750, frame(199, 300), false, true},
        EdgeCase{"HeightShortfallBeyondTheLimit", 750, 750, frame(300, 199), true, false},
        EdgeCase{"WidthExcess", 400, 800, frame(1100, 800), false, true},
        EdgeCase{"BothTooSmall", 1000, 1000, frame(200, 200), false, false},
        // Top 100, bottom 500: a ratio of 5 passes; 100 and 501 do not, though the size does.
        EdgeCase{"TopBottomRatioFive", 1000, 1000, {P(450, 100), P(550, 100), P(750, 900), P(250, 900)}, true, true},
        EdgeCase{
            "TopBottomRatioAboveFive", 1000, 1000, {P(450, 100), P(550, 100), P(751, 900), P(250, 900)}, false, true},
        EdgeCase{
            "LeftRightRatioAboveFive", 1000, 1000, {P(100, 450), P(900, 250), P(900, 751), P(100, 550)}, true, false}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST(RegistrationEdgeCorners, MissingBottomBecomesTheLastRow) {
    const int W = 1000, H = 800;
    const common::BasicImage image(H, W, common::IMAGE_GRAY);
    Stage stage(&image);
    const Corners quad = {P(100, 50), P(900, 80), P(880, 720), P(120, 700)};
    std::vector<BoundingLine> sides = sides_of(quad);
    // Removes the bottom side, which sides_of() puts last. The other three keep their indices 0 to
    // 2, so the substitute must appear at index 3.
    sides.pop_back();
    stage.set_sides(sides);
    stage.set_flags(true, false, true, false);

    ASSERT_TRUE(stage.obtain_corners());
    ASSERT_EQ(stage.boundingLines_.size(), 4u);
    const BoundingLine& bottom = stage.boundingLines_[3];
    EXPECT_EQ(bottom.position_, geometric::BOUNDING_LINE_BOTTOM);
    EXPECT_EQ(bottom.line_, GeolineBase(0, -1, H - 1));
    // A substituted side was not measured from any segment, so its length is 0 and its end points
    // stay at the origin. Only its position and its line carry information.
    EXPECT_EQ(bottom.type_, geometric::BOUNDING_LINE_TYPE_DEFAULT);
    EXPECT_EQ(bottom.segmentLength_, 0);
    EXPECT_EQ(bottom.firstEndPoint_, P(0, 0));
    EXPECT_EQ(bottom.secondEndPoint_, P(0, 0));
    EXPECT_TRUE(bottom.continuous_);
    EXPECT_EQ(stage.boundingLineProperty_.bottom_index(), 3);

    // The upper corners stay those of the page, while the left and right sides are prolonged to
    // row 799. The right side moves 20 columns left over 640 rows, so from (880, 720) it reaches
    // about x = 877.5 there.
    const P last_left(0, H - 1), last_right(W - 1, H - 1);
    expect_corners(stage.corners_, {quad[0], quad[1], cross(quad[1], quad[2], last_left, last_right),
                                    cross(quad[0], quad[3], last_left, last_right)});
    EXPECT_FLOAT_EQ(stage.corners_[2].y, H - 1);
    EXPECT_FLOAT_EQ(stage.corners_[3].y, H - 1);
}

TEST(RegistrationEdgeCorners, MissingSidesComeFromTheFrameInOrder) {
    const int W = 1000, H = 800;
    const common::BasicImage image(H, W, common::IMAGE_GRAY);
    Stage stage(&image);
    // Only the top is given, at index 0, and the others must be appended behind it as left, right,
    // bottom. Existing lines may not be moved, because the property refers to lines by index. The
    // search step is called on its own here, with no flag set.
    stage.set_sides({BoundingLine(geometric::BOUNDING_LINE_TOP, line_through(P(0, 40), P(999, 60)))});
    ASSERT_TRUE(stage.perform_edge_corner_searching());
    ASSERT_EQ(stage.boundingLines_.size(), 4u);
    EXPECT_EQ(stage.boundingLines_[1].position_, geometric::BOUNDING_LINE_LEFT);
    EXPECT_EQ(stage.boundingLines_[2].position_, geometric::BOUNDING_LINE_RIGHT);
    EXPECT_EQ(stage.boundingLines_[3].position_, geometric::BOUNDING_LINE_BOTTOM);
    EXPECT_EQ(stage.boundingLines_[1].line_, GeolineBase(1, 0, 0));
    // x = 999, the last column. Using W itself would put the right corners one pixel outside the
    // image.
    EXPECT_EQ(stage.boundingLines_[2].line_, GeolineBase(1, 0, -(W - 1)));
    EXPECT_EQ(stage.boundingLineProperty_.left_index(), 1);
    EXPECT_EQ(stage.boundingLineProperty_.right_index(), 2);
    EXPECT_EQ(stage.boundingLineProperty_.top_index(), 0);
    EXPECT_EQ(stage.boundingLineProperty_.bottom_index(), 3);
    expect_corners(stage.corners_, {P(0, 40), P(999, 60), P(999, 799), P(0, 799)});
}

TEST(RegistrationEdgeCorners, RefusedWithoutLinesOrWithSharpCorners) {
    const common::BasicImage image(800, 1000, common::IMAGE_GRAY);
    Stage stage(&image);
    stage.set_flags(true, false, true, false);
    // Leaves corners from a supposed earlier run, which a refusal has to clear so that no caller
    // reads them as current. With no line at all the frame does not step in, unlike the case above
    // where a single side was enough.
    stage.corners_ = frame(1000, 800);
    EXPECT_FALSE(stage.obtain_corners());
    EXPECT_TRUE(stage.corners_.empty());

    // A parallelogram whose top-right angle is 145 degrees.
    const float run = 300.0f / std::tan(35.0f * 3.14159265f / 180.0f);
    // The shift is about 428 columns over 300 rows, so the slanted sides run at 35 degrees to the
    // top. That leaves 35 degrees inside the top-left corner and 180 - 35 = 145 inside the
    // top-right.
    stage.set_sides(sides_of({P(100, 100), P(700, 100), P(700 + run, 400), P(100 + run, 400)}));
    EXPECT_FALSE(stage.obtain_corners());
    EXPECT_TRUE(stage.corners_.empty());
    EXPECT_TRUE(stage.currentVanishingPoints_.horizontal_.found_);  // refused before the size tests
}

// Four sides and both found flags are in place, so the null image is the only reason left for a
// refusal.
TEST(RegistrationEdgeCorners, NoImageNoCorners) {
    Stage stage(nullptr);
    stage.set_sides(sides_of(frame(100, 100)));
    stage.set_flags(true, false, true, false);
    EXPECT_FALSE(stage.obtain_corners());
    EXPECT_TRUE(stage.corners_.empty());
}

// ---- Virtual corners -------------------------------------------------------------------------

class RegistrationVirtualCorners : public ::testing::Test {
protected:
    // Has to run first in each test: until then the stage has no image and would take the edge
    // route. Resizing image_ keeps its address, so the pointer given to the stage stays valid.
    void make(int width, int height) {
        image_.reset(height, width, common::IMAGE_GRAY);
        stage_.image_ = &image_;
        stage_.para_.corner_type = false;
    }
    // Declared before stage_, which holds a pointer to it. Members are destroyed in reverse order,
    // so the image outlives the stage.
    common::BasicImage image_;
    Stage stage_{nullptr};
};

TEST_F(RegistrationVirtualCorners, SidesPointAtBothVanishingPoints) {
    make(1000, 800);
    const Vp horizontal(6000, 500), vertical(400, -5000);
    stage_.set_point(true, horizontal);
    stage_.set_point(false, vertical);
    stage_.set_flags(true, false, true, false);
    stage_.result_ = geometric::REGISTRATION_BOTH_CONVERGE;

    ASSERT_TRUE(stage_.obtain_corners());
    const Corners& c = stage_.corners_;
    ASSERT_EQ(c.size(), 4u);
    expect_on_line(horizontal, c[0], c[1], "top");
    expect_on_line(horizontal, c[3], c[2], "bottom");
    expect_on_line(vertical, c[0], c[3], "left");
    expect_on_line(vertical, c[1], c[2], "right");
    // Anchored on the frame: a point above the page draws the left and right sides through
    // the top corners, one right of it the top and bottom through the right corners.
    expect_on_line(Vp(0, 0), c[0], c[3], "left through the top-left corner");
    // The top and right sides both pass through this frame corner, so it is the one corner known
    // exactly. The top side rises 500 rows over the 5001 columns to the horizontal point, so going
    // left it leaves the frame, and the top-left corner falls near (8, -99).
    expect_corners({c[1]}, {P(999, 0)});
    expect_on_line(Vp(999, 799), c[3], c[2], "bottom through the bottom-right corner");
    EXPECT_EQ(stage_.outputWidth_, corrected_width(c));
    EXPECT_EQ(stage_.outputHeight_, corrected_height(c));
    EXPECT_TRUE(stage_.currentVanishingPoints_.horizontal_.found_);
    EXPECT_TRUE(stage_.currentVanishingPoints_.vertical_.found_);
}

TEST_F(RegistrationVirtualCorners, TooWideDropsTheVerticalPoint) {
    make(600, 1200);
    // The vertical point is only 150 rows above the page, so the left and right sides spread about
    // two columns per row. Over 1199 rows the bottom grows to roughly 5390 against a top of about
    // 600, a mean close to 3000. The horizontal point is so far away that top and bottom stay
    // almost level.
    const Vp horizontal(60000, 600), vertical(300, -150);
    const geometric::CornerCalculatorProjective calculator(600, 1200);
    Corners both, horizontal_only;
    ASSERT_TRUE(calculator.estimate_virtual_corners(horizontal, vertical, true, true, both));
    ASSERT_GT(corrected_width(both), 2.5 * 600);  // the premise: about five image widths
    ASSERT_TRUE(calculator.estimate_virtual_corners(horizontal, vertical, true, false, horizontal_only));

    stage_.set_point(true, horizontal);
    stage_.set_point(false, vertical);
    stage_.set_flags(true, false, true, false);
    stage_.result_ = geometric::REGISTRATION_BOTH_CONVERGE;
    ASSERT_TRUE(stage_.obtain_corners());
    EXPECT_FALSE(stage_.currentVanishingPoints_.vertical_.found_);
    EXPECT_TRUE(stage_.currentVanishingPoints_.horizontal_.found_);
    // Losing a direction leads to a second estimate from the remaining point alone. The edge route
    // differs here: it keeps the corners it crossed, whichever flag was withdrawn.
    expect_corners(stage_.corners_, horizontal_only);
    // The stored size stays that of the first corners.
    EXPECT_EQ(stage_.outputWidth_, corrected_width(both));
    EXPECT_EQ(stage_.outputHeight_, corrected_height(both));
}

TEST_F(RegistrationVirtualCorners, RefusedWhenBothSizeTestsFail) {
    make(1000, 1000);
    stage_.set_point(true, Vp(5826.5, -870));
    stage_.set_point(false, Vp(8526, 2610));
    stage_.set_flags(true, false, true, false);
    stage_.result_ = geometric::REGISTRATION_BOTH_CONVERGE;
    EXPECT_FALSE(stage_.obtain_corners());
    EXPECT_TRUE(stage_.corners_.empty());
    EXPECT_FALSE(stage_.currentVanishingPoints_.horizontal_.found_);
    EXPECT_FALSE(stage_.currentVanishingPoints_.vertical_.found_);
    // The limit is 2.5 times the image size of 1000. Both sizes exceed it, so each direction loses
    // its flag and no point remains for a second estimate, but the sizes stay stored after the
    // refusal.
    EXPECT_GT(stage_.outputWidth_, 2500);
    EXPECT_GT(stage_.outputHeight_, 2500);
}

TEST_F(RegistrationVirtualCorners, ParallelDirectionsTiltTheFrame) {
    make(1000, 800);
    stage_.set_flags(false, true, false, true);
    stage_.result_ = geometric::REGISTRATION_BOTH_PARALLEL;
    stage_.currentVanishingPoints_.horizontal_.boundaryAngle_ = 0.0f;
    stage_.currentVanishingPoints_.vertical_.boundaryAngle_ = 90.0f;
    ASSERT_TRUE(stage_.obtain_corners());
    // Angles of 0 and 90 must reproduce the frame exactly, as the comparison of corner lists
    // allows no tolerance. Neither found flag is set, so parallel directions alone have to be
    // enough.
    EXPECT_EQ(stage_.corners_, frame(1000, 800));

    // The same stage is used again without clearing, so the next call has to replace the untilted
    // corners rather than add to them.
    stage_.currentVanishingPoints_.horizontal_.boundaryAngle_ = 2.0f;
    stage_.currentVanishingPoints_.vertical_.boundaryAngle_ = 88.0f;
    ASSERT_TRUE(stage_.obtain_corners());
    const Corners& c = stage_.corners_;
    EXPECT_NEAR(line_through(c[0], c[1]).angle(), 2.0, 1e-3);
    EXPECT_NEAR(line_through(c[3], c[2]).angle(), 2.0, 1e-3);
    EXPECT_NEAR(line_through(c[0], c[3]).angle(), 88.0, 1e-3);
    EXPECT_NEAR(line_through(c[1], c[2]).angle(), 88.0, 1e-3);
}

TEST_F(RegistrationVirtualCorners, AlignedOrUnusableResultWithoutPointHasNone) {
    make(1000, 800);
    // These are the flags with which the tilted frame above succeeds. Here the result alone must
    // cause the refusal.
    stage_.set_flags(false, true, false, true);
    for (RegistrationOutputType result :
         {geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED, geometric::REGISTRATION_NOTHING_USABLE}) {
        stage_.result_ = result;
        // Refilled in each pass, so that the second result also has stale corners to clear and
        // cannot profit from the first refusal.
        stage_.corners_ = frame(1000, 800);
        EXPECT_FALSE(stage_.transform_vp_2_vc()) << result;
        EXPECT_FALSE(stage_.obtain_corners()) << result;
        EXPECT_TRUE(stage_.corners_.empty()) << result;
    }
}

TEST_F(RegistrationVirtualCorners, ConvergingAndParallelMixesBoth) {
    make(1000, 800);
    const Vp horizontal(6000, 400);
    stage_.set_point(true, horizontal);
    stage_.set_flags(true, false, false, true);
    // No point is set for the vertical direction, which is parallel and not found. Its sides can
    // only come from this angle, while the horizontal ones come from the point.
    stage_.currentVanishingPoints_.vertical_.boundaryAngle_ = 88.0f;
    stage_.result_ = geometric::REGISTRATION_CONVERGING_AND_PARALLEL;
    ASSERT_TRUE(stage_.obtain_corners());
    const Corners& c = stage_.corners_;
    expect_on_line(horizontal, c[0], c[1], "top");
    expect_on_line(horizontal, c[3], c[2], "bottom");
    // The parallel direction's sides at its boundary angle.
    EXPECT_NEAR(line_through(c[0], c[3]).angle(), 88.0, 1e-3);
    // Left and right share one angle and never meet, whereas top and bottom converge at x = 6000.
    // Checking both sides shows that the point of one direction does not bend the other.
    EXPECT_NEAR(line_through(c[1], c[2]).angle(), 88.0, 1e-3);
}

}  // namespace
