/*
 * Checks pixel operations by working out the expected picture one pixel at a time with get_pixel
 * and set_pixel, then comparing it with what the operation produced. For calls that work in place,
 * the expectation is built from a copy beforehand, since the call overwrites its input. Comparing
 * bytes_of rather than pixels_of also catches changes outside the visible pixels, such as row
 * padding. Refusal tests pin the exception type, and several compare the bytes again to show that
 * a refused call left its image alone.
 */
#include "common/imageutils/pixel_operations.h"

#include <gtest/gtest.h>

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>

#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "common/image/geometricexception.h"
#include "common/imageutils/rgb_triple.h"
#include "support/shifted_binary.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using common::ImageType;
using namespace imageutils_test;

const ImageType kServedTypes[] = {common::IMAGE_BINARY, common::IMAGE_GRAY, common::IMAGE_RGB};

// Binary images read 0 for white and 1 for black, the reverse of grey and RGB, where white is the
// highest value.
unsigned white_of(ImageType type) {
    return type == common::IMAGE_BINARY ? 0u : type == common::IMAGE_GRAY ? 255u : 0xFFFFFFu;
}

// ---- replace_value and invert against the pixel-by-pixel rule --------------------------------

struct ReplaceCase {
    ImageType type;
    unsigned old_value;
    int new_value;
};

class ReplaceValue : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceValue, EqualsSettingEveryMatchingPixelAndKeepsPadding) {
    const ReplaceCase c = GetParam();
    // Nine pixels run one bit past a byte and 33 one bit past a 32-bit word, so binary rows end in
    // a partly used unit.
    for (int width : {9, 33}) {
        BasicImage image =
            c.type == common::IMAGE_BINARY ? random_binary(width, 5, 7) : random_bytes(c.type, width, 5, 7, true);
        BasicImage expected(image);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < width; ++x)
                if (expected.get_pixel(x, y) == c.old_value)
                    expected.set_pixel(x, y, static_cast<unsigned>(c.new_value));
        image.replace_value(c.old_value, c.new_value);
        EXPECT_EQ(bytes_of(image), bytes_of(expected)) << "width " << width;
    }
}

// Some rows go past the range of the type. No binary pixel equals 2 and no grey byte equals 300,
// so those images must come back unchanged. The new values 7 and 0x1FF don't fit one bit or one
// byte; there replace_value has to store whatever set_pixel stores.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceValue,
    ::testing::Values(ReplaceCase{common::IMAGE_BINARY, 0, 1}, ReplaceCase{common::IMAGE_BINARY, 1, 0},
                      ReplaceCase{common::IMAGE_BINARY, 0, 7}, ReplaceCase{common::IMAGE_BINARY, 1, 1},
                      ReplaceCase{common::IMAGE_BINARY, 2, 0}, ReplaceCase{common::IMAGE_GRAY, 255, 3},
                      ReplaceCase{common::IMAGE_GRAY, 0, 0x1FF}, ReplaceCase{common::IMAGE_GRAY, 300, 1},
                      ReplaceCase{common::IMAGE_RGB, 0xFFFFFF, 0x010203}, ReplaceCase{common::IMAGE_RGB, 0, 0xFFFFFF}),
    [](const auto& info) {
    const ReplaceCase& c = info.param;
    return type_name(c.type) + "_" + std::to_string(c.old_value) + "_to_" + std::to_string(c.new_value);
    });

class Invert : public ::testing::TestWithParam<ImageType> {};

TEST_P(Invert, ComplementsEveryPixelOnlyAndTwiceRestores) {
    const ImageType type = GetParam();
    BasicImage image = random_image(type, 37, 4, 3);
    const BasicImage original(image);
    BasicImage expected(image);
    // white_of is 0 for binary and would flip nothing, so binary uses the mask 1. For grey, XOR
    // with 255 is the complement: 18 becomes 237.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 37; ++x)
            expected.set_pixel(x, y, expected.get_pixel(x, y) ^ (type == common::IMAGE_BINARY ? 1u : white_of(type)));
    image.invert();
    EXPECT_EQ(bytes_of(image), bytes_of(expected));
    image.invert();
    EXPECT_EQ(bytes_of(image), bytes_of(original));
}

INSTANTIATE_TEST_SUITE_P(Types, Invert, ::testing::ValuesIn(kServedTypes),
                         [](const auto& info) { return type_name(info.param); });

// ---- shift ------------------------------------------------------------------------------------

struct ShiftCase {
    ImageType type;
    // Directions 0 to 3 move the content left, right, up and down, and 4 leaves it in place; a
    // negative amount moves it the opposite way.
    int direction, amount;
};

class Shift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(Shift, MovesTheContentAndWhitensTheUncoveredBand) {
    const ShiftCase c = GetParam();
    const int w = 13, h = 6;
    BasicImage image = random_image(c.type, w, h, 11);
    int dx = 0, dy = 0;
    if (c.direction == 0) dx = c.amount;
    if (c.direction == 1) dx = -c.amount;
    if (c.direction == 2) dy = c.amount;
    if (c.direction == 3) dy = -c.amount;
    BasicImage expected(image);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The rule runs backwards, from each target pixel to its source. With direction 0 and
            // amount 3, column 0 reads column 3 and column 9 reads column 12, while columns 10 to
            // 12 would read 13 to 15 and turn white.
            const int sx = x + dx, sy = y + dy;
            const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < h;
            expected.set_pixel(x, y, inside ? image.get_pixel(sx, sy) : white_of(c.type));
        }
    image.shift(c.direction, c.amount);
    EXPECT_EQ(bytes_of(image), bytes_of(expected));
}

// Amounts 13 and 100 reach or pass both sides of the 13 x 6 image, so directions 0 to 3 leave it
// all white. Amount 0 and direction 4 must change nothing.
std::vector<ShiftCase> shift_cases() {
    std::vector<ShiftCase> cases;
    for (ImageType type : kServedTypes)
        for (int direction = 0; direction <= 4; ++direction)
            for (int amount : {0, 3, -2, 13, 100}) cases.push_back({type, direction, amount});
    return cases;
}

// GoogleTest allows only letters, digits and underscores in a parameter name, so the amount -2
// can't go through to_string, which would write a minus sign.
INSTANTIATE_TEST_SUITE_P(Table, Shift, ::testing::ValuesIn(shift_cases()), [](const auto& info) {
    const ShiftCase& c = info.param;
    return type_name(c.type) + "_direction" + std::to_string(c.direction) + "_by_" + number_name(c.amount);
});

TEST(Shift, RefusesAnUnknownDirectionBeforeChangingAnything) {
    BasicImage image = random_binary(10, 3, 1);
    const BasicImage original(image);
    try {
        image.shift(5, 1);
        FAIL() << "no exception";
    } catch (const char* message) {
        EXPECT_STREQ(message, "direction: wrong parameter.");
    }
    EXPECT_THROW(image.shift(-1, 1), const char*);
    EXPECT_EQ(bytes_of(image), bytes_of(original));
}

// ---- multiply and and_not -----------------------------------------------------------------------

TEST(Multiply, TruncatesAndKeepsTheLowEightBits) {
    struct Case {
        unsigned char byte;
        double factor;
        unsigned char expected;
    };
    // The product is cut toward zero, then reduced to its low byte: 255 x 0.5 is 127.5 and gives
    // 127, 150 x 2 is 300 and gives 300 - 256 = 44, and 10 x -1 is -10 and gives 256 - 10 = 246.
    const Case cases[] = {{255, 0.5, 127}, {1, 0.5, 0}, {150, 2.0, 44}, {10, -1.0, 246}, {3, 1.9, 5}, {7, 0.0, 7 * 0}};
    for (const Case& c : cases) {
        // The constructor takes height before width, so this is two rows of three grey bytes, the
        // six that memset fills. random_binary and random_image take the width first.
        BasicImage image(2, 3, common::IMAGE_GRAY);
        std::memset(image.data(), c.byte, 6);
        image.multiply(c.factor);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(image.data()[i], c.expected) << int(c.byte) << " x " << c.factor;
    }
    BasicImage image(1, 2, common::IMAGE_GRAY);
    image.data()[0] = 9;
    // C++ leaves the conversion of NaN to an integer undefined, so multiply needs a rule of its
    // own for it; the expected result is 0.
    image.multiply(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(image.data()[0], 0);
}

TEST(Multiply, RefusesImagesThatAreNotGrey) {
    for (ImageType type : {common::IMAGE_BINARY, common::IMAGE_RGB, common::IMAGE_FOUR_BYTES}) {
        BasicImage image(2, 50, type);
        image.fill_black();
        const std::vector<unsigned char> before = bytes_of(image);
        EXPECT_THROW(image.multiply(2.0), geometric::Geometricexception) << type_name(type);
        EXPECT_EQ(bytes_of(image), before);
    }
}

// Operands and target have three different sizes. The rule applies to the 4 rows and the width
// columns of a; the two further rows and five further columns of the target must keep their bytes.
TEST(AndNot, EqualsThePixelRuleOverTheFirstImageOnly) {
    for (int width : odd_widths()) {
        const BasicImage a = random_binary(width, 4, 1, 50), b = random_binary(width + 3, 5, 2, 50);
        BasicImage target = random_binary(width + 5, 6, 3, 50);
        BasicImage expected(target);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < width; ++x) expected.set_pixel(x, y, a.get_pixel(x, y) == 1 && b.get_pixel(x, y) == 0);
        target.and_not(a, b);
        EXPECT_EQ(bytes_of(target), bytes_of(expected)) << "width " << width;
    }
}

TEST(AndNot, ReadsForeignRowsAndMayWriteIntoAnOperand) {
    const test_support::ShiftedBinary a(21, 3, 5);
    BasicImage b = random_binary(21, 3, 4, 50);
    // The expectation is filled while b is still unchanged, because b is both the second operand
    // and the target of the call. and_not must therefore read each pixel of b before overwriting
    // it.
    BasicImage expected(b);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 21; ++x) expected.set_pixel(x, y, a.get_pixel(x, y) == 1 && b.get_pixel(x, y) == 0);
    b.and_not(a, b);
    EXPECT_EQ(pixels_of(b), pixels_of(expected));

    BasicImage c = random_binary(21, 3, 5, 50);
    const BasicImage d = random_binary(21, 3, 6, 50);
    BasicImage copy_of_c(c);
    copy_of_c.and_not(BasicImage(c), d);
    c.and_not(c, d);
    EXPECT_EQ(bytes_of(c), bytes_of(copy_of_c));
}

TEST(AndNot, RefusesSmallOrNonBinaryOperands) {
    // grey is 4 high and 10 wide, the same size as a, so only its type can cause the refusal.
    // small is one column too narrow.
    const BasicImage a = random_binary(10, 4, 1), small = random_binary(9, 4, 2), grey(4, 10, common::IMAGE_GRAY);
    BasicImage target = random_binary(10, 4, 3);
    const std::vector<unsigned char> before = bytes_of(target);
    EXPECT_THROW(target.and_not(a, small), geometric::Geometricexception);
    EXPECT_THROW(target.and_not(a, grey), geometric::Geometricexception);
    BasicImage small_target = random_binary(10, 3, 3);
    EXPECT_THROW(small_target.and_not(a, a), geometric::Geometricexception);
    EXPECT_EQ(bytes_of(target), before);
}

// ---- quarter turns --------------------------------------------------------------------------------

struct TurnCase {
    ImageType type;
    int width, height;
};

class QuarterTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(QuarterTurn, MapsEveryPixelAndComposesToTheIdentity) {
    const TurnCase c = GetParam();
    BasicImage source = random_image(c.type, c.width, c.height, 21);
    source.force_resolution_in_range(0, 0);  // resolutions 0 x 0 must travel to the result
    const auto clockwise = common::rotate_clockwise(source);
    const auto counter = common::rotate_counterclockwise(source);
    for (const auto& turned : {clockwise, counter}) {
        ASSERT_EQ(turned->width(), c.height);
        ASSERT_EQ(turned->height(), c.width);
        EXPECT_EQ(turned->image_type(), c.type);
        EXPECT_EQ(turned->x_resolution(), 0);
    }
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // Clockwise sends (x, y) to (height - 1 - y, x), counterclockwise to (y, width - 1 -
            // x). In the 17 x 9 case the top left pixel lands at (8, 0) and at (0, 16).
            ASSERT_EQ(clockwise->get_pixel(c.height - 1 - y, x), source.get_pixel(x, y)) << x << "," << y;
            ASSERT_EQ(counter->get_pixel(y, c.width - 1 - x), source.get_pixel(x, y)) << x << "," << y;
        }
    if (c.type == common::IMAGE_BINARY) {
        BasicImage clean(*clockwise);
        clean.clear_padding_bits();
        EXPECT_EQ(bytes_of(*clockwise), bytes_of(clean)) << "turned rows keep clean padding";
    }
    EXPECT_TRUE(source.equals(*common::rotate_counterclockwise(*clockwise)));
    auto four = common::rotate_clockwise(*common::rotate_clockwise(*common::rotate_clockwise(*clockwise)));
    EXPECT_TRUE(source.equals(*four));
}

std::vector<TurnCase> turn_cases() {
    std::vector<TurnCase> cases;
    // The sizes include single rows and columns, widths just past 64 and 128 pixels, and a width
    // of 0, for which the pixel loops don't run and only the checks around them count.
    for (ImageType type : kServedTypes)
        for (auto size : {std::pair<int, int>{1, 13}, {13, 1}, {8, 8}, {17, 9}, {65, 70}, {130, 3}, {0, 4}})
            cases.push_back({type, size.first, size.second});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, QuarterTurn, ::testing::ValuesIn(turn_cases()), [](const auto& info) {
    const TurnCase& c = info.param;
    return type_name(c.type) + "_" + std::to_string(c.width) + "x" + std::to_string(c.height);
});

TEST(QuarterTurn, ReadsForeignRowsAtABitOffsetAndRefusesFourByteImages) {
    const test_support::ShiftedBinary source(19, 11, 3);
    const auto turned = common::rotate_clockwise(source);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 19; ++x) ASSERT_EQ(turned->get_pixel(10 - y, x), source.get_pixel(x, y));
    EXPECT_EQ(turned->x_resolution(), 200);
    EXPECT_EQ(turned->y_resolution(), 150);
    EXPECT_THROW(common::rotate_clockwise(BasicImage(3, 3, common::IMAGE_FOUR_BYTES)), geometric::Geometricexception);
}

// ---- salt noise -------------------------------------------------------------------------------------

TEST(SaltNoise, MarksTheDrawsOfTheDefaultMersenneTwister) {
    BasicImage image(40, 50, common::IMAGE_BINARY);
    common::add_salt_noise(image, 7);
    // 5489 is the default seed of mt19937. The distribution has to be Boost's too, because the
    // standard library's uniform_int_distribution may turn the same generator output into other
    // numbers on each implementation.
    boost::random::mt19937 generator(5489u);
    boost::random::uniform_int_distribution<int> draw(0, 10000);
    int marked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            // One draw is made for every pixel, row by row, so another order or a skipped draw
            // would move the later marks. A draw of 4206 leaves 6 and marks the pixel; 4207 leaves
            // 7 and does not.
            const bool expected = draw(generator) % 100 < 7;
            marked += expected;
            ASSERT_EQ(image.get_pixel(x, y), expected ? 1u : 0u) << x << "," << y;
        }
    EXPECT_NEAR(marked, 140, 40);

    BasicImage again(40, 50, common::IMAGE_BINARY);
    common::add_salt_noise(again, 7);
    EXPECT_TRUE(again.equals(image)) << "every call draws the same sequence";
}

// The remainder of a draw runs from 0 to 99: none is below 0, and each is below 100 or 250. The
// mark is the value 1 for grey and colour images too, not their black.
TEST(SaltNoise, PercentZeroKeepsAndAHundredSetsEveryPixel) {
    BasicImage grey = random_bytes(common::IMAGE_GRAY, 9, 7, 3);
    const BasicImage original(grey);
    common::add_salt_noise(grey, 0);
    EXPECT_EQ(bytes_of(grey), bytes_of(original));
    common::add_salt_noise(grey, 100);
    for (unsigned v : pixels_of(grey)) EXPECT_EQ(v, 1u);
    BasicImage colour(2, 2, common::IMAGE_RGB);
    common::add_salt_noise(colour, 250);
    for (unsigned v : pixels_of(colour)) EXPECT_EQ(v, 1u);
}

// ---- colour triples and projections ---------------------------------------------------------------------

TEST(RgbTriple, PacksAndSumsChannelByChannel) {
    // The outer parentheses keep the macro from splitting the braced list at its commas. The first
    // channel is the highest byte: 65536 + 512 + 3 = 66051.
    EXPECT_EQ((common::RgbTriple{1, 2, 3}.packed_value()), 1 * 65536 + 2 * 256 + 3);
    // Sums stop at 255 in each channel, without a carry into the next: 200 + 100 = 300 and 56 +
    // 200 = 256 both give 255.
    const common::RgbTriple a = common::RgbTriple{200, 56, 0} + common::RgbTriple{100, 200, 0};
    EXPECT_EQ(a.packed_value(), 0xFFFF00);
    const common::RgbTriple b = common::RgbTriple{128, 0, 0} + common::RgbTriple{128, 0, 0};
    EXPECT_EQ(b.packed_value(), 0xFF0000);
    const common::RgbTriple c = common::RgbTriple{127, 1, 2} + common::RgbTriple{128, 3, 4};
    EXPECT_EQ(c.packed_value(), (255 << 16) | (4 << 8) | 6);
}

TEST(Projection, CountsTheBlackPixelsOfRowsAndColumns) {
    const BasicImage binary = random_binary(45, 7, 8);
    const BasicImage grey = random_bytes(common::IMAGE_GRAY, 45, 7, 8, true);
    for (const BasicImage* image : {&binary, &grey}) {
        std::vector<int> rows, columns;
        common::horizontal_and_vertical_projection(*image, rows, columns);
        std::vector<int> expected_rows(7, 0), expected_columns(45, 0);
        const unsigned black = image->image_type() == common::IMAGE_BINARY ? 1u : 0u;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 45; ++x)
                if (image->get_pixel(x, y) == black) ++expected_rows[y], ++expected_columns[x];
        EXPECT_EQ(rows, expected_rows);
        EXPECT_EQ(columns, expected_columns);
    }
}

// A foreign image class is refused with a C string, a BasicImage of an unsupported type with
// Geometricexception, so a caller has to expect two kinds of failure.
TEST(Projection, RefusesOtherImageClasses) {
    const test_support::ShiftedBinary foreign(8, 2, 1);
    std::vector<int> rows, columns;
    try {
        common::horizontal_and_vertical_projection(foreign, rows, columns);
        FAIL() << "no exception";
    } catch (const char* message) {
        EXPECT_STREQ(message,
                     "Function horizontal_and_vertical_projection does not work for now on image of type different "
                     "from BasicImage.");
    }
    EXPECT_THROW(common::horizontal_and_vertical_projection(BasicImage(2, 2, common::IMAGE_RGB), rows, columns),
                 geometric::Geometricexception);
}

}  // namespace
