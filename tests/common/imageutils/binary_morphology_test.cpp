/*
 * Holds in-place 3 x 3 dilation and erosion, dilation with an added frame and the mismatch count
 * to slow pixel-by-pixel versions of the same rules. Seeded random images pass through both, and
 * the results are compared as strings or as counts. The operations overwrite their image, so each
 * random test keeps the original and works on a copy. Small hand-written pictures then pin the
 * border behaviour, and further tests pin the refusal of other image types and sizes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/image/geometricexception.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;

// The 3 x 3 OR (dilate) or AND (erode) of every pixel, outside pixels white.
BasicImage by_neighbourhood(const BasicImage& image, bool dilate) {
    // The constructor takes height before width, whereas set_pixel and get_pixel take x before y.
    BasicImage out(image.height(), image.width(), common::IMAGE_BINARY);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // These are the neutral starts for OR and AND: one black neighbour turns any to true,
            // one white neighbour turns all to false.
            bool any = false, all = true;
            for (int v = y - 1; v <= y + 1; ++v)
                for (int u = x - 1; u <= x + 1; ++u) {
                    // The bounds test comes first, so get_pixel is not called for a position
                    // outside. Such a position counts as white, which is why erosion clears every
                    // border pixel, even in an all-black image.
                    const bool inside = u >= 0 && v >= 0 && u < image.width() && v < image.height();
                    const bool black = inside && image.get_pixel(u, v) == 1;
                    any = any || black;
                    all = all && black;
                }
            out.set_pixel(x, y, dilate ? any : all);
        }
    return out;
}

// Width comes first here, the reverse of the image constructor.
struct MorphologyCase {
    int width, height, black_percent;
};

class Morphology : public ::testing::TestWithParam<MorphologyCase> {};

TEST_P(Morphology, DilationAndErosionEqualTheNeighbourhoodRule) {
    const MorphologyCase c = GetParam();
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const BasicImage original = random_binary(c.width, c.height, seed, c.black_percent);
        // Both copies start from the same original, so erosion does not see the dilated result.
        BasicImage dilated(original), eroded(original);
        dilated.dilate_3x3();
        eroded.erode_3x3();
        EXPECT_EQ(to_strings(dilated), to_strings(by_neighbourhood(original, true))) << "seed " << seed;
        EXPECT_EQ(to_strings(eroded), to_strings(by_neighbourhood(original, false))) << "seed " << seed;
        // Clearing the padding of a copy must change no byte, which holds only if erosion already
        // left those bits white. Dilation has no such check, so its padding is not pinned here.
        BasicImage clean(eroded);
        clean.clear_padding_bits();
        EXPECT_EQ(bytes_of(eroded), bytes_of(clean)) << "erosion leaves white padding";
    }
}

// The widths lie at and around byte and word boundaries, such as 8 and 9, 31 and 33, 64 and 65.
// Single rows, single columns and a fully black image are included because nearly all their
// neighbourhoods, or none of their inner ones, contain white.
INSTANTIATE_TEST_SUITE_P(Table, Morphology,
                         ::testing::Values(MorphologyCase{1, 1, 50}, MorphologyCase{1, 9, 60}, MorphologyCase{9, 1, 60},
                                           MorphologyCase{8, 5, 20}, MorphologyCase{31, 7, 10},
                                           MorphologyCase{33, 8, 85}, MorphologyCase{64, 6, 90},
                                           MorphologyCase{65, 9, 15}, MorphologyCase{130, 11, 95},
                                           MorphologyCase{100, 3, 100}),
                         [](const auto& info) {
    // A gtest name must be unique and may hold no percent sign, so the word is spelled out: {33,
    // 8, 85} becomes 33x8_85percent.
    const MorphologyCase& c = info.param;
    return std::to_string(c.width) + "x" + std::to_string(c.height) + "_" + std::to_string(c.black_percent) + "percent";
});

TEST(Dilate3x3, GrowsAPixelIntoItsBlockClippedAtTheBorder) {
    BasicImage image(10, 10, common::IMAGE_BINARY);
    // The pixel at (5, 5) grows to columns and rows 4..6. The one at (0, 0) keeps only a 2 x 2
    // block, since the rest of its neighbourhood lies outside.
    image.set_pixel(5, 5, 1);
    image.set_pixel(0, 0, 1);
    image.dilate_3x3();
    EXPECT_EQ(to_strings(image),
              (std::vector<std::string>{"##........", "##........", "..........", "..........", "....###...",
                                        "....###...", "....###...", "..........", "..........", ".........."}));
}

TEST(DilateWithBorder, GrowsTheImageByAFrameAndDilates) {
    // The two resolutions differ so that swapping them while the image is rebuilt would show.
    BasicImage one(1, 1, common::IMAGE_BINARY, 150, 75);
    one.set_pixel(0, 0, 1);
    one.dilate_with_border();
    EXPECT_EQ(to_strings(one), (std::vector<std::string>{"###", "###", "###"}));
    EXPECT_EQ(one.x_resolution(), 150);
    EXPECT_EQ(one.y_resolution(), 75);
    // With the frame these widths become 9, 32 and 64, so the last two end exactly on a 32-bit
    // boundary.
    for (int width : {7, 30, 62}) {
        const BasicImage original = random_binary(width, 5, 4, 20);
        // The expected image is the original moved by (1, 1) into a white one of 5 + 2 rows and
        // width + 2 columns. The frame leaves room for every grown pixel, so nothing is clipped.
        BasicImage framed(7, width + 2, common::IMAGE_BINARY);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < width; ++x) framed.set_pixel(x + 1, y + 1, original.get_pixel(x, y));
        BasicImage grown(original);
        grown.dilate_with_border();
        EXPECT_EQ(to_strings(grown), to_strings(by_neighbourhood(framed, true))) << width;
    }
}

TEST(Erode3x3, KeepsTheInnerBlockOfABlackImage) {
    BasicImage image(5, 5, common::IMAGE_BINARY);
    image.fill_black();
    // If these bits were read as neighbours, column 4 would look surrounded by black and survive;
    // the expected picture has it white.
    std::memset(image.data(), 0xFF, image.size_in_bytes());  // padding bits set as well
    image.erode_3x3();
    EXPECT_EQ(to_strings(image), (std::vector<std::string>{".....", ".###.", ".###.", ".###.", "....."}));
    // With 2 rows and 9 columns, every pixel has a neighbour row outside the image, so none
    // survives.
    BasicImage two_rows(2, 9, common::IMAGE_BINARY);
    two_rows.fill_black();
    two_rows.erode_3x3();
    EXPECT_EQ(two_rows.count_black_pixels(), 0);
}

TEST(Morphology, RefusesImagesThatAreNotBinary) {
    BasicImage grey(3, 3, common::IMAGE_GRAY);
    EXPECT_THROW(grey.dilate_3x3(), geometric::Geometricexception);
    EXPECT_THROW(grey.erode_3x3(), geometric::Geometricexception);
    EXPECT_THROW(grey.dilate_with_border(), geometric::Geometricexception);
    // A width still at 3, not 5, shows that the refusal came before the frame was added.
    EXPECT_EQ(grey.width(), 3);
}

// ---- mismatch after dilation --------------------------------------------------------------

// Black pixels of a not covered by b: b has no black pixel in columns x - 2..x and rows y - 2..y.
int uncovered_by_grown(const BasicImage& a, const BasicImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.get_pixel(x, y) != 1) continue;
            bool covered = false;
            // The window reaches only left and up because growth with a frame moves the content by
            // one: a pixel at u covers u..u + 2 in the grown image. For images of equal size, only
            // the lower bounds therefore need checking.
            for (int v = y - 2; v <= y; ++v)
                for (int u = x - 2; u <= x; ++u) covered = covered || (u >= 0 && v >= 0 && b.get_pixel(u, v) == 1);
            count += covered ? 0 : 1;
        }
    return count;
}

TEST(CountMismatchAfterDilation, CountsBlackPixelsTheOtherGrownImageMisses) {
    BasicImage a(9, 9, common::IMAGE_BINARY), b(9, 9, common::IMAGE_BINARY);
    // Grown, a covers columns 4..6 and so b's pixel at 5, while b covers 5..7 and misses a's pixel
    // at 4. The sum over both directions is 1.
    a.set_pixel(4, 4, 1);
    b.set_pixel(5, 4, 1);
    EXPECT_EQ(a.count_mismatch_after_dilation(b, nullptr, nullptr), 1);
    EXPECT_EQ(a.count_mismatch_after_dilation(a, nullptr, nullptr), 0);
    for (int width : {6, 33, 70}) {
        const BasicImage x = random_binary(width, 8, 1, 10), y = random_binary(width, 8, 2, 10);
        const BasicImage sx = random_binary(width, 8, 3, 30), sy = random_binary(width, 8, 4, 30);
        EXPECT_EQ(x.count_mismatch_after_dilation(y, nullptr, nullptr),
                  uncovered_by_grown(y, x) + uncovered_by_grown(x, y));
        // The optional images replace the grown side only: sx is grown in place of x to cover y,
        // and sy in place of y to cover x. The counted pixels still come from x and y.
        EXPECT_EQ(x.count_mismatch_after_dilation(y, &sx, &sy), uncovered_by_grown(y, sx) + uncovered_by_grown(x, sy));
        EXPECT_EQ(x.count_mismatch_after_dilation(test_support::ShiftedBinary(y, 5), nullptr, nullptr),
                  uncovered_by_grown(y, x) + uncovered_by_grown(x, y));
    }
}

TEST(CountMismatchAfterDilation, RefusesImagesOfAnotherSizeOrType) {
    const BasicImage a = random_binary(10, 5, 1), b = random_binary(10, 6, 2);
    // Height 5 and width 10 match a, so only the type can cause the refusal.
    const BasicImage grey(5, 10, common::IMAGE_GRAY);
    EXPECT_THROW(a.count_mismatch_after_dilation(b, nullptr, nullptr), geometric::Geometricexception);
    EXPECT_THROW(a.count_mismatch_after_dilation(a, &b, nullptr), geometric::Geometricexception);
    EXPECT_THROW(a.count_mismatch_after_dilation(grey, nullptr, nullptr), geometric::Geometricexception);
}

}  // namespace
