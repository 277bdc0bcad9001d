/*
 * Checks the reduction of a page to a smaller grey working image. The rate comes from halving the
 * longer side until it fits a maximum, and each working pixel is then the mean grey of a rate by
 * rate block of the page. Patterned pages of three pixel types are reduced and compared with block
 * means computed here straight from the page pixels. Pages of other types have to be refused, with
 * the exception type and text depending on the page.
 */
#include "geometric/registration/working_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "common/image/image_messages.h"
#include "geometric/registration/image_downsampling_rate_calculator.h"
#include "geometric/registration/size_only_image.h"
#include "support/thrown_message.h"

namespace {

using geometric::ImageDownsamplingRateCalculator;

struct RateCase {
    int width, height, maximum, rate;
};

class DownsamplingRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(DownsamplingRate, OneMoreThanTheHalvingsOfTheLongerSide) {
    const RateCase c = GetParam();
    const size_only::SizeOnlyImage page(c.width, c.height);
    EXPECT_EQ(ImageDownsamplingRateCalculator::calculate_downsampling_rate(page, c.maximum), c.rate);
}

// Halving uses whole numbers: 3001 goes to 1500 and stops, giving rate 2, while 3002 goes to 1501
// and then 750, giving 3. With a maximum of -1 the side can never fit, so 7, 3, 1, 0 has to end at
// zero after three halvings.
INSTANTIATE_TEST_SUITE_P(Table, DownsamplingRate,
                         ::testing::Values(RateCase{1500, 1000, 1500, 1}, RateCase{1501, 1000, 1500, 2},
                                           RateCase{1000, 1501, 1500, 2}, RateCase{3001, 10, 1500, 2},
                                           RateCase{3002, 10, 1500, 3}, RateCase{6000, 4000, 1500, 3},
                                           RateCase{4000, 3000, 1500, 3}, RateCase{6004, 4000, 1500, 4},
                                           RateCase{0, 0, 1500, 1},
                                           // Halving ends at zero whatever the maximum.
                                           RateCase{7, 7, 0, 4}, RateCase{7, 7, -1, 4}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
    const RateCase& c = info.param;
    // A minus sign is not allowed in a test name, so -1 is spelt Minus1. The maximum is part of
    // the name because 7 x 7 occurs twice.
    return std::to_string(c.width) + "x" + std::to_string(c.height) + "_max" +
           (c.maximum < 0 ? "Minus" + std::to_string(-c.maximum) : std::to_string(c.maximum));
});

// A page of each pixel type with a pattern in every channel.
common::BasicImage patterned_page(common::ImageType type, int width, int height) {
    // The constructor takes the height first, the reverse of this function's own parameters.
    common::BasicImage page(height, width, type);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned value = 0;
            if (type == common::IMAGE_RGB) {
                // Red, green and blue are packed from the high byte down. Each follows a different
                // formula, so swapped channels would change the grey.
                value = ((x * 7 + y * 3) % 256) << 16 | ((x * x + y) % 256) << 8 | (x + y * y) % 256;
            } else if (type == common::IMAGE_GRAY) {
                value = (x * 5 + y * 11) % 256;
            } else {
                // Tiles of 3 x 2 pixels, about a third of them set, so that many averaged blocks
                // mix black and white.
                value = (x / 3 + y / 2) % 3 == 0 ? 1 : 0;
            }
            page.set_pixel(x, y, value);
        }
    }
    return page;
}

// The grey of a page pixel, written from the pixel rules.
int grey_of(const common::Image& page, int x, int y) {
    const unsigned value = page.get_pixel(x, y);
    switch (page.image_type()) {
        case common::IMAGE_RGB:
            // The weights add up to 1000, so white stays 255. The division truncates: pure red
            // gives 76245 / 1000 = 76.
            return int((299 * (value >> 16 & 255) + 587 * (value >> 8 & 255) + 114 * (value & 255)) / 1000);
        case common::IMAGE_BINARY: return value == 1 ? 0 : 255;
        default: return int(value);
    }
}

struct WorkingCase {
    const char* name;
    common::ImageType type;
    int width, height, maximum, rate;
};

class WorkingImage : public ::testing::TestWithParam<WorkingCase> {};

TEST_P(WorkingImage, GreyBlockMeansAtTheRate) {
    const WorkingCase c = GetParam();
    const common::BasicImage page = patterned_page(c.type, c.width, c.height);
    int rate = 0;
    const boost::shared_ptr<common::BasicImage> working = geometric::make_working_image(page, c.maximum, rate);
    // The rate is an output of the call above and drives the loops below, so a wrong one ends the
    // test.
    ASSERT_EQ(rate, c.rate);
    ASSERT_EQ(working->image_type(), common::IMAGE_GRAY);
    // Pixels that do not fill a block are dropped: a width of 301 at rate 3 gives 100 columns, and
    // the last page column is unused.
    ASSERT_EQ(working->width(), c.width / c.rate);
    ASSERT_EQ(working->height(), c.height / c.rate);
    for (int y = 0; y < working->height(); ++y) {
        for (int x = 0; x < working->width(); ++x) {
            int sum = 0;
            for (int j = 0; j < rate; ++j)
                for (int i = 0; i < rate; ++i) sum += grey_of(page, x * rate + i, y * rate + j);
            // The greys are summed first and divided once, truncating. A sum of 1000 over 9 pixels
            // gives 111.
            ASSERT_EQ(int(working->get_pixel(x, y)), sum / (rate * rate)) << x << ", " << y;
        }
    }
}

// The rate is the divisor itself, not a power of two: 301 is halved twice to fit 100, giving rate
// 3 and a width of 100.
INSTANTIATE_TEST_SUITE_P(Table, WorkingImage,
                         ::testing::Values(WorkingCase{"GreyRate1", common::IMAGE_GRAY, 50, 40, 100, 1},
                                           WorkingCase{"ColourRate1", common::IMAGE_RGB, 50, 40, 100, 1},
                                           WorkingCase{"BinaryRate1", common::IMAGE_BINARY, 50, 40, 100, 1},
                                           WorkingCase{"GreyRate2", common::IMAGE_GRAY, 150, 121, 100, 2},
                                           WorkingCase{"ColourRate2", common::IMAGE_RGB, 150, 121, 100, 2},
                                           WorkingCase{"BinaryRate2", common::IMAGE_BINARY, 150, 121, 100, 2},
                                           WorkingCase{"GreyRate3", common::IMAGE_GRAY, 301, 200, 100, 3},
                                           WorkingCase{"ColourRate3", common::IMAGE_RGB, 301, 200, 100, 3},
                                           WorkingCase{"BinaryRate3", common::IMAGE_BINARY, 200, 302, 100, 3}),
                         [](const ::testing::TestParamInfo<WorkingCase>& info) {
    return std::string(info.param.name);
});

TEST(WorkingImage, SixThousandByFourThousandGivesTwoThousandBy1333) {
    const common::BasicImage page(4000, 6000, common::IMAGE_GRAY);
    int rate = 0;
    const boost::shared_ptr<common::BasicImage> working = geometric::make_working_image(page, 1500, rate);
    // The working image may exceed the maximum: 6000 fits 1500 after two halvings, but rate 3
    // leaves a width of 2000.
    EXPECT_EQ(rate, 3);
    EXPECT_EQ(working->width(), 2000);
    EXPECT_EQ(working->height(), 1333);
}

TEST(WorkingImage, FourBytePagesAreRefusedWithTheirText) {
    const common::BasicImage page(20, 20, common::IMAGE_FOUR_BYTES);
    common::BasicImage grey(3, 3, common::IMAGE_GRAY);
    try {
        geometric::make_grey_page(page, grey);
        FAIL() << "no exception";
    } catch (const char* message) {
        EXPECT_STREQ(message, "BGRA to grey level conversion nog implemented yet in common");
    }
    // The refusal leaves the caller's output image at its old width.
    EXPECT_EQ(grey.width(), 3);
    int rate = 0;
    // Two exception types can leave this function: a character pointer for four-byte pages and a
    // Geometricexception for a page without a type. A caller has to handle both.
    EXPECT_THROW(geometric::make_working_image(page, 1500, rate), const char*);
    EXPECT_THROW(geometric::make_working_image(common::BasicImage(), 1500, rate), geometric::Geometricexception);
    EXPECT_EQ(test_support::thrown_geometric_text(
                  [&] { geometric::make_working_image(common::BasicImage(), 1500, rate); }),
              common::image_messages::kNotBinaryGreyOrColour)
        << "an untyped page reads as it does from the image operators";
}

}  // namespace
