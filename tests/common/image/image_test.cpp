/*
 * Checks how BasicImage lays out, owns and copies pixel memory, using shapes whose byte counts can
 * be worked out by hand. Many tests turn on two questions: whether the buffer is owned or borrowed
 * from a host, and whether a new shape needs as many bytes as the old one, because an equal count
 * keeps the buffer and another count replaces it. Host vectors filled with a marker such as 0xEE
 * reveal stray writes. Table-driven cases push shapes past the 32-bit limits, where construction,
 * reset and attach throw C strings. ShiftedBinary supplies a source that is not a BasicImage.
 */
#include "common/image/image.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/allocation_guards.h"
#include "support/case_names.h"
#include "support/shifted_binary.h"

namespace {

using common::BasicImage;
using common::Image;
using test_support::ShiftedBinary;

// Exposes the row cursor, which only the sequential row readers move.
class CursorImage : public BasicImage {
public:
    using BasicImage::BasicImage;
    using BasicImage::operator=;
    // Nothing is checked here, so the caller has to pass a position inside the image's present
    // buffer or null.
    void set_cursor(unsigned char* p) { current_row = p; }
};

// Each row: type, width, bytes per line by the stride rule.
struct StrideCase {
    common::ImageType type;
    int width;
    int stride;
};

class StrideRule : public ::testing::TestWithParam<StrideCase> {};

TEST_P(StrideRule, MatchesTheRowLayoutOfTheType) {
    const StrideCase c = GetParam();
    EXPECT_EQ(common::bytes_per_line_of(c.type, c.width), c.stride);
    // This constructor takes the height before the width, while set_pixel and get_pixel take x
    // before y.
    BasicImage image(2, c.width, c.type);
    EXPECT_EQ(image.bytes_per_line(), c.stride);
    EXPECT_EQ(image.size_in_bytes(), static_cast<unsigned>(2 * c.stride));
}

// GoogleTest needs a distinct name for each row of the table, and the type alone would repeat, so
// the width is part of it.
std::string stride_rule_name(const ::testing::TestParamInfo<StrideCase>& info) {
    const StrideCase& c = info.param;
    return case_names::join(c.type, "Width", c.width);
}

// Binary rows are rounded up to whole 4-byte words: 32 pixels fill one word, and 33 need two,
// hence 8 bytes. The other types are packed without padding, so 7 pixels take 7, 21 or 28 bytes.
// IMAGE_NONE has no bytes per pixel and gives stride 0.
INSTANTIATE_TEST_SUITE_P(
    Table, StrideRule,
    ::testing::Values(StrideCase{common::IMAGE_BINARY, 1, 4}, StrideCase{common::IMAGE_BINARY, 32, 4},
                      StrideCase{common::IMAGE_BINARY, 33, 8}, StrideCase{common::IMAGE_BINARY, 64, 8},
                      StrideCase{common::IMAGE_GRAY, 7, 7}, StrideCase{common::IMAGE_RGB, 7, 21},
                      StrideCase{common::IMAGE_FOUR_BYTES, 7, 28}, StrideCase{common::IMAGE_NONE, 7, 0}),
    stride_rule_name);

// An image without a buffer still reports that it owns its data, so owns_data alone does not tell
// whether there are pixels; data or size_in_bytes does.
TEST(BasicImage, DefaultIsEmptyAt300Dpi) {
    BasicImage image;
    EXPECT_EQ(image.data(), nullptr);
    EXPECT_EQ(image.size_in_bytes(), 0u);
    EXPECT_EQ(image.image_type(), common::IMAGE_NONE);
    EXPECT_EQ(image.x_resolution(), 300);
    EXPECT_EQ(image.y_resolution(), 300);
    EXPECT_TRUE(image.owns_data());
}

TEST(BasicImage, PixelEncodingsPerType) {
    BasicImage colour(1, 2, common::IMAGE_RGB);
    colour.row(0)[3] = 1;
    colour.row(0)[4] = 2;
    colour.row(0)[5] = 3;
    // Pixel 1 of a colour row starts at byte 3, and its first byte becomes the highest part of the
    // value: 1, 2, 3 reads as 0x010203.
    EXPECT_EQ(colour.get_pixel(1, 0), 1u * 65536 + 2 * 256 + 3);
    colour.set_pixel(0, 0, 0xAABBCCu);
    EXPECT_EQ(colour.row(0)[0], 0xAA);
    EXPECT_EQ(colour.row(0)[2], 0xCC);

    BasicImage grey(1, 1, common::IMAGE_GRAY);
    // A grey pixel keeps the low byte of the value, so 0x1234 is stored as 0x34.
    grey.set_pixel(0, 0, 0x1234u);
    EXPECT_EQ(grey.get_pixel(0, 0), 0x34u);

    BasicImage binary(2, 10, common::IMAGE_BINARY);
    // Bit 7 of a byte is its leftmost pixel, so x = 9 lies in byte 1 under the mask 0x80 >> 1 =
    // 0x40. The value 2 sets the bit just as 1 would, and reading it back gives 1.
    binary.set_pixel(9, 1, 2);
    EXPECT_EQ(binary.row(1)[1], 0x40);
    EXPECT_EQ(binary.get_pixel(9, 1), 1u);
    EXPECT_EQ(binary.get_pixel(8, 1), 0u);
    binary.set_pixel(9, 1, 0);
    EXPECT_EQ(binary.row(1)[1], 0);
}

// A four-byte image has a stride and a channel count but no row access: row gives null, get_pixel
// gives 0, and set_pixel must return without writing through that null row.
TEST(BasicImage, RowAccessServesOnlyBinaryGreyAndColour) {
    BasicImage four(2, 3, common::IMAGE_FOUR_BYTES);
    EXPECT_EQ(four.row(0), nullptr);
    EXPECT_EQ(four.get_pixel(0, 0), 0u);
    four.set_pixel(0, 0, 7);
    int count = -1;
    EXPECT_TRUE(four.channels(count));
    EXPECT_EQ(count, 4);
}

TEST(BasicImage, GreyRowsIgnoreAnExplicitStride) {
    std::vector<unsigned char> bytes(40, 0);
    // The form with an explicit stride takes width before height: 4 wide, 3 high, 10 bytes a line.
    // The size uses the stride, 3 * 10 = 30, whereas row steps by the width, so row 2 starts at 2
    // * 4 = 8 and not at 20.
    BasicImage wrapped(bytes.data(), 4, 3, 10, common::IMAGE_GRAY, 300, 300);
    EXPECT_EQ(wrapped.bytes_per_line(), 10);
    EXPECT_EQ(wrapped.row(2), bytes.data() + 8);
    EXPECT_EQ(wrapped.size_in_bytes(), 30u);
    EXPECT_FALSE(wrapped.owns_data());
}

// A false result leaves the output argument alone, so a caller must look at the return value
// before using the count.
TEST(BasicImage, ChannelsOfABinaryImageLeavesTheCount) {
    BasicImage binary(1, 1, common::IMAGE_BINARY);
    int count = 42;
    EXPECT_FALSE(binary.channels(count));
    EXPECT_EQ(count, 42);
    BasicImage colour(1, 1, common::IMAGE_RGB);
    EXPECT_TRUE(colour.channels(count));
    EXPECT_EQ(count, 3);
}

TEST(BasicImage, ResetKeepsABufferOfTheSameByteCount) {
    BasicImage image(10, 10, common::IMAGE_GRAY);
    std::memset(image.data(), 7, 100);
    unsigned char* before = image.data();
    // The decision to keep the buffer rests on the byte count and not on the shape: 10 * 10 and 20
    // * 5 are both 100. The kept bytes are cleared, so the 7s written above must be gone.
    image.reset(20, 5, common::IMAGE_GRAY);
    EXPECT_EQ(image.data(), before);
    EXPECT_EQ(image.height(), 20);
    EXPECT_EQ(image.width(), 5);
    for (unsigned i = 0; i < 100; ++i) ASSERT_EQ(image.data()[i], 0) << i;
    // Colour triples the need to 300 bytes, which the 100-byte buffer cannot hold, so a new owned
    // one takes its place.
    image.reset(10, 10, common::IMAGE_RGB, 200, 100);
    EXPECT_EQ(image.size_in_bytes(), 300u);
    EXPECT_EQ(image.bytes_per_line(), 30);
    EXPECT_EQ(image.x_resolution(), 200);
    EXPECT_EQ(image.y_resolution(), 100);
    EXPECT_TRUE(image.owns_data());
}

TEST(BasicImage, UnfilledResetShapesTheImageAndLeavesAKeptBufferAsItWas) {
    std::vector<unsigned char> host(24, 0xEE);
    BasicImage wrapped(host.data(), 2, 12, common::IMAGE_GRAY);
    // Four rows of 2 * 3 bytes make 24, exactly what the host holds, so the image is reshaped over
    // the borrowed memory. Unlike reset, this call writes no pixel, and the marker bytes stay.
    wrapped.reset_unfilled(4, 2, common::IMAGE_RGB, 72, 96);
    EXPECT_EQ(wrapped.data(), host.data());
    EXPECT_FALSE(wrapped.owns_data());
    EXPECT_EQ(wrapped.image_type(), common::IMAGE_RGB);
    EXPECT_EQ(wrapped.height(), 4);
    EXPECT_EQ(wrapped.width(), 2);
    EXPECT_EQ(wrapped.bytes_per_line(), 6);
    EXPECT_EQ(wrapped.x_resolution(), 72);
    EXPECT_EQ(wrapped.y_resolution(), 96);
    for (unsigned char b : host) EXPECT_EQ(b, 0xEE);

    // A binary row of 17 pixels takes one 4-byte word, and three rows take 12 bytes. That differs
    // from 24, so the image turns to a buffer of its own and lets go of the host.
    wrapped.reset_unfilled(3, 17, common::IMAGE_BINARY);
    EXPECT_TRUE(wrapped.owns_data());
    EXPECT_EQ(wrapped.size_in_bytes(), 12u);
    EXPECT_EQ(wrapped.bytes_per_line(), 4);
    for (unsigned char b : host) EXPECT_EQ(b, 0xEE);
}

TEST(BasicImage, ResetOfAWrappedBufferOfTheRightSizeWritesIntoIt) {
    std::vector<unsigned char> host(24, 0xEE);
    {
        BasicImage wrapped(host.data(), 2, 12, common::IMAGE_GRAY);
        // The new shape again needs 24 bytes, so the zero fill goes straight into the host's
        // memory. Anyone resetting a wrapped image must expect this when the sizes match.
        wrapped.reset(4, 2, common::IMAGE_RGB);
        EXPECT_EQ(wrapped.data(), host.data());
        EXPECT_FALSE(wrapped.owns_data());
    }  // destroying the wrapper must not free the host's buffer
    for (unsigned char b : host) EXPECT_EQ(b, 0);
}

TEST(BasicImage, ResetOfAWrappedBufferOfAnotherSizeLeavesTheHostBuffer) {
    std::vector<unsigned char> host(24, 0xEE);
    BasicImage wrapped(host.data(), 2, 12, common::IMAGE_GRAY);
    // Here 5 * 5 = 25 bytes are needed, one more than the host has, so clearing happens in a new
    // buffer.
    wrapped.reset(5, 5, common::IMAGE_GRAY);
    EXPECT_NE(wrapped.data(), host.data());
    EXPECT_TRUE(wrapped.owns_data());
    for (unsigned char b : host) EXPECT_EQ(b, 0xEE);
}

TEST(BasicImage, ReleaseFreesOnlyOwnedBuffers) {
    std::vector<unsigned char> host(4, 1);
    BasicImage borrowing(host.data(), 2, 2, common::IMAGE_GRAY);
    // Releasing a borrowed buffer does nothing: the pointer and the size stay as they were.
    borrowing.release();
    EXPECT_EQ(borrowing.data(), host.data());
    EXPECT_EQ(borrowing.size_in_bytes(), 4u);

    BasicImage owning(3, 4, common::IMAGE_GRAY);
    // The pointer and size are cleared but the dimensions survive, so a non-zero height and width
    // do not prove that pixels exist.
    owning.release();
    EXPECT_EQ(owning.data(), nullptr);
    EXPECT_EQ(owning.size_in_bytes(), 0u);
    EXPECT_EQ(owning.height(), 3);
    EXPECT_EQ(owning.width(), 4);
}

TEST(BasicImage, CopyOfAnEmptyImageIsEmpty) {
    BasicImage empty;
    BasicImage copy(empty);
    EXPECT_EQ(copy.data(), nullptr);
    EXPECT_EQ(copy.size_in_bytes(), 0u);
    BasicImage assigned(2, 2, common::IMAGE_GRAY);
    // Assigning an empty image must drop the target's 4 bytes too; otherwise the target would
    // report pixels its source does not have.
    assigned = empty;
    EXPECT_EQ(assigned.data(), nullptr);
    EXPECT_EQ(assigned.size_in_bytes(), 0u);
}

TEST(BasicImage, CopiesAreDeepAndOwned) {
    std::vector<unsigned char> host = {1, 2, 3, 4, 5, 6};
    BasicImage wrapped(host.data(), 2, 3, common::IMAGE_GRAY, 150, 75);
    // Copying a wrapper does not share its borrowed memory: the copy gets its own buffer, along
    // with the resolution.
    BasicImage copy(wrapped);
    ASSERT_NE(copy.data(), host.data());
    EXPECT_TRUE(copy.owns_data());
    EXPECT_EQ(std::memcmp(copy.data(), host.data(), 6), 0);
    EXPECT_EQ(copy.x_resolution(), 150);
    EXPECT_EQ(copy.y_resolution(), 75);
    // Changing the host after the copy shows that the two no longer share bytes.
    host[0] = 99;
    EXPECT_EQ(copy.get_pixel(0, 0), 1u);
}

TEST(BasicImage, AssignmentKeepsABufferOfTheSameSizeAndItsOwnership) {
    std::vector<unsigned char> host(6, 0);
    std::vector<unsigned char> source_bytes = {9, 8, 7, 6, 5, 4};
    BasicImage source(source_bytes.data(), 3, 2, common::IMAGE_GRAY);
    CursorImage target(host.data(), 1, 6, common::IMAGE_GRAY);
    target.set_cursor(host.data() + 2);
    // Both shapes take 6 bytes, 1 * 6 and 3 * 2, so the source pixels are written into the
    // target's borrowed host and the target stays a borrower. A cursor into that memory is still
    // valid and is left in place.
    target = source;
    EXPECT_EQ(target.data(), host.data());
    EXPECT_FALSE(target.owns_data());
    EXPECT_EQ(target.row_cursor(), host.data() + 2);  // still points into the kept buffer
    EXPECT_EQ(host, source_bytes);
    EXPECT_EQ(target.height(), 3);
    EXPECT_EQ(target.width(), 2);
}

TEST(BasicImage, AssignmentThatReplacesTheBufferClearsTheCursor) {
    BasicImage source(4, 4, common::IMAGE_GRAY);
    CursorImage target(2, 2, common::IMAGE_GRAY);
    target.set_cursor(target.data() + 2);
    // Going from 4 to 16 bytes replaces the buffer. A cursor left at its old position would point
    // into memory the image no longer holds, so it becomes null.
    target = source;
    EXPECT_EQ(target.row_cursor(), nullptr);
    EXPECT_EQ(target.size_in_bytes(), 16u);
}

TEST(BasicImage, SwapMovesOwnershipWithTheBuffer) {
    std::vector<unsigned char> host(4, 3);
    CursorImage owning(3, 3, common::IMAGE_GRAY);
    owning.set_cursor(owning.data());
    unsigned char* owned = owning.data();
    BasicImage borrowing(host.data(), 2, 2, common::IMAGE_GRAY);
    // Pointer, ownership flag, cursor and dimensions have to change sides together. If the flag
    // stayed behind, one image would free the host's vector and the other would leak its block.
    owning.swap(borrowing);
    EXPECT_EQ(owning.data(), host.data());
    EXPECT_FALSE(owning.owns_data());
    EXPECT_EQ(owning.row_cursor(), nullptr);
    EXPECT_EQ(borrowing.data(), owned);
    EXPECT_TRUE(borrowing.owns_data());
    EXPECT_EQ(borrowing.row_cursor(), owned);
    EXPECT_EQ(borrowing.width(), 3);
}

// Swapping is refused from both sides, with a different text for each. The handlers catch const
// char*, because these errors are thrown as plain strings and not as std::exception objects.
TEST(BasicImage, SwapRefusesForeignImages) {
    BasicImage image(1, 1, common::IMAGE_GRAY);
    ShiftedBinary foreign(4, 1, 3);
    try {
        image.swap(foreign);
        FAIL() << "swap accepted a foreign image";
    } catch (const char* message) {
        EXPECT_STREQ(message, "The images you want to swap must be both of type BasicImage.");
    }
    try {
        foreign.swap(image);
        FAIL() << "the generic swap did not throw";
    } catch (const char* message) {
        EXPECT_STREQ(message, "Function Swap can not works on image of type different from BasicImage.");
    }
    try {
        foreign.force_resolution_in_range(1, 2);
        FAIL() << "the generic force_resolution_in_range did not throw";
    } catch (const char* message) {
        EXPECT_STREQ(message, "force_resolution_in_range not implemented for generic type");
    }
}

TEST(BasicImage, ForceResolutionClampsLowBoundFirst) {
    // The two resolutions are clamped separately: 50 is raised to 100, and 900 is lowered to 600.
    BasicImage image(1, 1, common::IMAGE_GRAY, 50, 900);
    image.force_resolution_in_range(100, 600);
    EXPECT_EQ(image.x_resolution(), 100);
    EXPECT_EQ(image.y_resolution(), 600);
    // With the bounds reversed, the order of the two steps shows. The x value 100 is raised to 600
    // and then cut to 100; applying the high bound first would have left 600.
    image.force_resolution_in_range(600, 100);
    EXPECT_EQ(image.x_resolution(), 100);
    EXPECT_EQ(image.y_resolution(), 100);
}

TEST(BasicImage, ConvertingCopyKeepsStrideAndPaddingOfLibraryImages) {
    BasicImage binary(2, 9, common::IMAGE_BINARY);
    binary.row(0)[0] = 0x81;
    binary.row(0)[1] = 0x80;
    binary.row(0)[3] = 0x5A;  // padding bits survive a byte copy
    // The cast picks the constructor that takes any Image, rather than the ordinary copy
    // constructor.
    BasicImage copy(static_cast<const Image&>(binary));
    EXPECT_EQ(copy.bytes_per_line(), 4);
    EXPECT_EQ(std::memcmp(copy.data(), binary.data(), 8), 0);
}

TEST(BasicImage, ConvertingCopyAlignsShiftedBinaryRowsToBitZero) {
    // The source's first pixel sits at bit 5 of its row, so its bytes can't be copied as they are.
    // In the copy, 13 pixels fill byte 0 and the top five bits of byte 1, leaving the mask 0x07
    // and bytes 2 and 3 as padding.
    const ShiftedBinary source(13, 3, 5);
    BasicImage copy(static_cast<const Image&>(source));
    ASSERT_EQ(copy.bytes_per_line(), 4);
    EXPECT_EQ(copy.x_resolution(), 200);
    EXPECT_EQ(copy.y_resolution(), 150);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 13; ++x) EXPECT_EQ(copy.get_pixel(x, y), source.get_pixel(x, y)) << x << "," << y;
        // bits 13..31 of the row are padding and must be clear
        EXPECT_EQ(copy.row(y)[1] & 0x07, 0);
        EXPECT_EQ(copy.row(y)[2], 0);
        EXPECT_EQ(copy.row(y)[3], 0);
    }
}

TEST(BasicImage, AssignTakesTheSourceStride) {
    std::vector<unsigned char> bytes(12);
    for (int i = 0; i < 12; ++i) bytes[i] = static_cast<unsigned char>(i);
    BasicImage wrapped(bytes.data(), 3, 2, 6, common::IMAGE_GRAY, 300, 300);
    BasicImage target(1, 1, common::IMAGE_RGB);
    // The grey source is 3 wide with 6 bytes a line. Assign takes over that stride instead of
    // working out 3, so the size becomes 2 * 6 = 12 and the old colour type is replaced.
    target.assign(wrapped);
    EXPECT_EQ(target.bytes_per_line(), 6);
    EXPECT_EQ(target.size_in_bytes(), 12u);
    EXPECT_EQ(target.image_type(), common::IMAGE_GRAY);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(target.get_pixel(x, y), wrapped.get_pixel(x, y));
}

TEST(BasicImage, AssignOfAShiftedBinaryImageCopiesPixelByPixel) {
    const ShiftedBinary source(20, 2, 3);
    BasicImage target;
    // The target starts without a buffer, and the source's pixels begin at bit 3, so their values
    // are compared rather than raw bytes.
    target.assign(source);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(target.get_pixel(x, y), source.get_pixel(x, y));
}

// Each row: a type and a width whose row size does not fit an int32; in 32-bit arithmetic
// some of them wrap to a small stride.
struct WideCase {
    const char* name;
    common::ImageType type;
    int width;
};

class TooWideRows : public ::testing::TestWithParam<WideCase> {};

TEST_P(TooWideRows, AreRefusedWithTheAllocationTextsBeforeAnyAllocation) {
    const WideCase c = GetParam();
    // A negative stride is how bytes_per_line_of reports a row that doesn't fit, so callers have
    // to test for it before multiplying by the height.
    EXPECT_LT(common::bytes_per_line_of(c.type, c.width), 0);
    test_support::RecordingAllocations recording;
    try {
        BasicImage image(1, c.width, c.type);
        FAIL() << "a row of " << c.width << " pixels was made";
    } catch (const char* message) {
        EXPECT_STREQ(message, "error while constructing image, could not allocate enough memory");
    }
    BasicImage image(2, 2, common::IMAGE_GRAY);
    try {
        image.reset(1, c.width, c.type);
        FAIL() << "a row of " << c.width << " pixels was made";
    } catch (const char* message) {
        EXPECT_STREQ(message, "error while reseting image, could not allocate enough memory");
    }
    // A refused reset doesn't restore the earlier image: its 2 x 2 buffer is gone. Compare attach,
    // which keeps the old state when it refuses.
    EXPECT_EQ(image.data(), nullptr);
    // A count of one shows that neither the refused constructor nor the refused reset got as far
    // as malloc.
    EXPECT_EQ(test_support::RecordingAllocations::mallocs(), 1);  // the 2 x 2 image alone
}

// Wrapping a host's buffer computes no allocation, but its stride and 32-bit byte count would
// be garbage: the wrapping constructor and attach refuse the row too.
TEST_P(TooWideRows, AreRefusedWhenWrappingAHostBuffer) {
    const WideCase c = GetParam();
    unsigned char host[16] = {};
    EXPECT_THROW({ BasicImage wrapped(host, 1, c.width, c.type); }, const char*);
    std::vector<unsigned char> held(4, 7);
    BasicImage image(held.data(), 2, 2, common::IMAGE_GRAY);
    try {
        // The check has to come before anything is changed, since the image must still describe
        // its first host, with shape, stride and size intact.
        image.attach(host, 1, c.width, c.type);
        FAIL() << "a row of " << c.width << " pixels was attached";
    } catch (const char* message) {
        EXPECT_STREQ(message, "error while wrapping image, its size is out of range");
    }
    EXPECT_EQ(image.data(), held.data());
    EXPECT_EQ(image.width(), 2);
    EXPECT_EQ(image.bytes_per_line(), 2);
    EXPECT_EQ(image.size_in_bytes(), 4u);
}

// The products show why 32-bit arithmetic can't be used for the test: 715827883 * 3 is 2147483649,
// two past INT_MAX; 1431655766 * 3 is 2^32 + 2 and would wrap to 2; 1073741824 * 4 is 2^32 and
// would wrap to 0. The last two would pass for valid small strides.
INSTANTIATE_TEST_SUITE_P(Table, TooWideRows,
                         ::testing::Values(WideCase{"ColourJustTooWide", common::IMAGE_RGB, 715827883},
                                           WideCase{"ColourWrappingToTwoBytes", common::IMAGE_RGB, 1431655766},
                                           WideCase{"FourBytesJustTooWide", common::IMAGE_FOUR_BYTES, 536870912},
                                           WideCase{"FourBytesWrappingToZero", common::IMAGE_FOUR_BYTES, 1073741824}),
                         [](const ::testing::TestParamInfo<WideCase>& info) { return std::string(info.param.name); });

// Each row: a borrowed shape the image cannot describe, its byte count being negative or past
// the 32-bit size the image keeps; the stride by the type's rule, or the one given.
struct WrappedShapeCase {
    const char* name;
    common::ImageType type;
    int width;
    int height;
    bool by_rule;
    int stride;
};

class UndescribableWrappedShape : public ::testing::TestWithParam<WrappedShapeCase> {};

TEST_P(UndescribableWrappedShape, IsRefusedByEveryWrappingForm) {
    const WrappedShapeCase c = GetParam();
    unsigned char host[16] = {};
    const char* const expected = "error while wrapping image, its size is out of range";
    // Gives true just for the expected text. A call that returns normally and one that throws
    // another string both give false.
    const auto refused = [&](auto&& wrap) {
        try {
            wrap();
        } catch (const char* message) {
            return std::string(message) == expected;
        }
        return false;
    };
    // The two constructor forms order their arguments differently: height then width when the
    // stride follows from the type, width then height when it is given.
    if (c.by_rule) {
        EXPECT_TRUE(refused([&] { BasicImage image(host, c.height, c.width, c.type); }));
        BasicImage image;
        EXPECT_TRUE(refused([&] { image.attach(host, c.height, c.width, c.type); }));
        EXPECT_EQ(image.data(), nullptr);
        EXPECT_EQ(image.size_in_bytes(), 0u);
    } else {
        EXPECT_TRUE(refused([&] { BasicImage image(host, c.width, c.height, c.stride, c.type, 300, 300); }));
    }
}

// The size limit is 4294967295 bytes. Grey 65536 * 65537 is 4295032832, and 17 binary rows of
// 268435456 bytes are 4563402752. A given stride of 1 << 30 over 4 rows is exactly 2^32, one too
// many, and INT_MIN over 2 rows would wrap to 0 if it were not refused as negative.
INSTANTIATE_TEST_SUITE_P(
    Table, UndescribableWrappedShape,
    ::testing::Values(WrappedShapeCase{"GreyOneByteTooMany", common::IMAGE_GRAY, 65536, 65537, true, 0},
                      WrappedShapeCase{"ColourWrappingToAFewBytes", common::IMAGE_RGB, 1 << 20, 1366, true, 0},
                      WrappedShapeCase{"BinaryOfWidestRows", common::IMAGE_BINARY, INT_MAX, 17, true, 0},
                      WrappedShapeCase{"NegativeHeight", common::IMAGE_GRAY, 4, -1, true, 0},
                      WrappedShapeCase{"NegativeWidth", common::IMAGE_BINARY, -40, 2, true, 0},
                      WrappedShapeCase{"GivenStrideNegative", common::IMAGE_GRAY, 4, 2, false, INT_MIN},
                      WrappedShapeCase{"GivenStridePastTheSize", common::IMAGE_GRAY, 4, 4, false, 1 << 30}),
    [](const ::testing::TestParamInfo<WrappedShapeCase>& info) { return std::string(info.param.name); });

// The largest shapes the 32-bit size holds are wrapped as they are.
TEST(BasicImage, WrapsTheLargestDescribableShapes) {
    // Sixteen bytes are enough because the test reads sizes and touches no pixel; the shapes claim
    // far more memory than the host has.
    unsigned char host[16] = {};
    // 65535 * 65537 is 2^32 - 1, the largest value the size can take.
    const BasicImage grey(host, 65535, 65537, common::IMAGE_GRAY);
    EXPECT_EQ(grey.size_in_bytes(), 4294967295u);
    BasicImage binary;
    // Fifteen of the widest binary rows fit; a sixteenth would make exactly 2^32.
    binary.attach(host, 15, INT_MAX, common::IMAGE_BINARY);
    EXPECT_EQ(binary.size_in_bytes(), 15u * 268435456u);
    const BasicImage strided(host, 4, 1, INT_MAX, common::IMAGE_GRAY, 300, 300);
    EXPECT_EQ(strided.size_in_bytes(), static_cast<std::uint32_t>(INT_MAX));
}

// These are the last widths before refusal: one more colour pixel would need 2147483649 bytes. For
// binary, INT_MAX pixels round up to 67108864 words of 4 bytes, although INT_MAX + 31 itself does
// not fit an int.
TEST(BasicImage, WidestRowsThatFitKeepTheirStride) {
    EXPECT_EQ(common::bytes_per_line_of(common::IMAGE_RGB, 715827882), 2147483646);
    EXPECT_EQ(common::bytes_per_line_of(common::IMAGE_FOUR_BYTES, 536870911), 2147483644);
    EXPECT_EQ(common::bytes_per_line_of(common::IMAGE_GRAY, INT_MAX), INT_MAX);
    EXPECT_EQ(common::bytes_per_line_of(common::IMAGE_BINARY, INT_MAX), 268435456);
}

// Rows written pixel by pixel into a kept buffer start clear: the padding of a binary row
// the image holds is zero like that of every binary row the library makes.
TEST(BasicImage, AssignOfAShiftedBinaryImageClearsThePaddingOfTheKeptBuffer) {
    // 9 x 2 from bit 3 on, 3 bytes a row: row 0 black at 0 and 8, row 1 black at 4; every
    // bit outside the pixels set.
    const ShiftedBinary source(9, 2, 3, 3, {0xF0, 0x1F, 0xFF, 0xE1, 0x0F, 0xFF});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(source.get_pixel(x, y), (y == 0 && (x == 0 || x == 8)) || (y == 1 && x == 4) ? 1u : 0u);
    // Filling the host with ones makes a padding bit that was not cleared visible in the final
    // comparison.
    std::vector<unsigned char> host(6, 0xFF);
    BasicImage target(host.data(), 2, 3, common::IMAGE_GRAY, 300, 300);
    // The source needs 2 * 3 = 6 bytes, the same as the grey target, so the borrowed buffer is
    // kept, with the source's stride of 3 rather than the 4 of the binary rule.
    target.assign(source);
    EXPECT_EQ(target.data(), host.data());
    EXPECT_FALSE(target.owns_data());
    EXPECT_EQ(target.bytes_per_line(), 3);
    // Pixels 0 and 8 of row 0 are the top bits of bytes 0 and 1, giving 0x80 twice. Pixel 4 of row
    // 1 is 0x80 >> 4 = 0x08.
    EXPECT_EQ(host, (std::vector<unsigned char>{0x80, 0x80, 0x00, 0x08, 0x00, 0x00}));
}

TEST(BasicImage, AttachBorrowsAndFreesWhatItOwned) {
    std::vector<unsigned char> host(8, 0);
    int frees = 0;
    {
        test_support::RecordingAllocations recording;
        BasicImage image(4, 4, common::IMAGE_GRAY);
        image.attach(host.data(), 2, 4, common::IMAGE_GRAY, 120, 130);
        // The count is read straight after attach, so it covers the release of the 4 x 4 buffer
        // and nothing that happens when the scope ends.
        frees = test_support::RecordingAllocations::frees();
        EXPECT_EQ(image.data(), host.data());
        EXPECT_FALSE(image.owns_data());
        EXPECT_EQ(image.x_resolution(), 120);
    }
    EXPECT_EQ(frees, 1);
}

}  // namespace
