/*
 * Tests three operations on the shape of black strokes: changing the share of black pixels,
 * smoothing the edges of black and white pictures, and thinning shapes to lines. The ratio test
 * compares the returned image with the in-place method run on a copy. Smoothing and thinning use
 * small pictures drawn as text, where the expected pixel or shape can be read directly. The codes
 * that thinning keeps are checked apart from the pictures, over the full range 0 to 255.
 */
#include "common/imageutils/stroke_shape.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;

// The cast comes before the division, which would otherwise be cut to 0 or 1. The image must have
// pixels, since an empty one would give 0 / 0.
double black_ratio(const common::Image& image) {
    int n = 0;
    for (unsigned v : pixels_of(image)) n += v == 1;
    return static_cast<double>(n) / (image.width() * image.height());
}

TEST(AdjustBlackRatio, AimsAtTheScaledRatioAndKeepsTheInput) {
    // 20% black in blobs large enough to erode and dilate smoothly.
    BasicImage image(40, 50, common::IMAGE_BINARY);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) image.set_pixel(x, y, (x / 5 + y / 4) % 5 == 0 && x % 5 != 4);
    // The image has 100 blocks of 5 x 4 pixels. 20 of them are chosen, each with 4 of its 5
    // columns black, so 320 of 2000 pixels are black and r is 0.16.
    const double r = black_ratio(image);
    const BasicImage before(image);
    // The factor 0.5 scales the black share and aims at 0.08. The factor 2 divides the white share
    // instead, aiming at 1 - 0.84 / 2 = 0.58; this way a large factor can't push the target past
    // 1.
    for (auto c : {std::pair<double, double>{1.0, r}, {0.5, r * 0.5}, {2.0, 1 - (1 - r) / 2}}) {
        const auto adjusted = common::adjust_black_ratio(image, c.first, 2);
        EXPECT_EQ(adjusted->width(), 50);
        EXPECT_EQ(adjusted->image_type(), common::IMAGE_BINARY);
        EXPECT_NEAR(black_ratio(*adjusted), c.second, 0.05) << "factor " << c.first;
        // Equal bytes are a much stricter check than the tolerance of 0.05 above: the function
        // must do just what the in-place method does for the same target.
        BasicImage reference(image);
        reference.adjust_black_ratio_morphologically(c.second, 0.01, 2);
        EXPECT_EQ(bytes_of(*adjusted), bytes_of(reference)) << "factor " << c.first;
    }
    EXPECT_EQ(bytes_of(*common::adjust_black_ratio(image, 1.0, 2)), bytes_of(before)) << "factor 1 keeps the ratio";
    EXPECT_EQ(bytes_of(image), bytes_of(before));
    EXPECT_THROW(common::adjust_black_ratio(BasicImage(3, 3, common::IMAGE_GRAY), 0.5, 2),
                 geometric::Geometricexception);
}

// ---- edge smoothing --------------------------------------------------------------------------

// A 3 x 3 neighbourhood as three rows of '#' (0), '.' (255), 'o' (128); the centre's result.
struct SmoothCase {
    const char* name;
    const char* rows[3];
    char centre;
};

class SmoothBinaryEdges : public ::testing::TestWithParam<SmoothCase> {};

TEST_P(SmoothBinaryEdges, DecidesTheCentreFromItsNeighbours) {
    const SmoothCase& c = GetParam();
    const BasicImage image = grey_picture({c.rows[0], c.rows[1], c.rows[2]});
    const auto smoothed = common::smooth_binary_edges(image);
    const unsigned expected = c.centre == '#' ? 0 : c.centre == '.' ? 255 : 128;
    EXPECT_EQ(smoothed->get_pixel(1, 1), expected);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1) {
                EXPECT_EQ(smoothed->get_pixel(x, y), image.get_pixel(x, y)) << "border copied";
            }
}

// Several cases come in pairs that differ only in the corners. A white centre with three black
// sides stays white while the corners are white, and turns black in the cases with black corners
// beside the middle side or below. A black centre with one black side turns white if its upper
// left corner is white and stays black if that corner is black. Grey counts as neither: with grey
// below and white on the other sides, the black centre stays.
INSTANTIATE_TEST_SUITE_P(
    Table, SmoothBinaryEdges,
    ::testing::Values(SmoothCase{"white_enclosed_turns_black", {".#.", "#.#", ".#."}, '#'},
                      SmoothCase{"black_isolated_stays", {"#.#", ".#.", "#.#"}, '#'},
                      SmoothCase{"white_notch_open_east_closed_by_corner", {"##.", "#..", "##."}, '#'},
                      SmoothCase{"white_notch_open_east_without_corner", {".#.", "#..", ".#."}, '.'},
                      SmoothCase{"white_notch_open_west_closed_by_corner", {".##", "..#", ".##"}, '#'},
                      SmoothCase{"white_notch_open_west_without_corner", {".#.", "..#", ".#."}, '.'},
                      SmoothCase{"white_between_west_and_east_with_ink_below", {"...", "#.#", ".#."}, '.'},
                      SmoothCase{"white_between_west_and_east_with_corner_below", {"...", "#.#", "##."}, '#'},
                      SmoothCase{"white_between_west_and_east_only", {"...", "#.#", "..."}, '.'},
                      SmoothCase{"black_bump_open_west_with_white_corner", {"..#", ".##", "#.#"}, '.'},
                      SmoothCase{"black_bump_open_west_without_white_corner", {"#.#", ".##", "#.#"}, '#'},
                      SmoothCase{"black_between_white_sides_above_open", {"..#", ".#.", "###"}, '.'},
                      SmoothCase{"black_between_white_sides_above_closed", {"#.#", ".#.", "###"}, '#'},
                      SmoothCase{"black_above_grey_is_not_white_below", {"#.#", ".#.", "#o#"}, '#'},
                      SmoothCase{"black_in_a_stroke", {"###", "###", "###"}, '#'},
                      SmoothCase{"grey_is_copied", {"...", ".o.", "..."}, 'o'},
                      SmoothCase{"grey_neighbours_are_neither", {".o.", "o.o", ".o."}, '.'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmoothBinaryEdges, ReadsBinaryImagesAsBlackAndWhite) {
    const BasicImage binary = test_support::from_strings({".....", "..#..", ".#.#.", "..#..", "....."});
    const auto smoothed = common::smooth_binary_edges(binary);
    EXPECT_EQ(smoothed->image_type(), common::IMAGE_GRAY);
    EXPECT_EQ(smoothed->get_pixel(2, 2), 0u) << "the enclosed white pixel";
    // This pixel is black in the input, where black is 1, and has white on all four sides. It
    // stays black, which is 0 in the grey result.
    EXPECT_EQ(smoothed->get_pixel(2, 1), 0u);
    EXPECT_THROW(common::smooth_binary_edges(BasicImage(3, 3, common::IMAGE_RGB)), geometric::Geometricexception);
}

// ---- thinning -----------------------------------------------------------------------------------

TEST(ThinBinaryImage, KeepsExactlyTheListedCodes) {
    const std::set<int> kept = [] {
        std::set<int> codes = {5,   9,   13,  25,  29,  41,  45,  57,  61,  105, 109, 121, 125,
                               132, 133, 136, 137, 140, 141, 156, 157, 164, 165, 180, 181, 196,
                               197, 200, 201, 204, 205, 220, 221, 228, 229, 244, 245};
        for (auto range :
             {std::pair<int, int>{17, 23}, {33, 39}, {49, 55}, {65, 95}, {97, 103}, {113, 119}, {144, 153}, {208, 217}})
            for (int c = range.first; c <= range.second; ++c) codes.insert(c);
        return codes;
    }();
    // The 37 single codes and 86 from the eight ranges make 123; a code listed twice would make
    // the set smaller and fail here.
    EXPECT_EQ(kept.size(), 123u);
    for (int code = 0; code < 256; ++code) EXPECT_EQ(common::is_kept_by_thinning(code), kept.count(code) == 1) << code;
    // Codes outside 0 to 255 are accepted and answered with false.
    EXPECT_FALSE(common::is_kept_by_thinning(-1));
    EXPECT_FALSE(common::is_kept_by_thinning(256));
}

struct ThinCase {
    const char* name;
    std::vector<std::string> before, after;
};

class ThinBinaryImage : public ::testing::TestWithParam<ThinCase> {};

TEST_P(ThinBinaryImage, ReducesShapesToLines) {
    const ThinCase& c = GetParam();
    BasicImage image = test_support::from_strings(c.before);
    const auto thinned = common::thin_binary_image(image);
    EXPECT_EQ(thinned->image_type(), common::IMAGE_BINARY);
    EXPECT_EQ(to_strings(*thinned), c.after);
}

// Solid shapes lose a layer on each side: the 3 x 7 rectangle keeps 7 - 2 = 5 pixels in 3 - 2 = 1
// row. The 4 x 4 square stops at 2 x 2, so a result can be two pixels thick. In the last case the
// shape has no white margin, and its pixels on the image border are still removed.
INSTANTIATE_TEST_SUITE_P(
    Table, ThinBinaryImage,
    ::testing::Values(ThinCase{"white", {".....", "....."}, {".....", "....."}},
                      ThinCase{"line", {".....", ".###.", "....#"}, {".....", ".###.", "....#"}},
                      ThinCase{"square_3",
                               {".....", ".###.", ".###.", ".###.", "....."},
                               {".....", ".....", "..#..", ".....", "....."}},
                      ThinCase{"rectangle_3x7",
                               {".........", ".#######.", ".#######.", ".#######.", "........."},
                               {".........", ".........", "..#####..", ".........", "........."}},
                      ThinCase{"square_4",
                               {"......", ".####.", ".####.", ".####.", ".####.", "......"},
                               {"......", "......", "..##..", "..##..", "......", "......"}},
                      ThinCase{"filled_to_the_border", {"###", "###", "###"}, {"...", ".#.", "..."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThinBinaryImage, AnEmptyImageGivesAnEmptyImage) {
    // The height is the first argument, so this image has no rows but five columns, and both sizes
    // must survive.
    const auto thinned = common::thin_binary_image(BasicImage(0, 5, common::IMAGE_BINARY));
    EXPECT_EQ(thinned->height(), 0);
    EXPECT_EQ(thinned->width(), 5);
}

}  // namespace
