/*
 * Checks the operations on binary pages in three ways: against slow per-pixel rules, against small
 * drawn pictures, and one kernel against another. Random pages come from a seeded generator, so a
 * failing case repeats exactly. The line operations change their image in place, so a test keeps
 * the input beside the copy it hands over and judges the copy by the input. The table-driven cases
 * go through one dispatcher that turns an operation and a direction into a single call. Several
 * tests read raw bits instead of pixels, because what happens to the padding at the end of a row
 * is part of the contract.
 */
#include "geometric/morphology/geo_morphological.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/image/geometricexception.h"
#include "common/image/kernel_path.h"
#include "geometric/morphology/geo_morph_bar_extractor.h"
#include "geometric/morphology/geo_morph_iterative_dilation.h"
#include "support/binary_pictures.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"

namespace {

using common::BasicImage;
using geometric::GeoMorphological;

// Reads the stored bit without regard to the image's width, so it also reaches padding columns.
// The leftmost pixel is the highest bit of its byte: column 10 is byte 1, shifted right by 7 - 2 =
// 5. The caller keeps the column within the stride.
bool bit(const BasicImage& image, int column, int y) { return (image.row(y)[column / 8] >> (7 - column % 8)) & 1; }

// Takes width before height, while the image constructor below takes height first. A shift of 0
// leaves about half the bits black; with a larger shift a bit is black if either of two generator
// bits is set, about three quarters, and the shift decides how neighbouring bits hang together.
BasicImage random_binary(int width, int height, std::uint32_t seed, unsigned density_shift) {
    BasicImage image(height, width, common::IMAGE_BINARY);
    for (std::uint32_t i = 0; i < image.size_in_bytes(); ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same page on every platform.
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before a byte is taken.
        const unsigned r = seed >> 8;
        image.data()[i] = static_cast<unsigned char>(r | (r >> density_shift));  // padding bits included
    }
    return image;
}

using test_support::from_strings;
using test_support::to_strings;

// ---- Run operations against a per-pixel reference --------------------------------------

enum class Op { dilate, erode, open };

// Pixel (x, y) after the operation along a line: dilate, a black pixel within n; erode, all
// pixels within n black (outside the page white); open, the pixel's run is at least n long.
bool reference_pixel(const BasicImage& in, int x, int y, Op op, int n, bool along_rows) {
    const int length = along_rows ? in.width() : in.height();
    const int at = along_rows ? x : y;
    // Positions off the line count as white. Erosion therefore eats into a run that touches the
    // border, and the run search of the opening stops at both ends of the line.
    auto black = [&](int i) {
        return i >= 0 && i < length && (along_rows ? in.get_pixel(i, y) : in.get_pixel(x, i)) != 0;
    };
    switch (op) {
        case Op::dilate:
            // With n = 0 the window is the pixel itself, so dilation by 0 must return the page
            // unchanged.
            for (int i = at - n; i <= at + n; ++i)
                if (black(i)) return true;
            return false;
        case Op::erode:
            // With n = 1 a run over columns 1 to 3 keeps only column 2, and column 0 can never
            // stay black because its window reaches column -1.
            for (int i = at - n; i <= at + n; ++i)
                if (!black(i)) return false;
            return true;
        case Op::open: {
            if (!black(at)) return false;
            // The run grows from the pixel in both directions until a white pixel or the border,
            // so each pixel of a run gets the same verdict.
            int first = at, last = at;
            while (black(first - 1)) --first;
            while (black(last + 1)) ++last;
            // Both ends are inclusive: columns 5 to 7 make 7 - 5 + 1 = 3, which survives n = 3,
            // while a run of two is removed whole.
            return last - first + 1 >= n;
        }
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return false;
}

// Exactly one of the three conditions holds for an enumerator, so the image is changed once. The n
// of an opening is a run length, while that of the other two is a reach to either side.
void apply(GeoMorphological& morph, BasicImage& image, Op op, int n, bool along_rows) {
    if (along_rows) {
        if (op == Op::dilate) morph.dilate_x(image, n);
        if (op == Op::erode) morph.erode_x(image, n);
        if (op == Op::open) morph.open_x(image, n);
    } else {
        if (op == Op::dilate) morph.dilate_y(image, n);
        if (op == Op::erode) morph.erode_y(image, n);
        if (op == Op::open) morph.open_y(image, n);
    }
}

// Each row: operation, n, along rows (else columns), page width and height, density.
struct RunOpCase {
    Op op;
    int n;
    bool along_rows;
    int width, height;
    unsigned density_shift;
};

class RunOperations : public ::testing::TestWithParam<RunOpCase> {};

// Two separate promises are checked: each pixel inside the width follows the reference, and each
// bit beyond the width is as it was in the input.
TEST_P(RunOperations, MatchThePerPixelRuleAndKeepThePadding) {
    const RunOpCase c = GetParam();
    // The seed mixes in n and the width so that cases see different pages; n = 2 at width 45 gives
    // 29 + 14 + 45 = 88.
    const BasicImage input = random_binary(c.width, c.height, 29u + c.n * 7u + c.width, c.density_shift);
    BasicImage image(input);
    GeoMorphological morph;
    apply(morph, image, c.op, c.n, c.along_rows);
    // Mismatches are counted instead of stopping at the first, so a failure tells a border slip of
    // a few pixels from an operation that is wrong throughout.
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if ((image.get_pixel(x, y) != 0) != reference_pixel(input, x, y, c.op, c.n, c.along_rows)) ++wrong;
    EXPECT_EQ(wrong, 0);
    // The padding was filled with random bits, so an operation that clears, sets or spreads into
    // it shows up here.
    for (int y = 0; y < c.height; ++y)
        for (int x = c.width; x < image.bytes_per_line() * 8; ++x) ASSERT_EQ(bit(image, x, y), bit(input, x, y));
}

std::string run_operations_name(const ::testing::TestParamInfo<RunOpCase>& info) {
    const RunOpCase& c = info.param;
    return case_names::join(c.op == Op::dilate ? "Dilate" : "Erode", c.n, c.along_rows ? "Rows" : "Columns", "Width",
                            c.width, "Height", c.height, "Density", c.density_shift);
}

// No width here is a multiple of eight, so each row ends inside a byte. Dilation by 0 and opening
// by 1 are the cases that must change nothing, and the dense pages of the erosions leave some
// pixels to survive.
INSTANTIATE_TEST_SUITE_P(
    Table, RunOperations,
    ::testing::Values(RunOpCase{Op::dilate, 2, true, 45, 9, 3}, RunOpCase{Op::dilate, 5, true, 70, 6, 1},
                      RunOpCase{Op::dilate, 0, true, 20, 4, 2}, RunOpCase{Op::erode, 1, true, 45, 9, 5},
                      RunOpCase{Op::erode, 3, true, 70, 6, 7}, RunOpCase{Op::open, 3, true, 45, 9, 5},
                      RunOpCase{Op::open, 1, true, 33, 4, 2}, RunOpCase{Op::dilate, 2, false, 37, 30, 3},
                      RunOpCase{Op::dilate, 4, false, 20, 41, 1}, RunOpCase{Op::erode, 1, false, 37, 30, 5},
                      RunOpCase{Op::erode, 2, false, 20, 41, 7}, RunOpCase{Op::open, 3, false, 37, 30, 5},
                      RunOpCase{Op::open, 2, false, 9, 25, 6}),
    run_operations_name);

// Each row: operation along rows, n, the row before and after.
struct RowCase {
    Op op;
    int n;
    std::string before, after;
};

class RowExamples : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowExamples, GiveTheExpectedRow) {
    const RowCase c = GetParam();
    // A page of a single row, so its one row is also the first and the last.
    BasicImage image = from_strings({c.before});
    GeoMorphological morph;
    apply(morph, image, c.op, c.n, true);
    EXPECT_EQ(to_strings(image)[0], c.after);
}

std::string row_examples_name(const ::testing::TestParamInfo<RowCase>& info) {
    const RowCase& c = info.param;
    return case_names::join(c.op == Op::dilate ? "Dilate" : "Erode", c.n, "_", std::vector<std::string>{c.before});
}

// Columns 5 and 6 dilated by 2 become 3 to 8, and a run at column 0 is cut at the border and
// becomes 0 to 2. Eroding by 1 leaves column 2 of the run 1 to 3 and nothing of the pair 6 to 7.
// Opening by 3 drops the runs of one and two and returns the run of three at its full length.
INSTANTIATE_TEST_SUITE_P(Table, RowExamples,
                         ::testing::Values(RowCase{Op::dilate, 2, ".....##...", "...######."},
                                           RowCase{Op::dilate, 2, "#.........", "###......."},
                                           RowCase{Op::erode, 1, ".###..##..", "..#......."},
                                           RowCase{Op::open, 3, "#.##.###..", ".....###.."}),
                         row_examples_name);

// A column black at rows 0 and 2 dilates to rows 0 to 5, not further: the rows the first
// extension blackens are not read as transitions of the input.
TEST(ColumnDilation, ExtendsEveryInputRunByN) {
    struct Case {
        std::vector<int> black_rows;
        int height, first, last;
    };
    // The other cases are a lone run that grows to both sides (5 - 3 = 2 to 5 + 3 = 8), a page of
    // two rows where the growth is cut at both borders, and two runs whose extensions 0 to 6 and 6
    // to 12 meet in row 6.
    for (const Case& c : {Case{{0, 2}, 12, 0, 5}, Case{{5}, 20, 2, 8}, Case{{0}, 2, 0, 1}, Case{{3, 9}, 20, 0, 12}}) {
        BasicImage image(c.height, 8, common::IMAGE_BINARY);
        for (const int y : c.black_rows) image.set_pixel(3, y, 1);
        GeoMorphological().dilate_y(image, 3);
        for (int y = 0; y < c.height; ++y) EXPECT_EQ(image.get_pixel(3, y), y >= c.first && y <= c.last ? 1u : 0u) << y;
        // The column beside the run has to stay white, since the dilation is vertical only
        // although eight columns share a byte.
        for (int y = 0; y < c.height; ++y) EXPECT_EQ(image.get_pixel(2, y), 0u);
    }
}

TEST(RegionForms, RunColumnsAreImageColumns) {
    BasicImage image(3, 48, common::IMAGE_BINARY);
    image.set_pixel(20, 1, 1);
    image.set_pixel(21, 1, 1);
    image.set_pixel(4, 1, 1);  // left of the region: untouched
    // The region is half open: columns 8 to 39 of row 1 alone. The run at 20 and 21 grows by 2 to
    // columns 18 to 23, counted from the left edge of the image and not from the region's first
    // column.
    GeoMorphological().dilate_x(2, image.data(), image.bytes_per_line(), 8, 40, 1, 2);
    for (int x = 0; x < 48; ++x) EXPECT_EQ(image.get_pixel(x, 1), x == 4 || (x >= 18 && x <= 23) ? 1u : 0u) << x;
}

// ---- 3 x 3 neighbour dilation ------------------------------------------------------------

TEST(DilateXY, LonePixelBecomesARingAndAPairABlock) {
    // A pixel does not count as its own neighbour. The lone pixel therefore turns white in the
    // output while its eight neighbours turn black; in the pair below each pixel blackens the
    // other, so no hole remains.
    const BasicImage lone = from_strings({".....", ".....", "..#..", ".....", "....."});
    // The output starts as an empty image and gets its size from the call.
    BasicImage ring;
    GeoMorphological::dilate_xy(lone, ring);
    EXPECT_EQ(to_strings(ring), (std::vector<std::string>{".....", ".###.", ".#.#.", ".###.", "....."}));
    EXPECT_EQ(ring.x_resolution(), 300);

    const BasicImage pair = from_strings({"......", "......", "..##..", "......", "......"});
    BasicImage block;
    GeoMorphological::dilate_xy(pair, block);
    EXPECT_EQ(to_strings(block), (std::vector<std::string>{"......", ".####.", ".####.", ".####.", "......"}));
}

// Every pixel of the stride with a black 8-neighbour, ORed into what the output held.
TEST(DilateXY, MatchesTheNeighbourRuleOverTheWholeStride) {
    const BasicImage input = random_binary(70, 13, 5, 9);
    // A second seed gives the output black pixels of its own, so overwriting the output instead of
    // ORing into it would be noticed.
    const BasicImage before = random_binary(70, 13, 77, 9);
    BasicImage output(before);
    GeoMorphological::dilate_xy(input, output);
    // Counts the padding columns too: their random bits act as neighbours of the last real columns
    // and receive black themselves.
    const int columns = input.bytes_per_line() * 8;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < columns; ++x) {
            bool neighbour = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The pixel itself is left out, and positions beyond the stride or the page's
                    // rows count as white.
                    if ((dx || dy) && nx >= 0 && nx < columns && ny >= 0 && ny < 13 && bit(input, nx, ny))
                        neighbour = true;
                }
            ASSERT_EQ(bit(output, x, y), neighbour || bit(before, x, y)) << x << ", " << y;
        }

    // With one image as input and output, the result has to be the input ORed with the neighbours
    // of the unchanged input. Reading a row after it was written would let black spread further
    // than one pixel, so the expected page is built below from a separate neighbour image.
    BasicImage in_place(input);
    GeoMorphological::dilate_xy(in_place, in_place);
    BasicImage separate(input);
    BasicImage neighbours;
    GeoMorphological::dilate_xy(input, neighbours);
    GeoMorphological().or2(separate, neighbours);
    // Compares whole buffers, so the padding bits must agree as well.
    EXPECT_EQ(std::memcmp(in_place.data(), separate.data(), separate.size_in_bytes()), 0);
}

TEST(DilateXY, OutputTooSmallIsResized) {
    const BasicImage input = random_binary(64, 20, 3, 9);
    // A single pixel is too small for the result, so the call has to give the output the rows and
    // the stride of the input rather than write into what is there.
    BasicImage small(1, 1, common::IMAGE_BINARY);
    GeoMorphological::dilate_xy(input, small);
    ASSERT_EQ(small.height(), 20);
    ASSERT_EQ(small.bytes_per_line(), input.bytes_per_line());
}

// ---- Iterative dilation ------------------------------------------------------------------

TEST(IterativeDilation, RingThenFilledBlockInTheCallersImage) {
    // One step turns the pixel into a ring with a white centre, so the caller's own pixel is gone.
    // The second step below finds eight black neighbours around that centre and fills the block to
    // 5 x 5; seven rows and columns leave a white rim that shows it went no further.
    BasicImage image = from_strings({".......", ".......", ".......", "...#...", ".......", ".......", "......."});
    geometric::GeoMorphIterativeDilation once(1, false);
    once.dilate_image_iterative(image);
    EXPECT_EQ(to_strings(image)[3], "..#.#..");
    BasicImage twice = from_strings({".......", ".......", ".......", "...#...", ".......", ".......", "......."});
    geometric::GeoMorphIterativeDilation(2, false).dilate_image_iterative(twice);
    EXPECT_EQ(to_strings(twice),
              (std::vector<std::string>{".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}));
}

// Each row: width, whether the padding columns width and width + 1 end clear.
TEST(IterativeDilation, ClearsTheTwoPaddingColumnsWithinTheStride) {
    // In a row of 32 bits these widths leave two, one and no padding columns, so the clearing has
    // to stop at the end of the stride.
    for (const int width : {30, 31, 32}) {
        BasicImage image(6, width, common::IMAGE_BINARY);
        // The last two columns are black so that each step pushes black past the width.
        image.set_pixel(width - 1, 2, 1);
        image.set_pixel(width - 2, 2, 1);
        geometric::GeoMorphIterativeDilation(2, true).dilate_image_iterative(image);
        for (int y = 0; y < 6; ++y)
            for (int x = width; x < image.bytes_per_line() * 8; ++x)
                ASSERT_FALSE(bit(image, x, y)) << width << ": " << x;
        // The clearing must begin at the width: the last real column keeps the black it gained in
        // the row above the drawn pixels.
        EXPECT_TRUE(bit(image, width - 1, 1)) << width;

        BasicImage kept(6, width, common::IMAGE_BINARY);
        kept.set_pixel(width - 1, 2, 1);
        kept.set_pixel(width - 2, 2, 1);
        // With the flag off, the black that spilled over the width stays in the padding.
        geometric::GeoMorphIterativeDilation(1, false).dilate_image_iterative(kept);
        // At width 32 the column would lie past the four bytes of the row, so there is no padding
        // bit to look at.
        if (width < 32) {
            EXPECT_TRUE(bit(kept, width, 2)) << width;
        }
    }
}

TEST(IterativeDilation, WrappedImageOfAWiderStrideStaysInItsBuffer) {
    std::vector<unsigned char> host(8 * 10, 0);
    // Row 5 starts at byte 40, and 0x10 in its second byte is column 8 + 3 = 11.
    host[5 * 8 + 1] = 0x10;
    // The image works on the caller's memory with the stride it is given, 8 bytes for 20 pixels.
    // This constructor takes width before height, unlike the one that allocates.
    BasicImage wrapped(host.data(), 20, 10, 8, common::IMAGE_BINARY, 300, 300);
    geometric::GeoMorphIterativeDilation(3, false).dilate_image_iterative(wrapped);
    EXPECT_EQ(wrapped.get_pixel(11, 5), 1u);
    // Three steps reach three pixels along the diagonal, from (11, 5) to (8, 2).
    EXPECT_EQ(wrapped.get_pixel(8, 2), 1u);
}

// ---- Combinations ------------------------------------------------------------------------

TEST(Combinations, PixelWiseWithSelfAndWhite) {
    const BasicImage page = random_binary(50, 7, 11, 2);
    const BasicImage white(7, 50, common::IMAGE_BINARY);
    GeoMorphological morph;
    // Each operation writes into its first argument, so each needs its own copy of the page.
    BasicImage a(page), b(page), c(page);
    morph.remove_denotation(a, page);
    morph.xor2(b, page);
    morph.or2(c, white);
    // The loop runs over bytes, padding included: removing a page from itself and XOR with itself
    // leave nothing, and OR with white changes nothing.
    for (unsigned i = 0; i < page.size_in_bytes(); ++i) {
        ASSERT_EQ(a.data()[i], 0);
        ASSERT_EQ(b.data()[i], 0);
        ASSERT_EQ(c.data()[i], page.data()[i]);
    }
    const BasicImage other = random_binary(50, 7, 12, 2);
    BasicImage o(page), x(page), d(page);
    morph.or2(o, other);
    morph.xor2(x, other);
    morph.remove_denotation(d, other);
    for (unsigned i = 0; i < page.size_in_bytes(); ++i) {
        ASSERT_EQ(o.data()[i], page.data()[i] | other.data()[i]);
        ASSERT_EQ(x.data()[i], page.data()[i] ^ other.data()[i]);
        // Removal keeps the bits of the first image that the second lacks, so black found only in
        // the second never enters the result.
        ASSERT_EQ(d.data()[i], page.data()[i] & ~other.data()[i] & 0xFF);
    }
    // One row fewer is refused, and so are the longer rows of a page 70 pixels wide: the
    // combinations need equal layouts.
    const BasicImage shorter(6, 50, common::IMAGE_BINARY);
    EXPECT_THROW(morph.or2(o, shorter), geometric::Geometricexception);
    EXPECT_THROW(morph.xor2(o, BasicImage(7, 70, common::IMAGE_BINARY)), geometric::Geometricexception);
}

// ---- Bars --------------------------------------------------------------------------------

// A 300 x 300 page: a horizontal rule (rows 50-51, columns 20-259), a vertical rule (columns
// 280-281, rows 20-249), a solid 40 x 40 block and a few short strokes.
struct BarPage {
    static bool horizontal(int x, int y) { return y >= 50 && y <= 51 && x >= 20 && x <= 259; }
    static bool vertical(int x, int y) { return x >= 280 && x <= 281 && y >= 20 && y <= 249; }
    static bool block(int x, int y) { return x >= 100 && x < 140 && y >= 150 && y < 190; }
    // The strokes are one pixel thick like a thin rule, but only 30 columns and 20 rows long, so
    // their length alone has to rule them out.
    static bool stroke(int x, int y) { return (y == 100 && x >= 30 && x < 60) || (x == 200 && y >= 120 && y < 140); }
    static BasicImage make() {
        BasicImage page(300, 300, common::IMAGE_BINARY);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                if (horizontal(x, y) || vertical(x, y) || block(x, y) || stroke(x, y)) page.set_pixel(x, y, 1);
        return page;
    }
};

TEST(BarExtractor, KeepsLongRulesOnly) {
    const BasicImage page = BarPage::make();
    geometric::GeoMorphBarExtractor extractor;
    BasicImage horizontal, vertical, bars, rest;
    extractor.obtain_horizontal_bar(page, horizontal);
    extractor.obtain_vertical_bar(page, vertical);
    extractor.obtain_bars(page, bars);
    extractor.obtain_image_without_bars(page, rest);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool h = BarPage::horizontal(x, y), v = BarPage::vertical(x, y);
            // This check goes one way only. The output may hold black beside the rule, as row 49
            // does further down, so white around the rule is not demanded here.
            if (h) {
                ASSERT_EQ(horizontal.get_pixel(x, y), 1u) << x << ", " << y;
            }
            if (v) {
                ASSERT_EQ(vertical.get_pixel(x, y), 1u) << x << ", " << y;
            }
            // The block is as long as it is thick and the strokes are short, so neither is a bar,
            // and both have to come through the removal of the bars intact.
            if (BarPage::block(x, y) || BarPage::stroke(x, y)) {
                ASSERT_EQ(bars.get_pixel(x, y), 0u) << x << ", " << y;
                ASSERT_EQ(rest.get_pixel(x, y), 1u) << x << ", " << y;
            }
            if (h || v) {
                ASSERT_EQ(rest.get_pixel(x, y), 0u) << x << ", " << y;
            }
            // The combined output is exactly the union of the two directions, pixel by pixel.
            ASSERT_EQ(bars.get_pixel(x, y), horizontal.get_pixel(x, y) | vertical.get_pixel(x, y));
        }
    EXPECT_EQ(horizontal.get_pixel(100, 49), 1u);  // bridged across the rule
    EXPECT_EQ(horizontal.get_pixel(100, 53), 0u);
    // The vertical rule crosses row 100 at this column and must not turn up among the horizontal
    // bars.
    EXPECT_EQ(horizontal.get_pixel(281, 100), 0u);
}

class MorphologyKernelPaths : public ::testing::TestWithParam<int> {};

// Pages of each width, sparse and dense, padding bits dirty, over the whole page and over
// random regions (whose first and last bytes are shared with columns outside): the word
// forms give the bytes of the run forms for every shift the word forms take and the first
// one they leave to the runs.
TEST_P(MorphologyKernelPaths, WordFormsGiveTheBytesOfTheRunForms) {
    const int width = GetParam();
    // The seed depends on the width alone, so each width sees its own pages and sees them again in
    // each run.
    std::mt19937 random(static_cast<unsigned>(width) * 31u);
    GeoMorphological by_words_form(common::KernelPath::fastest), by_runs_form(common::KernelPath::plain);
    using Operation = void (GeoMorphological::*)(int, unsigned char*, int, int, int, int, int);
    // The functions are overloaded with a form that takes an image; the member pointer type picks
    // the form that takes a buffer and a region.
    const std::pair<const char*, Operation> operations[] = {{"dilate_x", &GeoMorphological::dilate_x},
                                                            {"erode_x", &GeoMorphological::erode_x},
                                                            {"dilate_y", &GeoMorphological::dilate_y},
                                                            {"erode_y", &GeoMorphological::erode_y}};
    for (int trial = 0; trial < 12; ++trial) {
        // Heights of 1 to 24 include pages lower than the reach n, where the growth is cut at both
        // borders at once.
        const int height = 1 + static_cast<int>(random() % 24);
        const BasicImage page = random_binary(width, height, static_cast<std::uint32_t>(random()), trial % 4);
        int x_begin = 0, x_end = width, y_begin = 0, y_end = height;
        // Trials 0, 3, 6 and 9 take the whole page, the other eight a random region.
        if (trial % 3 != 0) {
            x_begin = static_cast<int>(random() % static_cast<unsigned>(width));
            // The end lies between one past the beginning and the width, so a region is never
            // empty and never leaves the page. The rows below follow the same rule.
            x_end = x_begin + 1 + static_cast<int>(random() % static_cast<unsigned>(width - x_begin));
            y_begin = static_cast<int>(random() % static_cast<unsigned>(height));
            y_end = y_begin + 1 + static_cast<int>(random() % static_cast<unsigned>(height - y_begin));
        }
        // Twelve trials give n = 1 to 9 and then 1 to 3 again.
        const int n = 1 + trial % 9;
        for (const auto& [name, operation] : operations) {
            BasicImage by_words(page), by_runs(page);
            (by_words_form.*operation)(n, by_words.data(), by_words.bytes_per_line(), x_begin, x_end, y_begin, y_end);
            (by_runs_form.*operation)(n, by_runs.data(), by_runs.bytes_per_line(), x_begin, x_end, y_begin, y_end);
            // Comparing the whole buffer also covers the bits outside the region and the padding.
            ASSERT_EQ(std::memcmp(by_words.data(), by_runs.data(), page.size_in_bytes()), 0)
                << name << " by " << n << " over columns " << x_begin << ".." << x_end << ", rows " << y_begin << ".."
                << y_end << " of " << height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, MorphologyKernelPaths, ::testing::ValuesIn(kernel_widths::widths()),
                         kernel_widths::name);

}  // namespace
