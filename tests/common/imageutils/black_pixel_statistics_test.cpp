/*
 * Checks the table-driven means and deviations of black pixels against direct sums and against the
 * bit-by-bit moments. Nearly every test goes through statistics_of, which gathers the four output
 * values into one array for comparison. The cases cover columns beyond the tables, set padding
 * bits, a shared tables object, large sums and rows that begin inside a byte.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "common/image/geometricexception.h"
#include "common/image/image_stats_mapping_tables.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using namespace imageutils_test;
using Statistics = std::array<double, 4>;

// The results start at -1, which no mean or deviation can be, so an output left unwritten shows. A
// null tables pointer means that the caller supplies none.
Statistics statistics_of(const BasicImage& image,
                         const boost::shared_ptr<common::ImageStatsMappingTables>* tables = nullptr) {
    Statistics s = {-1, -1, -1, -1};
    image.obtain_black_pixel_statistics(&s[0], &s[1], &s[2], &s[3], tables);
    return s;
}

// Means and deviations from a direct sum over the pixels.
Statistics direct_statistics(const common::Image& image) {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.get_pixel(x, y)) n += 1, sx += x, sy += y, sxx += double(x) * x, syy += double(y) * y;
    // An image without black gives four zeros; this return also keeps the divisions below from a
    // zero count.
    if (n == 0) return {0, 0, 0, 0};
    return {sx / n, sy / n, std::sqrt(sxx / n - (sx / n) * (sx / n)) + 0.25,
            std::sqrt(syy / n - (sy / n) * (sy / n)) + 0.25};
}

// The tolerance allows for rounding where the direct sums are combined in another order.
void expect_near(const Statistics& got, const Statistics& want) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)], 1e-9) << "value " << i;
}

class MomentTables : public ::testing::TestWithParam<int> {};

TEST_P(MomentTables, EqualTheDirectSumsAndTheBitByBitMoments) {
    const int width = GetParam();
    const BasicImage image = random_binary(width, 9, 3, 30);
    expect_near(statistics_of(image), direct_statistics(image));
    Statistics bits;
    image.black_pixel_moments(bits[0], bits[1], bits[2], bits[3]);
    // This comparison has no tolerance: both paths must deliver identical doubles, so a change to
    // the final arithmetic of one can break it.
    EXPECT_EQ(statistics_of(image), bits);
}

// Around the 800 columns the tables cover and the byte boundaries.
INSTANTIATE_TEST_SUITE_P(Widths, MomentTables, ::testing::Values(1, 13, 64, 799, 800, 801, 805, 1000, 1601),
                         [](const auto& info) { return "width" + std::to_string(info.param); });

TEST(MomentTables, SmallFixtures) {
    // The image has 9 rows and 5 columns, so (3, 7) lies inside it.
    BasicImage image(9, 5, common::IMAGE_BINARY);
    EXPECT_EQ(statistics_of(image), (Statistics{0, 0, 0, 0}));
    image.set_pixel(3, 7, 1);
    EXPECT_EQ(statistics_of(image), (Statistics{3, 7, 0.25, 0.25}));
    BasicImage pair(1, 3, common::IMAGE_BINARY);
    // Columns 0 and 2 have mean 1 and mean square 2, so the deviation is sqrt(2 - 1) + 0.25 =
    // 1.25.
    pair.set_pixel(0, 0, 1);
    pair.set_pixel(2, 0, 1);
    EXPECT_EQ(statistics_of(pair), (Statistics{1, 0, 1.25, 0.25}));
    double mean_x = -1;
    // Outputs that are not wanted may be null; the others are still written.
    image.obtain_black_pixel_statistics(&mean_x, nullptr, nullptr, nullptr);
    EXPECT_EQ(mean_x, 3);
    EXPECT_THROW(statistics_of(BasicImage(2, 2, common::IMAGE_GRAY)), geometric::Geometricexception);
}

TEST(MomentTables, CountPixelsBeyondTheTablesAndNeverThePadding) {
    BasicImage wide = random_binary(1000, 6, 5, 0);  // white pixels, random padding
    // All the black lies in columns 990..999, so a sum that stopped at the tables' 800 columns
    // would find none.
    for (int y = 0; y < 6; ++y)
        for (int x = 990; x < 1000; ++x) wide.set_pixel(x, y, (x + y) % 2);
    expect_near(statistics_of(wide), direct_statistics(wide));
    BasicImage narrow = random_binary(13, 4, 6, 50);
    // Byte 1 holds columns 8..15, of which 13..15 are padding, and the two bytes after it are
    // padding throughout.
    std::memset(narrow.row(0) + 1, 0xFF, 3);  // columns 8..12 black and every padding bit set
    expect_near(statistics_of(narrow), direct_statistics(narrow));
}

TEST(MomentTables, ASharedTablesObjectGivesTheSameValues) {
    const auto tables = boost::make_shared<common::ImageStatsMappingTables>();
    // A pointer to an empty shared pointer is a different input from a null pointer, and both must
    // give the same values.
    const boost::shared_ptr<common::ImageStatsMappingTables> none;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const BasicImage image = random_binary(300, 20, seed, 40);
        EXPECT_EQ(statistics_of(image, &tables), statistics_of(image));
        EXPECT_EQ(statistics_of(image, &none), statistics_of(image));
    }
    // A count of 1 shows that no call kept a reference to the tables after returning.
    EXPECT_EQ(tables.use_count(), 1);
}

TEST(MomentTables, AFullyBlackPageDoesNotOverflow) {
    BasicImage page(2000, 2000, common::IMAGE_BINARY);
    page.fill_black();
    const double deviation = std::sqrt((2000.0 * 2000.0 - 1) / 12) + 0.25;
    expect_near(statistics_of(page), {999.5, 999.5, deviation, deviation});
}

// A library image whose rows begin at a bit offset (the form the bit-by-bit path serves).
class OffsetRows : public BasicImage {
public:
    // The base is built with a width rounded up to whole 32-bit words, so the offset fits: 3 + 45
    // = 48 bits become 64. Only then is image_width set to the real width. All bits start black
    // and just the white pixels are cleared, so the bits before and after each row stay black and
    // would spoil the sums if counted. With offset 3, pixel 6 is bit 9, mask 0x40 of byte 1.
    OffsetRows(const common::Image& pixels, int offset)
        : BasicImage(pixels.height(), ((offset + pixels.width() + 31) / 32) * 32, common::IMAGE_BINARY),
          offset_(offset) {
        image_width = pixels.width();
        std::memset(buffer, 0xFF, buffer_size);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if (!pixels.get_pixel(x, y))
                    row(y)[(offset + x) / 8] &= static_cast<unsigned char>(~(0x80 >> ((offset + x) % 8)));
    }
    int bit_offset() const override { return offset_; }

private:
    int offset_;
};

TEST(MomentTables, RowsAtABitOffsetAreSummedFromTheirFirstPixel) {
    const BasicImage image = random_binary(45, 7, 8, 35);
    expect_near(statistics_of(OffsetRows(image, 3)), direct_statistics(image));
}

}  // namespace
