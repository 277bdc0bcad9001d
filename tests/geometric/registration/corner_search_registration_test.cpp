/*
 * Tests the steps that surround a corner search, with a scripted search in place of a real one.
 * The full call first refuses unsuitable pages, then hands the search a grey, possibly reduced
 * image, and, when both directions converge, scales the corners back to page pixels and checks
 * position, angles and area. The scripted class records what reaches it, so the tests can tell a
 * page refused early from a search that failed. The last test uses the call that skips all of
 * these steps.
 */
#include "geometric/registration/corner_search_registration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/image/image.h"
#include "geometric/registration/corner_references.h"

namespace {

using corner_references::rectangle;
using geometric::RegistrationOutputType;
using P = geometric::Geocoordinate<float>;
using Corners = std::vector<P>;

// A search that answers what it was told and notes the image it was given.
class ScriptedSearch : public geometric_test::ProjectiveRegistration {
public:
    RegistrationOutputType answer = geometric::REGISTRATION_BOTH_CONVERGE;
    Corners found;
    int calls = 0;
    int seen_width = -1, seen_height = -1;
    common::ImageType seen_type = common::IMAGE_NONE;

protected:
    RegistrationOutputType implement_registration(const common::Image& image, Corners& corners) override {
        ++calls;
        seen_width = image.width();
        seen_height = image.height();
        seen_type = image.image_type();
        // Replaces whatever the caller passed in; found itself stays as it was, so one object can
        // answer several runs.
        corners = found;
        return answer;
    }
};

// The parallelogram with a top side of `top` pixels and left side of `side` pixels at
// `angle` degrees from the top.
Corners parallelogram(float x, float y, float top, float side, double angle) {
    // The corner at (x, y) and the one opposite have `angle` degrees, the other two 180 minus it.
    // A side of 400 at 46 degrees gives dx of about 277.9 and dy of about 287.7.
    const float dx = float(side * std::cos(angle * 3.141592653589793 / 180.0));
    const float dy = float(side * std::sin(angle * 3.141592653589793 / 180.0));
    return {P(x, y), P(x + top, y), P(x + top + dx, y + dy), P(x + dx, y + dy)};
}

std::string size_name(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

struct GateCase {
    int width, height;
    bool qualified;
};

class CameraDocumentGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(CameraDocumentGate, RefusesBeforeAnyWork) {
    const GateCase c = GetParam();
    // BasicImage takes the height first, the reverse of the order in the table rows.
    const common::BasicImage page(c.height, c.width, common::IMAGE_GRAY);
    ScriptedSearch search;
    // A refused page and a search that finds nothing both give -1, so the call count is what tells
    // them apart.
    search.answer = geometric::REGISTRATION_NOTHING_USABLE;
    const Corners frame = rectangle(0, 0, float(c.width - 1), float(c.height - 1));
    Corners corners = frame;
    EXPECT_EQ(search.run_projective_registration(page, corners), -1);
    EXPECT_EQ(search.calls, c.qualified ? 1 : 0);
    // A refused page must leave the caller's corners alone; on a qualified one the search has
    // already replaced them with its empty list.
    if (!c.qualified) {
        EXPECT_EQ(corners, frame);
    }
}

// The rows put the limits at a short side of 10 and a long side of 7 times the short one,
// whichever way the page is turned: 10 x 70 passes, 10 x 71 and 100 x 701 do not, and 9 x 20 fails
// on its short side.
INSTANTIATE_TEST_SUITE_P(Table, CameraDocumentGate,
                         ::testing::Values(GateCase{10, 70, true}, GateCase{70, 10, true}, GateCase{10, 71, false},
                                           GateCase{71, 10, false}, GateCase{9, 20, false}, GateCase{100, 701, false}),
                         [](const ::testing::TestParamInfo<GateCase>& info) {
    return size_name(info.param.width, info.param.height);
});

struct RateCase {
    int width, height;
    common::ImageType type;
    int seen_width, seen_height;
};

class SearchImage : public ::testing::TestWithParam<RateCase> {};

TEST_P(SearchImage, IsGreyAndDownSampled) {
    const RateCase c = GetParam();
    const common::BasicImage page(c.height, c.width, c.type);
    ScriptedSearch search;
    search.answer = geometric::REGISTRATION_NOTHING_USABLE;
    Corners corners;
    search.run_projective_registration(page, corners);
    // Stops here if the search did not run, as the recorded fields would still hold their starting
    // values.
    ASSERT_EQ(search.calls, 1);
    EXPECT_EQ(search.seen_type, common::IMAGE_GRAY);
    EXPECT_EQ(search.seen_width, c.seen_width);
    EXPECT_EQ(search.seen_height, c.seen_height);
}

// The sizes follow from halving the longer side until it is at most 1500 and dividing by one more
// than the number of halvings, fractions dropped. 1501 takes one halving, so the rate is 2 and the
// image 750 x 500; 6000 takes two, so the rate is 3 and the image 2000 x 1333, still wider than
// 1500.
INSTANTIATE_TEST_SUITE_P(Table, SearchImage,
                         ::testing::Values(RateCase{1500, 1000, common::IMAGE_GRAY, 1500, 1000},
                                           RateCase{1501, 1000, common::IMAGE_GRAY, 750, 500},
                                           RateCase{1000, 1501, common::IMAGE_BINARY, 500, 750},
                                           RateCase{6000, 4000, common::IMAGE_GRAY, 2000, 1333},
                                           RateCase{4000, 3000, common::IMAGE_RGB, 1333, 1000}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
    const char* type = info.param.type == common::IMAGE_RGB      ? "Colour"
                       : info.param.type == common::IMAGE_BINARY ? "Binary"
                                                                 : "Grey";
    return type + size_name(info.param.width, info.param.height);
});

TEST(CornerSearchRegistration, FoundCornersComeBackInPagePixels) {
    // 400 x 300 halves twice to fit 100: rate 3, a 133 x 100 working image.
    const common::BasicImage page(300, 400, common::IMAGE_RGB);
    ScriptedSearch search;
    search.para_.maximum_working_dimension = 100;
    // These are working-image pixels; the corners expected back are three times as large, so (120,
    // 12) becomes (360, 36).
    search.found = {P(10, 10), P(120, 12), P(118, 90), P(12, 88)};
    Corners corners;
    EXPECT_EQ(search.run_projective_registration(page, corners), 1);
    EXPECT_EQ(search.seen_width, 133);
    EXPECT_EQ(corners, Corners({P(30, 30), P(360, 36), P(354, 270), P(36, 264)}));

    // Any other answer leaves them as the search wrote them, unchecked.
    search.answer = geometric::REGISTRATION_ONE_CONVERGES;
    EXPECT_EQ(search.run_projective_registration(page, corners), 5);
    EXPECT_EQ(corners, search.found);
}

// Each row: whether the corners must lie inside the page, what the search answers with
// which corners (on a 1000 x 800 page, rate 1), and the result.
struct CheckCase {
    const char* name;
    bool within;
    RegistrationOutputType answer;
    Corners found;
    // 1 for accepted corners, -3 for a corner outside the page, -5 for a failed angle or corner
    // count, -4 for too little area. An answer other than both converging comes back as its own
    // number.
    int expected;
};

class QuadrilateralChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(QuadrilateralChecks, InsideThenAnglesThenArea) {
    const CheckCase c = GetParam();
    const common::BasicImage page(800, 1000, common::IMAGE_GRAY);
    ScriptedSearch search;
    search.para_.within_the_image = c.within;
    search.answer = c.answer;
    search.found = c.found;
    Corners corners;
    EXPECT_EQ(search.run_projective_registration(page, corners), c.expected);
}

// A sharp (33-degree) and small parallelogram with an aspect ratio of 1.29, for which the
// area threshold applies.
Corners sharp_small(float x, float y) { return {P(x, y), P(x + 37, y), P(x + 77, y + 26), P(x + 40, y + 26)}; }

// The sharp, small shape shows the order of the checks: it gives -3 while it sticks out of the
// page and -5 once moved inside, before its area counts. With 1000 columns the last valid x is
// 999, so 999.5 is outside. Of the page's 800000 pixels, 175 * 229 = 40075 are enough and 174 *
// 229 = 39846 are not.
INSTANTIATE_TEST_SUITE_P(
    Table, QuadrilateralChecks,
    ::testing::Values(
        CheckCase{"Accepted",
                  true,
                  geometric::REGISTRATION_BOTH_CONVERGE,
                  {P(100, 100), P(900, 120), P(880, 700), P(120, 680)},
                  1},
        CheckCase{"CornerOnTheLastColumn",
                  true,
                  geometric::REGISTRATION_BOTH_CONVERGE,
                  {P(100, 100), P(999, 100), P(900, 700), P(120, 680)},
                  1},
        CheckCase{"CornerHalfAPixelOutside",
                  true,
                  geometric::REGISTRATION_BOTH_CONVERGE,
                  {P(100, 100), P(999.5f, 100), P(900, 700), P(120, 680)},
                  -3},
        CheckCase{"OutsideAllowedWithoutTheFlag",
                  false,
                  geometric::REGISTRATION_BOTH_CONVERGE,
                  {P(100, 100), P(1100, 100), P(900, 700), P(120, 680)},
                  1},
        CheckCase{"OutsideSharpAndSmallIsOutside", true, geometric::REGISTRATION_BOTH_CONVERGE, sharp_small(-5, 100),
                  -3},
        CheckCase{"SharpAndSmallIsSharp", false, geometric::REGISTRATION_BOTH_CONVERGE, sharp_small(100, 100), -5},
        CheckCase{"AngleAboveTheMinimum", true, geometric::REGISTRATION_BOTH_CONVERGE,
                  parallelogram(100, 100, 600, 400, 46), 1},
        CheckCase{"AngleBelowTheMinimum", true, geometric::REGISTRATION_BOTH_CONVERGE,
                  parallelogram(100, 100, 600, 400, 44), -5},
        // Corrected pages 176 x 230 and 175 x 230 (ratios about 1.31): 5.009 % and 4.981 %.
        CheckCase{"AreaJustEnough", true, geometric::REGISTRATION_BOTH_CONVERGE, rectangle(100, 100, 175, 229), 1},
        CheckCase{"AreaJustShort", true, geometric::REGISTRATION_BOTH_CONVERGE, rectangle(100, 100, 174, 229), -4},
        // A square: outside 1.2 < r < 1.4 the threshold drops below zero.
        CheckCase{"SmallSquareNotMeasured", true, geometric::REGISTRATION_BOTH_CONVERGE, rectangle(100, 100, 20, 20),
                  1},
        CheckCase{
            "ThreeCorners", false, geometric::REGISTRATION_BOTH_CONVERGE, {P(100, 100), P(900, 100), P(900, 700)}, -5},
        CheckCase{"OtherAnswersUnchecked", true, geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED, sharp_small(-5, 100),
                  2},
        CheckCase{"NothingFound", true, geometric::REGISTRATION_NOTHING_USABLE, {}, -1}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(CornerSearchRegistration, FourBytePagesThrowTheirText) {
    const common::BasicImage page(100, 100, common::IMAGE_FOUR_BYTES);
    ScriptedSearch search;
    Corners corners;
    // A 100 x 100 page meets the size limits, so it is the type that stops it. The thrown object
    // is a plain const char*, which a handler for std::exception would not catch.
    EXPECT_THROW(search.run_projective_registration(page, corners), const char*);
    EXPECT_EQ(search.calls, 0);
}

TEST(CornerSearchRegistration, WithoutPrePostProcessingTheSearchRunsAlone) {
    // Not a camera document, binary, corners outside: none of it matters here.
    const common::BasicImage page(20, 9, common::IMAGE_BINARY);
    ScriptedSearch search;
    search.para_.within_the_image = true;
    search.found = {P(-50, -50), P(500, 0), P(5, 5), P(0, 500)};
    Corners corners;
    // The full call would return -1 for a 9 x 20 page without searching. Here the search receives
    // it unreduced and still binary, and 1 comes back although corners lie outside and the flag is
    // set.
    EXPECT_EQ(search.run_projective_registration_without_pre_post_processing(page, corners), 1);
    EXPECT_EQ(search.seen_type, common::IMAGE_BINARY);
    EXPECT_EQ(search.seen_width, 9);
    EXPECT_EQ(search.seen_height, 20);
    EXPECT_EQ(corners, search.found);
}

}  // namespace
