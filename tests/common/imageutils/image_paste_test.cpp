/*
 * Checks the paste operations by comparing each with a pixel-by-pixel rule. An Op value selects
 * both the member to call, through run, and the expected value of one pixel, through combined;
 * pasted_by_rule applies the latter over the overlap. The table pairs each operation with the
 * pixel types it serves and sweeps source widths and offsets. Further tests cover pasting an image
 * onto itself, binary sources whose rows start at a bit offset, truncation, saturation and
 * refusals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/image/geometricexception.h"
#include "support/shifted_binary.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using common::ImageType;
using namespace imageutils_test;

// op_name uses the numeric value as an index, so the order here must match its list of names.
enum class Op { Paste, PasteRgb, And, Add, Stamp, ByPixel, Lighten, Subtract, Difference };

const char* op_name(Op op) {
    static const char* names[] = {"paste",          "paste_rgb",     "and_paste",      "add_paste",       "stamp_paste",
                                  "paste_by_pixel", "lighten_paste", "subtract_paste", "difference_paste"};
    return names[static_cast<int>(op)];
}

// The three bytes differ so that a swapped channel shows. Grey takes the low byte, 0xC0, and
// binary takes 1.
constexpr int kStampValue = 0x00A0B0C0;

// The offset holds x first, then y. A new Op needs a case here and in combined, or the target
// stays untouched.
void run(Op op, BasicImage& target, const common::Image& source, const double offset[2]) {
    switch (op) {
        case Op::Paste: target.paste(source, offset); break;
        case Op::PasteRgb: target.paste_rgb(source, offset); break;
        case Op::And: target.and_paste(source, offset); break;
        case Op::Add: target.add_paste(source, offset); break;
        case Op::Stamp: target.stamp_paste(source, offset, kStampValue); break;
        case Op::ByPixel: target.paste_by_pixel(source, offset); break;
        case Op::Lighten: target.lighten_paste(source, offset); break;
        case Op::Subtract: target.subtract_paste(source, offset); break;
        case Op::Difference: target.difference_paste(source, offset); break;
    }
}

// Each channel of two colour values through f.
template <class F>
unsigned per_channel(unsigned d, unsigned s, F f) {
    // Channels are taken from the high byte to the low one, so the result keeps the packing of its
    // inputs. Grey uses only the low byte; the two upper ones are zero, and the functions passed
    // here turn two zeros into zero.
    unsigned out = 0;
    for (int shift = 16; shift >= 0; shift -= 8)
        out = (out << 8) |
              static_cast<unsigned>(f(static_cast<int>((d >> shift) & 0xFF), static_cast<int>((s >> shift) & 0xFF)));
    return out;
}

// The value a destination pixel d takes from a source pixel s.
unsigned combined(Op op, ImageType type, unsigned d, unsigned s) {
    const bool binary = type == common::IMAGE_BINARY, colour = type == common::IMAGE_RGB;
    switch (op) {
        case Op::Paste: return d | s;
        case Op::PasteRgb:
        case Op::ByPixel: return s;
        case Op::And: return d & s;
        case Op::Add:
            if (binary) return d | s;
            // Channels saturate separately: 0x0F + 0xF1 is 256 and stops at 255 without a carry
            // into the next channel.
            return per_channel(d, s, [](int a, int b) { return std::min(a + b, 255); }) & (colour ? 0xFFFFFFu : 0xFFu);
        case Op::Stamp:
            // The source acts only as a mask: a non-zero pixel brings in the stamp value, never
            // its own.
            return s != 0 ? (binary ? 1u : colour ? unsigned(kStampValue) : unsigned(kStampValue & 0xFF)) : d;
        case Op::Lighten:
            // In binary 1 is black, so the lighter result is black only where both pixels are, the
            // counterpart of the larger grey value below.
            if (binary) return d & s;
            return per_channel(d, s, [](int a, int b) { return std::max(a, b); });
        case Op::Subtract:
            // Binary subtraction removes ink that the source also has: only 1 over 0 stays 1.
            if (binary) return d == 1 && s == 0;
            return per_channel(d, s, [](int a, int b) { return std::max(a - b, 0); });
        case Op::Difference:
            if (binary) return d != s;
            // Grey gives white for equal values and black for different ones, with no measure of
            // how far apart they are. Colour targets keep their pixels.
            return colour ? d : (d == s ? 255u : 0u);
    }
    return d;
}

// The destination pixel (c, r) combined with the source pixel (c - trunc(x), r - trunc(y))
// wherever that lies in the source.
BasicImage pasted_by_rule(Op op, const BasicImage& target, const common::Image& source, const double offset[2]) {
    BasicImage result(target);
    // The cast truncates toward zero, so -2.5 becomes -2 and -0.5 becomes 0, where rounding down
    // would give -3 and -1.
    const int tx = static_cast<int>(offset[0]), ty = static_cast<int>(offset[1]);
    for (int r = 0; r < target.height(); ++r)
        for (int c = 0; c < target.width(); ++c) {
            const int sx = c - tx, sy = r - ty;
            // Skipped pixels keep the target's value from the copy made above.
            if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height()) continue;
            result.set_pixel(c, r, combined(op, target.image_type(), target.get_pixel(c, r), source.get_pixel(sx, sy)));
        }
    return result;
}

// Chosen around a 37 x 9 target: 37 lies just past the right edge, (36, 8) touches only the corner
// pixel, and -100 misses it. At -20 a source 21 wide leaves a single column, while widths 5 and 16
// vanish. 8 is a whole byte of binary pixels; 3 and 13.7 are not.
const double kOffsets[][2] = {{0, 0},   {3, 1},  {-2.5, -1.2}, {3.9, 0},  {-0.5, 0}, {8, 0},  {13.7, 2},
                              {-20, 0}, {37, 0}, {0, -100},    {5, 3.99}, {-3, 2},   {36, 8}, {-7.9, -5.5}};

struct PasteCase {
    Op op;
    ImageType type;
};

class PasteFamily : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteFamily, CombinesTheOverlapByTheRuleAndNothingElse) {
    const PasteCase c = GetParam();
    for (int source_width : {5, 16, 21, 70}) {
        const BasicImage source = c.type == common::IMAGE_BINARY ? random_binary(source_width, 6, 5, 50)
                                                                 : random_bytes(c.type, source_width, 6, 5, true);
        for (const auto& offset : kOffsets) {
            // The target is built anew for each offset from the same seed, so earlier pastes
            // cannot leak into later ones.
            BasicImage target =
                c.type == common::IMAGE_BINARY ? random_binary(37, 9, 6, 50) : random_bytes(c.type, 37, 9, 6, true);
            // The expected image has to be taken before run, which changes the target in place.
            const BasicImage expected = pasted_by_rule(c.op, target, source, offset);
            run(c.op, target, source, offset);
            ASSERT_EQ(bytes_of(target), bytes_of(expected))
                << "source width " << source_width << " at (" << offset[0] << ", " << offset[1] << ")";
        }
    }
}

// Source and target are one image here, and the result must match pasting from a separate copy. At
// offset (3, 2) pixel (6, 4) reads (3, 2), which is itself overwritten from (0, 0); a plain
// forward loop would read the new value.
TEST_P(PasteFamily, ReadsTheSourceImageItself) {
    const PasteCase c = GetParam();
    BasicImage image = random_image(c.type, 29, 7, 8);
    BasicImage copy_pasted(image);
    const double offset[2] = {3, 2};
    run(c.op, copy_pasted, BasicImage(image), offset);
    run(c.op, image, image, offset);
    EXPECT_EQ(bytes_of(image), bytes_of(copy_pasted));
}

std::vector<PasteCase> paste_cases() {
    std::vector<PasteCase> cases;
    for (Op op :
         {Op::Paste, Op::PasteRgb, Op::And, Op::Add, Op::Stamp, Op::ByPixel, Op::Lighten, Op::Subtract, Op::Difference})
        for (ImageType type : {common::IMAGE_BINARY, common::IMAGE_GRAY, common::IMAGE_RGB}) {
            const bool binary = type == common::IMAGE_BINARY;
            // Paste and And take binary only, PasteRgb takes grey and colour, and the other six
            // take the three types, which gives 22 cases.
            const bool served = op == Op::Paste || op == Op::And ? binary : op == Op::PasteRgb ? !binary : true;
            if (served) cases.push_back({op, type});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, PasteFamily, ::testing::ValuesIn(paste_cases()), [](const auto& info) {
    return std::string(op_name(info.param.op)) + "_" + type_name(info.param.type);
});

// Binary members read a foreign source's rows from its bit offset.
class BinaryPasteFromOffsetRows : public ::testing::TestWithParam<Op> {};

// Source and target bits are misaligned by the row's bit offset as well as by the paste offset, so
// the sweep crosses both.
TEST_P(BinaryPasteFromOffsetRows, AgreesWithTheRule) {
    for (int bit_offset : {1, 3, 7})
        for (const auto& offset : kOffsets) {
            const test_support::ShiftedBinary source(23, 7, bit_offset);
            BasicImage target = random_binary(37, 9, 2, 50);
            const BasicImage expected = pasted_by_rule(GetParam(), target, source, offset);
            run(GetParam(), target, source, offset);
            ASSERT_EQ(bytes_of(target), bytes_of(expected)) << "bit offset " << bit_offset << " at " << offset[0];
        }
}

// PasteRgb is left out because it refuses binary images.
INSTANTIATE_TEST_SUITE_P(Ops, BinaryPasteFromOffsetRows,
                         ::testing::Values(Op::Paste, Op::And, Op::Add, Op::Stamp, Op::ByPixel, Op::Lighten,
                                           Op::Subtract, Op::Difference),
                         [](const auto& info) { return std::string(op_name(info.param)); });

TEST(Paste, LandsByTruncationTowardZero) {
    BasicImage source(4, 5, common::IMAGE_GRAY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) source.set_pixel(x, y, 10 * y + x + 1);
    BasicImage target(6, 6, common::IMAGE_GRAY);
    const double negative[2] = {-2.5, -1.2};
    target.paste_rgb(source, negative);
    // Rounding down would have shifted by (-3, -2) and put 24 here instead of 13.
    EXPECT_EQ(target.get_pixel(0, 0), 13u);  // source column 2, row 1
    EXPECT_EQ(target.get_pixel(2, 2), 35u);
    // This would need source column 5, one past the last, so the target keeps its zero.
    EXPECT_EQ(target.get_pixel(3, 0), 0u);
    BasicImage shifted(6, 6, common::IMAGE_GRAY);
    const double fraction[2] = {3.9, 0};
    shifted.paste_rgb(source, fraction);
    // 3.9 lands at column 3, not 4, so the source's first pixel, value 1, is found here.
    EXPECT_EQ(shifted.get_pixel(3, 0), 1u);
    EXPECT_EQ(shifted.get_pixel(4, 1), 12u);
    EXPECT_EQ(shifted.get_pixel(2, 1), 0u);
}

TEST(AddPaste, SaturatesGreyAndEachColourChannel) {
    BasicImage grey(1, 1, common::IMAGE_GRAY), grey_source(1, 1, common::IMAGE_GRAY);
    grey.set_pixel(0, 0, 200);
    grey_source.set_pixel(0, 0, 100);
    const double origin[2] = {0, 0};
    grey.add_paste(grey_source, origin);
    EXPECT_EQ(grey.get_pixel(0, 0), 255u);
    BasicImage colour(1, 1, common::IMAGE_RGB), colour_source(1, 1, common::IMAGE_RGB);
    colour.set_pixel(0, 0, 0x80100F);
    colour_source.set_pixel(0, 0, 0x8020F1);
    colour.add_paste(colour_source, origin);
    // 0x80 + 0x80 and 0x0F + 0xF1 both reach 256 and saturate, while 0x10 + 0x20 gives 0x30 with
    // no carry from its neighbour.
    EXPECT_EQ(colour.get_pixel(0, 0), 0xFF30FFu);
}

TEST(PasteFamily, RefusesMismatchedOrUnservedTypesLeavingTheTargetAsItWas) {
    const double origin[2] = {0, 0};
    const BasicImage grey = random_bytes(common::IMAGE_GRAY, 12, 4, 1);
    const BasicImage binary = random_binary(12, 4, 1);
    BasicImage colour = random_bytes(common::IMAGE_RGB, 12, 4, 2);
    const std::vector<unsigned char> before = bytes_of(colour);
    EXPECT_THROW(colour.paste_rgb(grey, origin), geometric::Geometricexception);
    EXPECT_THROW(colour.add_paste(grey, origin), geometric::Geometricexception);
    EXPECT_THROW(colour.difference_paste(grey, origin), geometric::Geometricexception);
    // The refusals must come before the first write, since the three failed calls above have to
    // leave the colour target unchanged.
    EXPECT_EQ(bytes_of(colour), before);
    BasicImage binary_target = random_binary(12, 4, 3);
    // The types match here, yet paste_rgb does not serve binary at all; the grey paste and
    // and_paste calls below are refused in the same way.
    EXPECT_THROW(binary_target.paste_rgb(binary, origin), geometric::Geometricexception);
    EXPECT_THROW(binary_target.paste(grey, origin), geometric::Geometricexception);
    BasicImage grey_target(grey);
    EXPECT_THROW(grey_target.paste(grey, origin), geometric::Geometricexception);
    EXPECT_THROW(grey_target.and_paste(grey, origin), geometric::Geometricexception);
    BasicImage four(3, 3, common::IMAGE_FOUR_BYTES), four_source(3, 3, common::IMAGE_FOUR_BYTES);
    EXPECT_THROW(four.paste_rgb(four_source, origin), geometric::Geometricexception);
    EXPECT_THROW(four.add_paste(four_source, origin), geometric::Geometricexception);
    EXPECT_THROW(four.stamp_paste(four_source, origin, 1), geometric::Geometricexception);
}

TEST(StampPaste, ValueZeroClearsUnderTheInkOnly) {
    BasicImage target(1, 4, common::IMAGE_GRAY), source(1, 4, common::IMAGE_GRAY);
    for (int x = 0; x < 4; ++x) target.set_pixel(x, 0, 90 + x);
    source.set_pixel(1, 0, 7);
    source.set_pixel(3, 0, 255);
    const double origin[2] = {0, 0};
    // Zero is a real stamp value, not a request to do nothing: pixels 1 and 3 are cleared under
    // non-zero source pixels, and the others keep 90 and 92.
    target.stamp_paste(source, origin, 0);
    EXPECT_EQ(pixels_of(target), (std::vector<unsigned>{90, 0, 92, 0}));
}

}  // namespace
