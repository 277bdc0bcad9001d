/*
 * Checks the conversion between the flat ImageCApi record and BasicImage in both directions. A
 * parameterized table covers record to image, where the binary flag and the channel count together
 * choose the pixel type; separate tests cover image to record for grey, binary and four-byte
 * images. Pixels are shared and not copied either way, so the tests compare addresses or write
 * through one side and read through the other. The buffer behind a converted record must therefore
 * outlive the image that borrows it.
 */
#include "api/image_c_api_transformer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using common::BasicImage;
using ovelin::ImageCApiTransformer;

// Each row: channels, binary flag, the pixel type the record becomes.
struct RecordTypeCase {
    int channels;
    int binary;
    common::ImageType type;
};

class RecordToImage : public ::testing::TestWithParam<RecordTypeCase> {};

TEST_P(RecordToImage, BorrowsTheBufferAsTheFlagAndChannelsSay) {
    const RecordTypeCase c = GetParam();
    // Four bytes for each of the 8 x 3 pixels is enough for the widest type in the table, so one
    // buffer size serves every row.
    std::vector<unsigned char> host(4 * 8 * 3, 0);
    ImageCApi record{8, 3, 600, 600, c.channels, c.binary, host.data()};
    BasicImage image;
    ImageCApiTransformer::transform_c_api_image_to_image(record, image);
    EXPECT_EQ(image.image_type(), c.type);
    EXPECT_EQ(image.width(), 8);
    EXPECT_EQ(image.height(), 3);
    // The record says 600, yet the image reports 300: the record's resolution is not carried over.
    EXPECT_EQ(image.x_resolution(), 300);
    EXPECT_EQ(image.y_resolution(), 300);
    EXPECT_EQ(image.data(), host.data());
    EXPECT_FALSE(image.owns_data());
    // The record has no stride field, so the row length follows from the pixel type and the width
    // alone.
    EXPECT_EQ(image.bytes_per_line(), common::bytes_per_line_of(c.type, 8));
}

std::string record_to_image_name(const ::testing::TestParamInfo<RecordTypeCase>& info) {
    const RecordTypeCase& c = info.param;
    return case_names::join("Channels", c.channels, "Binary", c.binary);
}

// A nonzero flag wins over the channels, so {3, 1} and {1, 7} are both binary. With the flag at 0,
// 3 and 4 channels pick RGB and four bytes, and the other counts listed, 0, 1 and 2, give grey.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordToImage,
    ::testing::Values(RecordTypeCase{3, 1, common::IMAGE_BINARY}, RecordTypeCase{1, 7, common::IMAGE_BINARY},
                      RecordTypeCase{1, 0, common::IMAGE_GRAY}, RecordTypeCase{2, 0, common::IMAGE_GRAY},
                      RecordTypeCase{0, 0, common::IMAGE_GRAY}, RecordTypeCase{3, 0, common::IMAGE_RGB},
                      RecordTypeCase{4, 0, common::IMAGE_FOUR_BYTES}),
    record_to_image_name);

TEST(ImageToRecord, GreyImageGivesOneChannelAndSharesPixels) {
    // The constructor takes the height before the width, so (4, 5) is 5 wide and 4 high.
    BasicImage image(4, 5, common::IMAGE_GRAY, 150, 200);
    // The 9 channels and the set flag are stale values that the conversion has to overwrite.
    ImageCApi record{0, 0, 0, 0, 9, 1, nullptr};
    ImageCApiTransformer::transform_image_to_c_api_image(image, record);
    EXPECT_EQ(record.width, 5);
    EXPECT_EQ(record.height, 4);
    EXPECT_EQ(record.x_resolution, 150);
    EXPECT_EQ(record.y_resolution, 200);
    EXPECT_EQ(record.channels, 1);
    EXPECT_EQ(record.is_binary, 0);
    EXPECT_EQ(record.data, image.row(0));
    // With rows of 5 bytes, offset 7 = 1 * 5 + 2 is column 2 of row 1.
    record.data[7] = 77;
    EXPECT_EQ(image.get_pixel(2, 1), 77u);
}

TEST(ImageToRecord, BinaryImageSetsTheFlagAndKeepsTheChannelField) {
    BasicImage image(2, 40, common::IMAGE_BINARY);
    ImageCApi record{0, 0, 0, 0, 3, 0, nullptr};
    ImageCApiTransformer::transform_image_to_c_api_image(image, record);
    EXPECT_EQ(record.channels, 3);
    EXPECT_EQ(record.is_binary, 1);
    EXPECT_EQ(record.data, image.data());
}

TEST(ImageToRecord, FourByteImageHasNoRowData) {
    BasicImage image(2, 2, common::IMAGE_FOUR_BYTES);
    // The flag starts at 1 to show that it is cleared.
    ImageCApi record{0, 0, 0, 0, 0, 1, nullptr};
    ImageCApiTransformer::transform_image_to_c_api_image(image, record);
    EXPECT_EQ(record.channels, 4);
    EXPECT_EQ(record.is_binary, 0);
    EXPECT_EQ(record.data, nullptr);
}

TEST(ImageToRecord, RoundTripReachesTheSameHostBuffer) {
    std::vector<unsigned char> host(12, 5);
    ImageCApi in{2, 2, 0, 0, 3, 0, host.data()};
    BasicImage image;
    ImageCApiTransformer::transform_c_api_image_to_image(in, image);
    // A row of two RGB pixels is 6 bytes, so pixel (1,1) starts at byte 6 + 3 = 9. The highest
    // byte of 0x010203 is stored first, which puts 1 in host[9] and 3 in host[11].
    image.set_pixel(1, 1, 0x010203u);
    ImageCApi out{};
    ImageCApiTransformer::transform_image_to_c_api_image(image, out);
    EXPECT_EQ(out.data, host.data());
    EXPECT_EQ(host[9], 1);
    EXPECT_EQ(host[11], 3);
}

}  // namespace
