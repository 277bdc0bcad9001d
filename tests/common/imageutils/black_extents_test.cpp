/*
 * Checks the black bounding box, column range and row range, then the pixel moments and the column
 * counts, against plain scans over every pixel. The extent functions share one layout of four
 * doubles, and each test fills it with a marker first, so a slot written by mistake is noticed.
 * Many images carry random padding bits, which must not affect a result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/image/geometricexception.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;

using Box = std::array<double, 4>;  // x_end, y_end, x_begin, y_begin
// No coordinate can be -7, so a slot that still holds it was not written.
const Box kUntouched = {-7, -7, -7, -7};

// The box from a scan of every pixel; false without black pixels.
bool box_by_scan(const common::Image& image, Box& box) {
    // The starts lie outside the image on the opposite sides, so the first black pixel replaces
    // all four. A right edge still at -1 means that none was found, and the caller's box then
    // stays as it was.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.get_pixel(x, y) == 1) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return false;
    // The ends are exclusive: a lone pixel at (12, 3) gives {13, 4, 12, 3}.
    box = {double(right + 1), double(bottom + 1), double(left), double(top)};
    return true;
}

// Low percentages leave white margins, so the box differs from the whole image; 0 gives images
// with no black at all.
struct ExtentCase {
    int width, height, black_percent;
};

class BlackExtents : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(BlackExtents, BitLevelAndByPixelFormsFindTheScannedBox) {
    const ExtentCase c = GetParam();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const BasicImage image = random_binary(c.width, c.height, seed, c.black_percent);
        // This keeps the marker when the scan finds nothing, matching what the tested forms must
        // leave behind.
        Box expected = kUntouched;
        const bool any = box_by_scan(image, expected);
        using Member = bool (BasicImage::*)(double*) const;
        // One table of member pointers sends all six forms through the same check. The flags tell
        // which slots a form may write: columns for 0 and 2, rows for 1 and 3.
        struct Form {
            Member member;
            bool columns, rows;
        };
        const Form forms[] = {{&BasicImage::obtain_black_bounding_box, true, true},
                              {&BasicImage::obtain_black_bounding_box_by_pixel, true, true},
                              {&BasicImage::obtain_black_column_range, true, false},
                              {&BasicImage::obtain_black_column_range_by_pixel, true, false},
                              {&BasicImage::obtain_black_row_range, false, true},
                              {&BasicImage::obtain_black_row_range_by_pixel, false, true}};
        for (const Form& form : forms) {
            Box box = kUntouched;
            ASSERT_EQ((image.*form.member)(box.data()), any) << "seed " << seed;
            // A slot is expected to change only if the form owns it and black exists. For a
            // scanned box {5, 4, 2, 1}, the column forms must give {5, -7, 2, -7} and the row
            // forms {-7, 4, -7, 1}.
            const Box want = {form.columns && any ? expected[0] : -7, form.rows && any ? expected[1] : -7,
                              form.columns && any ? expected[2] : -7, form.rows && any ? expected[3] : -7};
            ASSERT_EQ(box, want) << "seed " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BlackExtents,
                         ::testing::Values(ExtentCase{1, 1, 50}, ExtentCase{1, 40, 3}, ExtentCase{40, 1, 3},
                                           ExtentCase{13, 9, 2}, ExtentCase{63, 20, 1}, ExtentCase{65, 20, 1},
                                           ExtentCase{200, 30, 0}, ExtentCase{130, 12, 60}, ExtentCase{333, 7, 0}),
                         [](const auto& info) {
    // The three numbers together keep the names unique, as gtest requires: 63x20_1percent and
    // 65x20_1percent.
    const ExtentCase& c = info.param;
    return std::to_string(c.width) + "x" + std::to_string(c.height) + "_" + std::to_string(c.black_percent) + "percent";
});

TEST(BlackExtents, FindsAPixelInTheLastColumnButNeverThePadding) {
    for (int width : odd_widths()) {
        BasicImage image = random_binary(width, 5, 2, 0);  // white pixels, random padding
        Box box = kUntouched;
        EXPECT_FALSE(image.obtain_black_bounding_box(box.data())) << width;
        EXPECT_FALSE(image.obtain_black_column_range(box.data())) << width;
        EXPECT_EQ(box, kUntouched);
        // The only black pixel now lies right beside the random padding, so a range that took in
        // padding would end past width.
        image.set_pixel(width - 1, 3, 1);
        ASSERT_TRUE(image.obtain_black_bounding_box(box.data()));
        EXPECT_EQ(box, (Box{double(width), 4, double(width - 1), 3})) << width;
    }
}

TEST(BlackExtents, BitLevelFormsAnswerFalseOnOtherTypes) {
    BasicImage grey(3, 3, common::IMAGE_GRAY);  // all 0: black to a grey reader
    Box box = kUntouched;
    EXPECT_FALSE(grey.obtain_black_bounding_box(box.data()));
    EXPECT_FALSE(grey.obtain_black_row_range(box.data()));
    // The by-pixel form looks for the value 1 whatever the type, so the zeros around this pixel do
    // not count and the box is the single pixel.
    grey.set_pixel(1, 2, 1);
    EXPECT_TRUE(grey.obtain_black_bounding_box_by_pixel(box.data()));
    EXPECT_EQ(box, (Box{2, 3, 1, 2}));
}

// ---- moments and column counts ---------------------------------------------------------------

TEST(BlackPixelMoments, EqualTheDirectSums) {
    for (int width : odd_widths()) {
        const BasicImage image = random_binary(width, 11, 5, 35);
        // The sums are kept in doubles, which hold whole numbers of this size exactly.
        double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < width; ++x)
                if (image.get_pixel(x, y)) n += 1, sx += x, sy += y, sxx += double(x) * x, syy += double(y) * y;
        double mx, my, dx, dy;
        image.black_pixel_moments(mx, my, dx, dy);
        EXPECT_DOUBLE_EQ(mx, sx / n) << width;
        EXPECT_DOUBLE_EQ(my, sy / n) << width;
        // The expected deviation is the root of the mean square minus the squared mean, plus 0.25.
        // The subtraction can lose digits, so it gets a tolerance of 1e-9, while the means are
        // compared almost exactly.
        EXPECT_NEAR(dx, std::sqrt(sxx / n - (sx / n) * (sx / n)) + 0.25, 1e-9) << width;
        EXPECT_NEAR(dy, std::sqrt(syy / n - (sy / n) * (sy / n)) + 0.25, 1e-9) << width;
    }
}

TEST(BlackPixelMoments, SmallCasesAndAFullyBlackPage) {
    double mx = -1, my = -1, dx = -1, dy = -1;
    // Without black pixels all four results must be 0, without the added 0.25 and without a
    // division by the zero count.
    BasicImage single = random_binary(9, 9, 1, 0);
    single.black_pixel_moments(mx, my, dx, dy);
    EXPECT_EQ((std::array<double, 4>{mx, my, dx, dy}), (std::array<double, 4>{0, 0, 0, 0}));
    // One pixel has no spread, so both deviations are just the added 0.25.
    single.set_pixel(3, 7, 1);
    single.black_pixel_moments(mx, my, dx, dy);
    EXPECT_EQ((std::array<double, 4>{mx, my, dx, dy}), (std::array<double, 4>{3, 7, 0.25, 0.25}));
    // 2000 x 2000 black pixels: sums far beyond 32 bits; each coordinate uniform on 0..1999.
    BasicImage page(2000, 2000, common::IMAGE_BINARY);
    page.fill_black();
    page.black_pixel_moments(mx, my, dx, dy);
    // N equally likely whole numbers have variance (N * N - 1) / 12. For N = 2000 that is
    // 333333.25, a deviation of about 577.35 before the 0.25. The sum of squares behind it is
    // about 5.3e12.
    const double uniform_deviation = std::sqrt((2000.0 * 2000.0 - 1) / 12) + 0.25;
    EXPECT_DOUBLE_EQ(mx, 999.5);
    EXPECT_DOUBLE_EQ(my, 999.5);
    EXPECT_NEAR(dx, uniform_deviation, 1e-9);
    EXPECT_NEAR(dy, uniform_deviation, 1e-9);
    EXPECT_THROW(BasicImage(2, 2, common::IMAGE_GRAY).black_pixel_moments(mx, my, dx, dy),
                 geometric::Geometricexception);
}

TEST(ColumnBlackCounts, CountEachColumnAndIgnoreThePadding) {
    for (int width : odd_widths()) {
        const BasicImage image = random_binary(width, 9, 6, 45);
        std::vector<int> expected(static_cast<std::size_t>(width), 0);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < width; ++x)
                expected[static_cast<std::size_t>(x)] += static_cast<int>(image.get_pixel(x, y));
        // The stale entries must be replaced and the vector resized to the width; adding to them
        // or keeping the old length would fail the comparison.
        std::vector<int> counts = {42, 42};
        image.column_black_counts(counts);
        EXPECT_EQ(counts, expected) << width;
    }
    std::vector<int> counts;
    EXPECT_THROW(BasicImage(2, 2, common::IMAGE_GRAY).column_black_counts(counts), geometric::Geometricexception);
}

}  // namespace
