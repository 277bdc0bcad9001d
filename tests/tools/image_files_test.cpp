// Photos in and pages out: what the host program reads from PNG and JPEG files, and what it
// writes, pixel for pixel where the format is lossless.
#include "image_files.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace {

using tool::Raster;

// Neighbouring bytes differ by 7 and the pattern repeats only after 251 bytes (index 36 gives 252
// % 251 = 1), so a shifted row or swapped channels cannot go unnoticed in a comparison.
Raster gradient(int width, int height, int channels) {
    Raster raster = channels == 3 ? Raster::colour(width, height) : Raster::grey(width, height);
    for (std::size_t i = 0; i < raster.pixels.size(); ++i) raster.pixels[i] = static_cast<unsigned char>(i * 7 % 251);
    return raster;
}

// A PNG written through libpng directly, in a format the library never writes itself.
void write_png_as(const std::string& path, int width, int height, png_uint_32 format, const void* pixels) {
    png_image image;
    // libpng's simplified interface wants the structure cleared and its version set before use;
    // the remaining fields describe the pixels handed over.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    // The first 0 keeps 16-bit samples at 16 bits, the second says that rows follow each other
    // without gaps. A failure here ends only this helper, with the test marked as failed.
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr)) << image.message;
}

class ImageFiles : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (tree_ / name).string(); }
    test_support::TempTree tree_;
};

TEST_F(ImageFiles, PngKeepsGreyAndColourPixelsExactly) {
    for (int channels : {1, 3}) {
        // Rows of 37 or 111 bytes are not multiples of 4, so row padding slipping into the pixels
        // would show.
        const Raster written = gradient(37, 23, channels);
        // The upper-case ending must be accepted as well. The second round overwrites the file of
        // the first.
        tool::write_image(path("page.PNG"), written);
        const Raster read = tool::read_image(path("page.PNG"));
        EXPECT_EQ(read.width, 37);
        EXPECT_EQ(read.height, 23);
        EXPECT_EQ(read.channels, channels);
        EXPECT_FALSE(read.binary);
        EXPECT_EQ(read.pixels, written.pixels) << channels << " channels";
    }
}

TEST_F(ImageFiles, JpegComesBackCloseAndOfItsType) {
    Raster written = Raster::colour(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // Smooth ramps, as JPEG keeps these well while hard edges would ring. The largest
            // values, 63 * 4 = 252 and 47 * 5 = 235, still fit into a byte.
            unsigned char* p = &written.pixels[(y * 64 + x) * 3];
            p[0] = static_cast<unsigned char>(x * 4);
            p[1] = static_cast<unsigned char>(y * 5);
            p[2] = 128;
        }
    tool::write_image(path("photo.jpeg"), written);
    const Raster read = tool::read_image(path("photo.jpeg"));
    ASSERT_EQ(read.channels, 3);
    ASSERT_EQ(read.pixels.size(), written.pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < read.pixels.size(); ++i)
        worst = std::max(worst, std::abs(read.pixels[i] - written.pixels[i]));
    // The bound holds for the worst single byte. Swapped red and blue would break it at once: at
    // (0, 0) they are 0 and 128.
    EXPECT_LE(worst, 12);

    tool::write_image(path("grey.jpg"), gradient(30, 20, 1));
    EXPECT_EQ(tool::read_image(path("grey.jpg")).channels, 1);
}

TEST_F(ImageFiles, BinaryPagesAreWrittenAsBlackAndWhiteGrey) {
    // Bits in the library's layout: a set bit is black, rows padded to 4 bytes.
    Raster page = Raster::bilevel(10, 3);
    // 10 pixels need 2 bytes, rounded up to 4; the offsets 4 and 8 below are the starts of rows 1
    // and 2.
    ASSERT_EQ(page.row_bytes(), 4);
    page.pixels[0] = 0x80;      // (0, 0)
    // The highest bit is the leftmost pixel, so x = 9 is the second bit of the row's second byte.
    page.pixels[4 + 1] = 0x40;  // (9, 1)
    page.pixels[8 + 1] = 0xff;  // padding bits beyond x = 9 are not pixels
    tool::write_image(path("bits.png"), page);
    const Raster read = tool::read_image(path("bits.png"));
    ASSERT_EQ(read.channels, 1);
    ASSERT_EQ(read.pixels.size(), 30u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) {
            // In the last row 0xff sets x = 8 to 15, of which only 8 and 9 exist.
            const bool black = (y == 0 && x == 0) || (y == 1 && x == 9) || (y == 2 && x >= 8);
            EXPECT_EQ(read.pixels[y * 10 + x], black ? 0 : 255) << x << ", " << y;
        }
}

TEST_F(ImageFiles, TransparentPngsLieOnWhiteAndWideOnesShrinkToBytes) {
    // The transparent pixel is black underneath, so it comes out white only if alpha is really
    // applied; simply dropping alpha would give 0, 0, 0.
    const unsigned char rgba[2 * 4] = {0, 0, 0, 0, 10, 20, 30, 255};  // transparent, then opaque
    write_png_as(path("alpha.png"), 2, 1, PNG_FORMAT_RGBA, rgba);
    const Raster read = tool::read_image(path("alpha.png"));
    ASSERT_EQ(read.channels, 3);
    EXPECT_EQ(read.pixels, (std::vector<unsigned char>{255, 255, 255, 10, 20, 30}));

    // The two ends of the 16-bit range map to 0 and 255 whatever tone curve the conversion uses.
    const unsigned short linear[2] = {0, 65535};
    write_png_as(path("wide.png"), 2, 1, PNG_FORMAT_LINEAR_Y, linear);
    const Raster grey = tool::read_image(path("wide.png"));
    ASSERT_EQ(grey.channels, 1);
    EXPECT_EQ(grey.pixels, (std::vector<unsigned char>{0, 255}));
}

TEST_F(ImageFiles, ThePictureIsToldByItsBytesNotItsName) {
    tool::write_image(path("page.png"), gradient(8, 8, 1));
    // If the ending decided, this PNG would go to the JPEG decoder and fail.
    boost::filesystem::rename(tree_ / "page.png", tree_ / "page.jpg");
    EXPECT_EQ(tool::read_image(path("page.jpg")).pixels, gradient(8, 8, 1).pixels);
}

TEST_F(ImageFiles, APngClaimingHugeSidesIsRefusedBeforeAnyAllocation) {
    // A valid header of 60000 x 60000 pixels and no data.
    tool::write_image(path("small.png"), gradient(4, 4, 1));
    std::string bytes;
    {
        std::ifstream in(path("small.png"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // IHDR data starts at byte 16: width and height big-endian, then the chunk's CRC at 29.
    const unsigned char side[4] = {0, 0, 0xea, 0x60};
    std::memcpy(&bytes[16], side, 4);
    std::memcpy(&bytes[20], side, 4);
    // A chunk's CRC covers its type and its data: 4 + 13 bytes from offset 12. It has to be right,
    // or the file could be refused as corrupt before its size is looked at.
    const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(&bytes[12]), 17);
    // Stored with the highest byte first, by shifts of 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    std::ofstream(path("huge.png"), std::ios::binary) << bytes;
    try {
        tool::read_image(path("huge.png"));
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "a 60000 x 60000 picture was read";
    } catch (const tool::ImageFileError& error) {
        EXPECT_NE(std::string(error.what()).find("too large (60000 x 60000)"), std::string::npos) << error.what();
    }
}

TEST_F(ImageFiles, RecordsDescribeTheRaster) {
    Raster colour = Raster::colour(5, 4);
    const ImageCApi record = colour.record();
    EXPECT_EQ(record.width, 5);
    EXPECT_EQ(record.height, 4);
    EXPECT_EQ(record.channels, 3);
    EXPECT_EQ(record.is_binary, 0);
    // The record points into the raster's own pixels, so it is usable only while the raster lives
    // and its pixels are not reallocated.
    EXPECT_EQ(record.data, colour.pixels.data());
    Raster bits = Raster::bilevel(33, 2);
    // 33 bits need 5 bytes, rounded up to 8.
    EXPECT_EQ(bits.row_bytes(), 8);
    EXPECT_EQ(bits.record().is_binary, 1);
}

}  // namespace
