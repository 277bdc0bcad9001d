/*
 * Checks the tests that decide whether four detected page corners are worth a perspective
 * correction. The static ones judge an image size or a set of corners alone; the others work on an
 * evaluator built from an image and a corner list, both passed as pointers. The tables place their
 * rows on either side of each limit. Sizes are derived from the corrected page, which is one pixel
 * larger each way than the corner distances, except for the covered area, which uses the distances
 * themselves.
 */
#include "geometric/registration/tolm_projective_evaluator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/image/image.h"
#include "geometric/registration/corner_references.h"
#include "geometric/registration/size_only_image.h"

namespace {

using geometric_test::TOLMProjectiveEvaluator;
using SizeOnly = size_only::SizeOnlyImage;
using corner_references::rectangle;
using P = geometric::Geocoordinate<float>;
using Corners = std::vector<P>;

std::string size_name(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

struct DocumentCase {
    int width, height;
    bool camera_document;
};

class CameraDocument : public ::testing::TestWithParam<DocumentCase> {};

// Both conditions work on the sorted sides, so each limit appears in portrait and landscape. 10 x
// 70 is exactly seven times and passes, 10 x 71 does not, and 9 x 9 fails on the short side
// although its ratio is 1.
TEST_P(CameraDocument, ShortSideAtLeastTenLongSideAtMostSevenTimes) {
    const DocumentCase c = GetParam();
    const SizeOnly image(c.width, c.height);
    EXPECT_EQ(TOLMProjectiveEvaluator::is_camera_document_image(image), c.camera_document);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraDocument,
    ::testing::Values(DocumentCase{10, 70, true}, DocumentCase{70, 10, true}, DocumentCase{10, 71, false},
                      DocumentCase{71, 10, false}, DocumentCase{9, 20, false}, DocumentCase{20, 9, false},
                      DocumentCase{9, 9, false}, DocumentCase{10, 10, true}, DocumentCase{1000, 7000, true},
                      DocumentCase{1000, 7001, false}, DocumentCase{0, 0, false}),
    [](const ::testing::TestParamInfo<DocumentCase>& info) { return size_name(info.param.width, info.param.height); });

// Each row: one corner moved from a quadrilateral well inside a 100 x 80 image.
struct InsideCase {
    // The corner index follows the order top-left, top-right, bottom-right, bottom-left.
    const char* name;
    int corner;
    P moved;
    bool inside;
};

class CornersWithinImage : public ::testing::TestWithParam<InsideCase> {};

TEST_P(CornersWithinImage, EachCornerOnItsOuterSides) {
    const InsideCase c = GetParam();
    // This constructor takes the height first, unlike the size-only image, so the last valid
    // column is 99 and the last row 79.
    const common::BasicImage image(80, 100, common::IMAGE_GRAY);
    Corners corners = {P(10, 10), P(90, 10), P(90, 70), P(10, 70)};
    corners[c.corner] = c.moved;
    EXPECT_EQ(TOLMProjectiveEvaluator(&image, &corners).is_corners_within_image(), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Table, CornersWithinImage,
                         ::testing::Values(InsideCase{"TopRightOnLastColumn", 1, P(99, 0), true},
                                           InsideCase{"TopRightHalfAPixelOut", 1, P(99.5f, 10), false},
                                           InsideCase{"BottomRightOnLastRow", 2, P(99, 79), true},
                                           InsideCase{"BottomRightBelow", 2, P(90, 79.01f), false},
                                           InsideCase{"TopLeftJustLeft", 0, P(-0.1f, 10), false},
                                           InsideCase{"TopLeftAbove", 0, P(10, -0.01f), false},
                                           InsideCase{"BottomLeftLeft", 3, P(-1, 70), false},
                                           InsideCase{"TopRightAbove", 1, P(90, -1), false},
                                           // Only the outer sides are tested: a top-left corner beyond the right
                                           // edge, or a bottom-right one above the top, passes.
                                           InsideCase{"TopLeftBeyondTheRightEdge", 0, P(150, 10), true},
                                           InsideCase{"BottomRightAboveTheTop", 2, P(90, -5), true}),
                         [](const ::testing::TestParamInfo<InsideCase>& info) { return std::string(info.param.name); });

TEST(AspectRatio, LongerOverShorterOfTheCorrectedPage) {
    // A rectangle is given as position, width and height. 99 x 129 becomes a corrected page of 100
    // x 130, hence 1.3, and turning it on its side changes nothing because the longer side is
    // divided by the shorter.
    EXPECT_FLOAT_EQ(TOLMProjectiveEvaluator::calculate_aspect_ratio(rectangle(5, 5, 99, 99)), 1.0f);
    EXPECT_FLOAT_EQ(TOLMProjectiveEvaluator::calculate_aspect_ratio(rectangle(5, 5, 99, 129)), 1.3f);
    EXPECT_FLOAT_EQ(TOLMProjectiveEvaluator::calculate_aspect_ratio(rectangle(5, 5, 129, 99)), 1.3f);
    // With other than four corners there is no page to measure, and 0 cannot be mistaken for a
    // real ratio, which is at least 1.
    EXPECT_EQ(TOLMProjectiveEvaluator::calculate_aspect_ratio(Corners(3)), 0.0f);
}

// Each row: a rectangle of w x h pixels (corrected page (w + 1) x (h + 1), so its aspect
// ratio), the image it lies in, and whether it covers enough of it for a minimum of 0.05.
struct AreaCase {
    const char* name;
    float w, h;
    int image_width, image_height;
    bool large;
};

class QuadrangleLarge : public ::testing::TestWithParam<AreaCase> {};

// The ratio comes from the corrected page but the area from w * h. Using 100 x 130 for the area
// would lift the 506 x 506 row to 5.08 % and over the limit.
TEST_P(QuadrangleLarge, ThresholdDependsOnTheAspectRatio) {
    const AreaCase c = GetParam();
    const SizeOnly image(c.image_width, c.image_height);
    const Corners corners = rectangle(0, 0, c.w, c.h);
    EXPECT_EQ(TOLMProjectiveEvaluator(&image, &corners).is_quadrangle_large(0.05f), c.large);
}

// 99 x 129 is 12771 pixels, ratio 1.3: 5.008 % of 505 x 505, 4.988 % of 506 x 506.
INSTANTIATE_TEST_SUITE_P(Table, QuadrangleLarge,
                         ::testing::Values(AreaCase{"Ratio13JustAbove", 99, 129, 505, 505, true},
                                           AreaCase{"Ratio13JustBelow", 99, 129, 506, 506, false},
                                           // Outside 1.2 < r < 1.4 the threshold is 0.05 - 0.1: any area passes.
                                           AreaCase{"Ratio15Below5Percent", 99, 149, 610, 610, true},
                                           AreaCase{"Ratio15Tiny", 99, 149, 5000, 5000, true},
                                           AreaCase{"RatioExactly14", 99, 139, 5000, 5000, true},
                                           AreaCase{"RatioExactly12", 99, 119, 5000, 5000, true},
                                           AreaCase{"Ratio13Tiny", 99, 129, 5000, 5000, false}),
                         [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

TEST(QuadrangleLarge, PixelCountBeyondInt) {
    // 50000 x 50000 pixels overflow a 32-bit count; the share is still 0.25.
    const SizeOnly image(50000, 50000);
    // The share is 24999 * 25999 / 2500000000, about 0.26. A ratio of 1.04 lies outside the 1.2 to
    // 1.4 band, so the minimum is lowered by 0.1: 0.2 acts as 0.1 and passes, 0.4 acts as 0.3 and
    // fails.
    const Corners corners = rectangle(0, 0, 24999, 25999);  // ratio 26000 / 25000 = 1.04
    EXPECT_TRUE(TOLMProjectiveEvaluator(&image, &corners).is_quadrangle_large(0.2f));
    EXPECT_FALSE(TOLMProjectiveEvaluator(&image, &corners).is_quadrangle_large(0.4f));
}

TEST(LargestDimension, StrictlyAboveTheShare) {
    // The image is square, so these cases do not depend on which image side the page is measured
    // against.
    const common::BasicImage image(1000, 1000, common::IMAGE_GRAY);
    const Corners tenth = rectangle(0, 0, 99, 49);  // corrected 100 x 50
    // 100 of 1000 pixels is exactly the share and is refused. One pixel more, 101 of 1000, passes,
    // whether it is the width or the height that grows.
    EXPECT_FALSE(TOLMProjectiveEvaluator(&image, &tenth).is_largest_dimension_percentage_large(0.1));
    const Corners wider = rectangle(0, 0, 100, 49);
    EXPECT_TRUE(TOLMProjectiveEvaluator(&image, &wider).is_largest_dimension_percentage_large(0.1));
    const Corners taller = rectangle(0, 0, 49, 100);
    EXPECT_TRUE(TOLMProjectiveEvaluator(&image, &taller).is_largest_dimension_percentage_large(0.1));
}

TEST(TOLMProjectiveEvaluator, NothingToJudgeIsNotAccepted) {
    const common::BasicImage image(100, 100, common::IMAGE_GRAY);
    const Corners three = {P(0, 0), P(99, 0), P(99, 99)};
    const Corners four = rectangle(0, 0, 99, 99);
    // The evaluators differ in what they lack: a fourth corner, the image or the corner list.
    for (const TOLMProjectiveEvaluator& evaluator :
         {TOLMProjectiveEvaluator(&image, &three), TOLMProjectiveEvaluator(nullptr, &four),
          TOLMProjectiveEvaluator(&image, nullptr)}) {
        EXPECT_FALSE(evaluator.is_corners_within_image());
        // A negative minimum would be met by any measured size, so false can only come from the
        // check of the input.
        EXPECT_FALSE(evaluator.is_quadrangle_large(-1.0f));
        EXPECT_FALSE(evaluator.is_largest_dimension_percentage_large(-1.0));
    }
    // The counterpart with nothing missing: the same image and four corners cover 99 * 99 / 10000,
    // about 0.98, and pass.
    EXPECT_TRUE(TOLMProjectiveEvaluator(&image, &four).is_quadrangle_large(0.5f));
}

}  // namespace
