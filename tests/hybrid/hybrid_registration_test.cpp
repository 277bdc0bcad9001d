// The corrector without its search stages: the camera-document gate and the working image,
// the mapping of stage results to result codes with the quadrilateral's validation, the held
// corners, the filling colour of the corrected page, the down-sampled and binarized pages and
// the spatial resolution.
#include "hybrid/hybrid_registration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "api/image_c_api_transformer.h"
#include "geometric/binarization/sauvola_binarization.h"
#include "geometric/pageanalysis/apriori_pageanalysis.h"
#include "geometric/primitives/control_points.h"
#include "support/quality_pages.h"

namespace hybrid {

// The corrector's private steps, as the run functions call them.
class HybridRegistrationProbe {
public:
    // The probe holds a reference, so a temporary probe is enough for one call: what a step makes,
    // such as the working image, stays in the corrector. The corrector must outlive the probe.
    explicit HybridRegistrationProbe(HybridRegistration& corrector) : c_(corrector) {}
    // The tests below count on these answers: 1 when the working image was made, 2 when one was
    // there already, and a negative value when the page is no document. A four-byte page makes it
    // throw instead.
    int preprocessing() { return c_.preprocessing(); }
    // Takes the result a search stage would have given, so the mapping can be tested without
    // running a search. The checks run when validate is true and the corners are edge corners;
    // virtual corners skip them even then.
    int return_hybrid_result(geometric::RegistrationOutputType r, bool validate) {
        return c_.return_hybrid_result(r, validate);
    }
    int check_projective_output() { return c_.check_projective_output(); }

private:
    HybridRegistration& c_;
};

}  // namespace hybrid

namespace {

using geometric::Geocoordinate;
using hybrid::HybridRegistration;
using hybrid::HybridRegistrationProbe;

// A host page: its pixels and the record that describes them.
struct HostPage {
    // A new page is white in both layouts: a clear bit means white on a binary page, and 255 in
    // all bytes means white on the others.
    HostPage(int width, int height, int channels, bool binary = false)
        : width(width), height(height), channels(channels), binary(binary) {
        // Binary rows are padded to whole 32-bit words, so 40 pixels take (40 + 31) / 32 * 4 = 8
        // bytes. Grey and colour rows follow each other without padding.
        const int stride = binary ? (width + 31) / 32 * 4 : width * channels;
        bytes.assign(static_cast<std::size_t>(stride) * height, binary ? 0 : 255);
    }
    explicit HostPage(const common::BasicImage& page)
        : HostPage(page.width(), page.height(), page.image_type() == common::IMAGE_RGB ? 3 : 1,
                   page.image_type() == common::IMAGE_BINARY) {
        // The copy steps through both buffers with the image's own row length, so that length must
        // equal the stride the delegated constructor allocated with.
        const int stride = page.bytes_per_line();
        for (int y = 0; y < height; ++y) std::memcpy(&bytes[static_cast<std::size_t>(y) * stride], page.row(y), stride);
    }
    // The record points into bytes and owns nothing. The page must stay alive, and bytes must not
    // be resized, for as long as an image wrapped from the record is read or written.
    ImageCApi record() { return ImageCApi{width, height, 300, 300, channels, binary ? 1 : 0, bytes.data()}; }
    // For pages with whole bytes per pixel. A binary page has padded rows of bits, so the tests
    // address its bytes directly.
    unsigned char* pixel(int x, int y) { return &bytes[(static_cast<std::size_t>(y) * width + x) * channels]; }

    int width, height, channels;
    bool binary;
    std::vector<unsigned char> bytes;
};

// The holder wraps the host's record, as the corrector functions make it.
void wrap(HybridRegistration& corrector, const ImageCApi& record) {
    // The record may be a temporary, but the page behind it may not, since the holder works on the
    // host's own pixels. Wrapping a later page changes the input and leaves an existing working
    // image as it is.
    ovelin::ImageCApiTransformer::transform_c_api_image_to_image(record, corrector.input_holder());
}

// Expects four points, in the order top-left, top-right, bottom-right, bottom-left; the size rule
// and the frame corners below depend on that order.
ControlPointCorners corners_of(std::initializer_list<std::pair<int, int>> points) {
    ControlPointCorners corners{};
    int k = 0;
    for (const auto& [x, y] : points) {
        corners.x[k] = x;
        corners.y[k] = y;
        ++k;
    }
    return corners;
}

// ---- The gate and the working image ----------------------------------------------------

struct PreparationCase {
    const char* name;
    int width, height;
    int answer;  // of the preparation
    // The rate and the working size are not looked at when the answer is negative, so refused
    // pages carry zeros here.
    int rate;
    int working_width, working_height;
};

class CorrectorPreparation : public ::testing::TestWithParam<PreparationCase> {};

TEST_P(CorrectorPreparation, GatesThePageAndReducesItByAnIntegerRate) {
    const PreparationCase& c = GetParam();
    HostPage page(c.width, c.height, 1);
    HybridRegistration corrector;
    wrap(corrector, page.record());
    HybridRegistrationProbe probe(corrector);
    EXPECT_EQ(probe.preprocessing(), c.answer);
    // A refused page must leave no working image behind. The return also keeps the checks below
    // from reading through a null pointer.
    if (c.answer < 0) {
        EXPECT_EQ(corrector.working_image(), nullptr);
        return;
    }
    EXPECT_EQ(corrector.downsampling_rate(), c.rate);
    ASSERT_NE(corrector.working_image(), nullptr);
    EXPECT_EQ(corrector.working_image()->width(), c.working_width);
    EXPECT_EQ(corrector.working_image()->height(), c.working_height);
    EXPECT_EQ(corrector.working_image()->image_type(), common::IMAGE_GRAY);
    // Made once: a second preparation, even of another page, keeps it.
    HostPage other(40, 40, 1);
    wrap(corrector, other.record());
    // The answer 2 means that the image was kept. Had it been made again, its width would now be
    // the 40 of the second page.
    EXPECT_EQ(probe.preprocessing(), 2);
    EXPECT_EQ(corrector.working_image()->width(), c.working_width);
}

// The refused cases sit just past the limits: 70 / 10 = 7 passes while 71 / 10 = 7.1 does not, and
// 9 x 20 fails by its short side alone, its ratio being about 2.2. Working sizes are truncated:
// 1501 / 2 = 750 and 4000 / 3 = 1333. The limit of 1500 does not cap the working image, as 6000 x
// 4000 at rate 3 stays 2000 wide.
INSTANTIATE_TEST_SUITE_P(Sizes, CorrectorPreparation,
                         ::testing::Values(PreparationCase{"Fits1500x1000", 1500, 1000, 1, 1, 1500, 1000},
                                           PreparationCase{"OneWider1501x1000", 1501, 1000, 1, 2, 750, 500},
                                           PreparationCase{"HalvedHeightHalvesWidthToo", 3001, 3001, 1, 2, 1500, 1500},
                                           PreparationCase{"Rate3For6000x4000", 6000, 4000, 1, 3, 2000, 1333},
                                           PreparationCase{"Narrow10x70IsADocument", 10, 70, 1, 1, 10, 70},
                                           PreparationCase{"Ratio7Point1IsNot", 10, 71, -1, 0, 0, 0},
                                           PreparationCase{"ShortSideBelow10IsNot", 9, 20, -1, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CorrectorWorkingImage, IsTheWeightedGreyOfAColourPageAndBlackAndWhiteOfABinaryOne) {
    HostPage colour(30, 20, 3);
    unsigned char* p = colour.pixel(7, 5);
    p[0] = 200;
    p[1] = 100;
    p[2] = 50;
    HybridRegistration corrector;
    wrap(corrector, colour.record());
    HybridRegistrationProbe(corrector).preprocessing();
    // The weights sum to 1000 and the division truncates: (59800 + 58700 + 5700) / 1000 = 124. An
    // untouched white neighbour therefore stays exactly 255.
    EXPECT_EQ(corrector.working_image()->get_pixel(7, 5), (299u * 200 + 587u * 100 + 114u * 50) / 1000);
    EXPECT_EQ(corrector.working_image()->get_pixel(8, 5), 255u);

    HostPage binary(40, 20, 1, true);
    // A row of 40 pixels takes 8 bytes, so row 5 starts at byte 40. The highest bit is the
    // leftmost pixel, which is why 0x80 leaves (1, 5) white.
    binary.bytes[5 * 8] = 0x80;  // (0, 5) black
    HybridRegistration second;
    wrap(second, binary.record());
    HybridRegistrationProbe(second).preprocessing();
    EXPECT_EQ(second.working_image()->get_pixel(0, 5), 0u);
    EXPECT_EQ(second.working_image()->get_pixel(1, 5), 255u);
}

TEST(CorrectorWorkingImage, FourBytePagesThrowTheConversionText) {
    HostPage page(40, 30, 4);
    HybridRegistration corrector;
    wrap(corrector, page.record());
    try {
        HybridRegistrationProbe(corrector).preprocessing();
        FAIL() << "a four-byte page was prepared";
    } catch (const char* text) {
        // The conversion throws a plain C string, not a std::exception, so a handler has to catch
        // const char*. The text is compared whole, and changing a letter of it breaks this test.
        EXPECT_STREQ(text, "BGRA to grey level conversion nog implemented yet in common");
    }
    // The throw must come before a working image is stored, or a later preparation would answer 2
    // and keep a useless one.
    EXPECT_EQ(corrector.working_image(), nullptr);
}

// ---- Result codes and validation --------------------------------------------------------

// A 400 x 300 photo with held corners: a page that passes every check, and ones that fail one.
struct ValidationCase {
    const char* name;
    ControlPointCorners corners;
    geometric::RegistrationOutputType result;
    bool validate;
    // True stands for edge corners, which are validated, and false for virtual corners, which are
    // not.
    bool edge_corners;    // corner_type
    // The setter takes no argument and can only switch the rule on, so false leaves the
    // corrector's default, which accepts corners outside the photo.
    bool within;          // set_within_the_image
    float largest_share;  // minimum largest dimension share
    int expected;
};

// Covers 71300 of the photo's 120000 pixels, about 59 %, with all corners inside and no sharp
// angle. When a case with these corners is refused, the cause is the stage result and not the
// corners.
const ControlPointCorners kGood = corners_of({{40, 30}, {360, 40}, {350, 270}, {50, 260}});
// The good page with its first corner moved to x = -5, so that the frame rule is the one thing
// that can refuse it.
const ControlPointCorners kOutside = corners_of({{-5, 30}, {360, 40}, {350, 270}, {50, 260}});
// A box of 50 x 40, or 2000 of 120000 pixels, about 1.7 %. It would fail validation, so a case
// that expects 1 or 2 with it proves that no validation ran.
const ControlPointCorners kSmall = corners_of({{100, 100}, {150, 100}, {150, 140}, {100, 140}});
// The bottom side is 10 pixels long against 320 at the top, which leaves about 39 degrees at the
// top-right corner and 141 at the bottom-right. The area is still 39600 pixels, a third of the
// photo, so the angle is what fails.
const ControlPointCorners kSharp = corners_of({{40, 30}, {360, 30}, {60, 270}, {50, 270}});
// Half the photo along both axes, 200 of 400 and 150 of 300. A required share of 0.6 therefore
// refuses it and 0.4 accepts it.
const ControlPointCorners kHalf = corners_of({{100, 75}, {300, 75}, {300, 225}, {100, 225}});

class CorrectorResult : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(CorrectorResult, MapsTheStageResultAndValidatesInOrder) {
    const ValidationCase& c = GetParam();
    HostPage photo(400, 300, 1);
    HybridRegistration corrector;
    wrap(corrector, photo.record());
    // Holding the corners by hand takes the place of a search: the validation reads the held
    // corners, wherever they came from.
    corrector.reset_four_corners(c.corners);
    corrector.set_corner_type(c.edge_corners);
    if (c.within) corrector.set_within_the_image();
    corrector.set_minimum_largest_dimension_percentage(c.largest_share);
    EXPECT_EQ(HybridRegistrationProbe(corrector).return_hybrid_result(c.result, c.validate), c.expected);
}

// The stage result is mapped first: undefined gives 0, an unusable or refused search gives -1, an
// aligned page 2, and the other found results 1. Validation can then turn a 1 or 2 into -3 for a
// corner outside, -4 for the area, -5 for an angle or -6 for the largest dimension. An area
// refused by the search itself is thus -1, while one refused here is -4.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorrectorResult,
    ::testing::Values(
        ValidationCase{"UndefinedIsFailure", kGood, geometric::REGISTRATION_UNDEFINED, true, true, false, 0.1f, 0},
        ValidationCase{"NothingUsableIsRefused", kGood, geometric::REGISTRATION_NOTHING_USABLE, true, true, false, 0.1f,
                       -1},
        ValidationCase{"SearchChecksAreRefused", kGood, geometric::REGISTRATION_AREA_TOO_SMALL, true, true, false, 0.1f,
                       -1},
        ValidationCase{"ConvergingUnvalidated", kSmall, geometric::REGISTRATION_BOTH_CONVERGE, false, true, false, 0.1f,
                       1},
        ValidationCase{"VirtualCornersAreNotValidated", kSmall, geometric::REGISTRATION_BOTH_PARALLEL, true, false,
                       false, 0.1f, 1},
        ValidationCase{"EveryFoundResultIsOne", kGood, geometric::REGISTRATION_ONE_PARALLEL, true, true, false, 0.1f,
                       1},
        ValidationCase{"AlignedStaysTwoWhenValid", kGood, geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED, true, true,
                       false, 0.1f, 2},
        ValidationCase{"AlignedUnvalidatedIsTwo", kSmall, geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED, false, true,
                       false, 0.1f, 2},
        ValidationCase{"AlignedButSmall", kSmall, geometric::REGISTRATION_BOTH_PARALLEL_ALIGNED, true, true, false,
                       0.1f, -4},
        ValidationCase{"OutsideIsAcceptedByDefault", kOutside, geometric::REGISTRATION_BOTH_CONVERGE, true, true, false,
                       0.1f, 1},
        ValidationCase{"OutsideWithinTheImage", kOutside, geometric::REGISTRATION_BOTH_CONVERGE, true, true, true, 0.1f,
                       -3},
        ValidationCase{"SharpAngle", kSharp, geometric::REGISTRATION_BOTH_CONVERGE, true, true, false, 0.1f, -5},
        ValidationCase{"TooSmall", kSmall, geometric::REGISTRATION_ONE_CONVERGES, true, true, false, 0.1f, -4},
        ValidationCase{"LargestDimensionTooSmall", kHalf, geometric::REGISTRATION_BOTH_CONVERGE, true, true, false,
                       0.6f, -6},
        ValidationCase{"LargestDimensionLargeEnough", kHalf, geometric::REGISTRATION_BOTH_CONVERGE, true, true, false,
                       0.4f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CorrectorValidation, ChecksTheImageFrameWhenNoCornersAreHeld) {
    HostPage photo(400, 300, 1);
    HybridRegistration corrector;
    wrap(corrector, photo.record());
    EXPECT_EQ(HybridRegistrationProbe(corrector).check_projective_output(), 1);
    // The frame runs through the centres of the outermost pixels, so a width of 400 ends at 399.
    // With no corners given, the check judges this frame, and it passes.
    EXPECT_EQ(corrector.corners(), (std::vector<Geocoordinate<float>>{{0, 0}, {399, 0}, {399, 299}, {0, 299}}));
}

// ---- Held corners ------------------------------------------------------------------------

TEST(CorrectorCorners, ReplacedOnlyWhenDifferentCornersReplaceHeldOnes) {
    HostPage photo(400, 300, 1);
    HybridRegistration corrector;
    wrap(corrector, photo.record());
    corrector.reset_four_corners(kGood);  // none held: taken, not "replaced"
    EXPECT_FALSE(corrector.corners_replaced());
    ControlPointCorners read{};
    corrector.obtain_four_corners(read);
    EXPECT_TRUE(read == kGood);
    // A host may read the corners and hand them straight back. That must not count as moving them,
    // because the flag decides how the corrected page is filled.
    corrector.reset_four_corners(read);  // the same corners: nothing replaced
    EXPECT_FALSE(corrector.corners_replaced());
    corrector.reset_four_corners(kHalf);
    EXPECT_TRUE(corrector.corners_replaced());
    corrector.reset_four_corners(kHalf);
    // The flag describes the last call alone: giving the same corners again clears what the call
    // before had set.
    EXPECT_FALSE(corrector.corners_replaced());
}

TEST(CorrectorCorners, AreTheFrameWithoutAnyAndNoneWithoutAPage) {
    HybridRegistration corrector;
    // Odd values, so that a write to any of the eight numbers would show: without a page the call
    // has to leave its argument alone.
    ControlPointCorners untouched = corners_of({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    corrector.obtain_four_corners(untouched);
    EXPECT_TRUE(untouched == corners_of({{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
    // Unlike the corners, the size is written even without a page; starting from -1 shows that the
    // zeros come from the call.
    int width = -1, height = -1;
    corrector.obtain_corrected_img_dimension(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    HostPage photo(64, 48, 3);
    wrap(corrector, photo.record());
    ControlPointCorners frame{};
    corrector.obtain_four_corners(frame);
    EXPECT_TRUE(frame == corners_of({{0, 0}, {63, 0}, {63, 47}, {0, 47}}));
    // The frame's page: trunc(0.5 63 + 0.5 63 + 1.5) = 64 wide, 48 high.
    corrector.obtain_corrected_img_dimension(width, height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
}

TEST(CorrectorCorners, SizeTheCorrectedPageByTheRule) {
    HybridRegistration corrector;
    HostPage photo(2000, 1000, 1);
    wrap(corrector, photo.record());
    // This overload sizes the corners it is passed, so none have to be held. Adding 1 counts the
    // pixels at both ends of a side and adding 0.5 rounds: points 1000 apart span 1001 pixels.
    int width = 0, height = 0;
    // Sides 1000 and 800 of an upright rectangle: 1000 / 2 + 1000 / 2 + 1.5 truncated.
    corrector.obtain_corrected_img_dimension({{100, 100}, {1100, 100}, {1100, 900}, {100, 900}}, width, height);
    EXPECT_EQ(width, 1001);
    EXPECT_EQ(height, 801);
    // Top 300, bottom sqrt(300^2 + 8^2) = 300.107 (150 + 150.05 + 1.5), right 13 and left 5
    // (6.5 + 2.5 + 1.5).
    corrector.obtain_corrected_img_dimension({{0, 0}, {300, 0}, {300, 13}, {0, 5}}, width, height);
    EXPECT_EQ(width, 301);
    EXPECT_EQ(height, 10);
}

// ---- The corrected page and its filling --------------------------------------------------

// A 60 x 40 page with its top-left corner given 10 pixels beyond the photo, so the corrected
// page's first pixel lies outside and takes the filling colour. The other corners lie on
// pixels of known value.
class CorrectorFilling : public ::testing::Test {
protected:
    static constexpr int kW = 60, kH = 40;
    // The first corner has no pixel in the photo, which leaves three for the choice of a filling
    // colour. The corrected page measures 58 x 39: the top and bottom sides, 61.2 and 52.2,
    // average 56.7, and the right and left, 33.4 and 42.1, average 37.7, with 1.5 added and the
    // rest cut off.
    const ControlPointCorners kCorners = corners_of({{-10, -10}, {50, 2}, {55, 35}, {3, 30}});

    // The photo with the corner pixels set: (50, 2), (55, 35) and (3, 30).
    HostPage photo(int channels, std::vector<std::vector<unsigned char>> corner_pixels) {
        HostPage page(kW, kH, channels);
        for (std::size_t i = 0; i < page.bytes.size(); ++i) page.bytes[i] = 90;
        // These must stay the last three points of kCorners. If one moves alone, the filling reads
        // the background of 90 instead of the value set here.
        const std::pair<int, int> at[3] = {{50, 2}, {55, 35}, {3, 30}};
        for (int k = 0; k < 3; ++k)
            std::memcpy(page.pixel(at[k].first, at[k].second), corner_pixels[k].data(), channels);
        return page;
    }
    // Corrects with the corners, replacing the held frame first when replaced is set; returns
    // the first output pixel.
    std::vector<unsigned char> first_pixel(HybridRegistration& corrector, HostPage& page, bool replaced) {
        wrap(corrector, page.record());
        if (replaced) {
            // Reading the corners makes the corrector hold the photo's frame, so the reset that
            // follows replaces something. Without this step the corners are taken as the first
            // ones and the flag stays false.
            ControlPointCorners frame{};
            corrector.obtain_four_corners(frame);
        }
        corrector.reset_four_corners(kCorners);
        EXPECT_EQ(corrector.corners_replaced(), replaced);
        int width = 0, height = 0;
        // The size depends on the held corners, so it is asked after they are set and before the
        // output page is allocated.
        corrector.obtain_corrected_img_dimension(width, height);
        const bool binary = page.binary;
        HostPage out(width, height, page.channels, binary);
        common::BasicImage output;
        ImageCApi record = out.record();
        // The output wraps the bytes of out, and the correction has to write into them in place,
        // since the result is read from there.
        ovelin::ImageCApiTransformer::transform_c_api_image_to_image(record, output);
        EXPECT_TRUE(corrector.perform_correction(output));
        // The first pixel is the highest bit of the first byte: 1 is black and 0 is white.
        if (binary) return {static_cast<unsigned char>(out.bytes[0] >> 7)};
        return std::vector<unsigned char>(out.bytes.begin(), out.bytes.begin() + page.channels);
    }
};

TEST_F(CorrectorFilling, UsesTheHostsColourFirst) {
    const unsigned char colour[3] = {10, 200, 30};
    // The bright corner pixels are a trap: with replaced corners and no host colour, 250 would be
    // the filling.
    HostPage page = photo(3, {{250, 250, 250}, {240, 240, 240}, {230, 230, 230}});
    HybridRegistration corrector;
    corrector.set_filling_color(colour);
    EXPECT_EQ(first_pixel(corrector, page, true), (std::vector<unsigned char>{10, 200, 30}));
    corrector.set_filling_color(nullptr);  // keeps the colour
    // The same corrector already holds these corners, so the reset replaces nothing, hence false.
    EXPECT_EQ(first_pixel(corrector, page, false), (std::vector<unsigned char>{10, 200, 30}));

    HostPage grey = photo(1, {{250}, {240}, {230}});
    HybridRegistration grey_corrector;
    grey_corrector.set_filling_color(colour);
    // A grey page takes the first of the three bytes, 10, and not a weighted mean of them.
    EXPECT_EQ(first_pixel(grey_corrector, grey, true), (std::vector<unsigned char>{10}));
}

TEST_F(CorrectorFilling, FillsABinaryPageWhiteWhateverTheHostsColour) {
    const unsigned char black[3] = {0, 0, 0};
    HostPage page(kW, kH, 1, true);
    // With no white pixel in the photo, a white first pixel can come from the filling alone.
    for (unsigned char& byte : page.bytes) byte = 0xff;  // all black
    HybridRegistration corrector;
    corrector.set_filling_color(black);
    EXPECT_EQ(first_pixel(corrector, page, false), (std::vector<unsigned char>{0}));  // bit clear: white
}

TEST_F(CorrectorFilling, TakesTheBrightestCornerPixelAfterTheHostMovedTheCorners) {
    // Grey: the largest byte under the three corners inside the photo.
    HostPage grey = photo(1, {{120}, {210}, {180}});
    HybridRegistration grey_corrector;
    // Two conditions lead here: no colour set by the host, and held corners replaced by different
    // ones.
    EXPECT_EQ(first_pixel(grey_corrector, grey, true), (std::vector<unsigned char>{210}));
    // Colour: the pixel of greatest luminance, not the largest bytes: (0, 0, 255) is 29,
    // (100, 100, 100) is 100, (200, 0, 0) is 59.
    HostPage colour = photo(3, {{0, 0, 255}, {100, 100, 100}, {200, 0, 0}});
    HybridRegistration colour_corrector;
    EXPECT_EQ(first_pixel(colour_corrector, colour, true), (std::vector<unsigned char>{100, 100, 100}));
}

TEST_F(CorrectorFilling, TakesThePagesBorderOtherwise) {
    // Corners taken without replacing: the automatic colour, the page's own grey 90 (no
    // corner pixel of 250 reaches it).
    HostPage grey = photo(1, {{250}, {250}, {250}});
    HybridRegistration corrector;
    // Passing false is what separates this from the test before: the corners are the same and
    // brighter still, yet they are ignored because nothing was replaced.
    EXPECT_EQ(first_pixel(corrector, grey, false), (std::vector<unsigned char>{90}));
}

// ---- Down-sampled and binarized pages -----------------------------------------------------

TEST(CorrectorDownsampledPage, NeedsTheWorkingImageAndTakesTheCornersOverTheRate) {
    HostPage photo(3000, 1200, 1);  // rate 2, working image 1500 x 600
    // Blackens x 1000 to 1999 and y 400 to 799 of the photo, which rate 2 turns into 500 to 999
    // and 200 to 399 of the working image.
    for (int y = 400; y < 800; ++y) std::memset(photo.pixel(1000, y), 0, 1000);
    HybridRegistration corrector;
    wrap(corrector, photo.record());
    corrector.reset_four_corners(corners_of({{800, 200}, {2200, 200}, {2200, 1000}, {800, 1000}}));
    int width = 0, height = 0;
    corrector.obtain_corrected_downsampled_img_dimension(width, height);
    // The held corners are ignored at this point; by the size rule they would give 1401 x 801.
    EXPECT_EQ(width, 3000);  // no working image yet: the photo's size
    EXPECT_EQ(height, 1200);
    common::BasicImage untouched(10, 10, common::IMAGE_GRAY);
    untouched.fill_white();
    EXPECT_FALSE(corrector.perform_correction_on_downsampled_gray_image(untouched));

    ASSERT_EQ(HybridRegistrationProbe(corrector).preprocessing(), 1);
    corrector.obtain_corrected_downsampled_img_dimension(width, height);
    EXPECT_EQ(width, 701);  // (400, 100) to (1100, 500): 700 + 1.5 and 400 + 1.5
    EXPECT_EQ(height, 401);
    // An empty image is enough here, as the correction gives it the size of the corrected page.
    common::BasicImage page;
    ASSERT_TRUE(corrector.perform_correction_on_downsampled_gray_image(page));
    ASSERT_EQ(page.width(), 701);
    ASSERT_EQ(page.height(), 401);
    // The dark block, (500, 200) to (1000, 400) in the working image, lands at (100, 100)
    // to (600, 300) of the page, give or take the sampling's step of 700 / 701.
    EXPECT_EQ(page.get_pixel(350, 200), 0u);
    EXPECT_EQ(page.get_pixel(50, 50), 255u);
    EXPECT_EQ(page.get_pixel(650, 350), 255u);
}

TEST(CorrectorBinarizedPage, FollowsTheBinarizationSettings) {
    common::BasicImage corrected = quality_pages::white_page(300, 120);
    quality_pages::draw_row(corrected, 10, 20, 30, 5, quality_pages::kTwoLevel);
    HybridRegistration corrector;
    // Captures the corrector by reference, so each call uses the settings made up to that moment.
    auto binarized = [&] {
        common::BasicImage out;
        EXPECT_TRUE(corrector.obtain_binarized_corrected_image(corrected, out));
        EXPECT_EQ(out.image_type(), common::IMAGE_BINARY);
        return out;
    };
    auto sauvola = [&](int window, float k) {
        common::BasicImage out;
        geometric::SauvolaBinarization reference(&corrected, &out);
        reference.sauvolaPara_.windowSize_ = window;
        reference.sauvolaPara_.k_ = k;
        reference.run_binarization();
        return out;
    };
    // Defaults: Sauvola with window 35 and k 0.1, not the binarization's own k of 0.2.
    EXPECT_TRUE(binarized().equals(sauvola(35, 0.1f)));
    // Shows that this page reacts to k. If it did not, the equality above would hold for a wrong
    // default as well.
    EXPECT_FALSE(sauvola(35, 0.1f).equals(sauvola(35, 0.9f)));
    corrector.set_binarization_window(9);
    // A k above the range is clamped to 0.99 instead of refused, and the comparison below uses the
    // clamped value.
    corrector.set_binarization_k(1.5f);  // 0.99
    EXPECT_TRUE(binarized().equals(sauvola(9, 0.99f)));
    corrector.set_binarization_method(7);  // the multi-scale method
    // The setter does not store the 7 as given; the method reads back as 1.
    EXPECT_EQ(corrector.binarization_method(), 1);
    const common::BasicImage multi_scale = binarized();
    EXPECT_EQ(multi_scale.width(), 300);
    // The window and k are still set to 9 and 0.99, so a result equal to Sauvola's would mean that
    // the method had not switched.
    EXPECT_FALSE(multi_scale.equals(sauvola(9, 0.99f)));
}

// ---- Resolution -------------------------------------------------------------------------

common::BasicImage text_page() {
    common::BasicImage page = quality_pages::white_page(600, 300);
    for (int row = 0; row < 6; ++row) quality_pages::draw_row(page, 20, 20 + row * 45, 22, 18, quality_pages::kFlat);
    return page;
}

TEST(CorrectorResolution, ReadsTheTextOfTheGivenPage) {
    const common::BasicImage page = text_page();
    geometric::AprioriPageanalysis analysis(&page, nullptr);
    ASSERT_TRUE(analysis.run_page_analysis());
    const int expected = analysis.obtain_spatial_resolution();
    // The static overload needs no corrector and applies no rate, so it must equal the analysis
    // run directly on the page.
    EXPECT_EQ(HybridRegistration::estimate_spatial_resolution(page), expected);

    common::BasicImage colour;
    colour.assign_rgb_from_gray(page);
    EXPECT_EQ(HybridRegistration::estimate_spatial_resolution(colour), expected);

    common::BasicImage blank = quality_pages::white_page(200, 100);
    // A page without text has nothing to measure, and the estimate falls back to 300.
    EXPECT_EQ(HybridRegistration::estimate_spatial_resolution(blank), 300);
    common::BasicImage four(100, 50, common::IMAGE_FOUR_BYTES);
    // Four-byte pages get the same fallback here, while the preparation throws for them.
    EXPECT_EQ(HybridRegistration::estimate_spatial_resolution(four), 300);
}

TEST(CorrectorResolution, LeavesABinaryHostPageAsItWas) {
    // The area analysis dilates its page: it must work on a copy of the host's bits.
    HostPage page(quality_pages::binary_of(text_page()));
    const std::vector<unsigned char> before = page.bytes;
    common::BasicImage wrapped;
    ImageCApi record = page.record();
    // The wrapped image shares the host's bytes, so a dilation done in place would show up in
    // page.bytes.
    ovelin::ImageCApiTransformer::transform_c_api_image_to_image(record, wrapped);
    const int dpi = HybridRegistration::estimate_spatial_resolution(wrapped);
    EXPECT_GT(dpi, 0);
    EXPECT_EQ(page.bytes, before);
}

TEST(CorrectorResolution, OfTheHeldPageComesFromTheWorkingImageTimesTheRate) {
    HybridRegistration corrector;
    EXPECT_EQ(corrector.estimate_spatial_resolution(), 300);  // no working image
    // The text page twice as large: rate 2 gives back the page's text size.
    common::BasicImage page = quality_pages::white_page(1800, 600);
    for (int row = 0; row < 6; ++row) quality_pages::draw_row(page, 40, 40 + row * 90, 44, 18, quality_pages::kFlat);
    HostPage photo(page);
    wrap(corrector, photo.record());
    ASSERT_EQ(HybridRegistrationProbe(corrector).preprocessing(), 1);
    ASSERT_EQ(corrector.downsampling_rate(), 2);
    geometric::AprioriPageanalysis analysis(corrector.working_image(), nullptr);
    ASSERT_TRUE(analysis.run_page_analysis());
    // The analysis sees the text at half its size, so its resolution is half the page's and has to
    // be multiplied by the rate.
    EXPECT_EQ(corrector.estimate_spatial_resolution(), 2 * analysis.obtain_spatial_resolution());
}

// ---- A later page --------------------------------------------------------------------------

TEST(CorrectorLaterPage, SamplesTheNewPageAndNeverTheFreedOne) {
    HybridRegistration corrector;
    auto first = std::make_unique<HostPage>(200, 100, 1);
    wrap(corrector, first->record());
    ASSERT_EQ(HybridRegistrationProbe(corrector).preprocessing(), 1);
    first.reset();  // the host frees the first page
    HostPage second(200, 100, 1);
    // The first page was white, so a 255 in the result would betray pixels taken from it or from
    // the working image, which is still the one made from it.
    for (unsigned char& v : second.bytes) v = 77;
    wrap(corrector, second.record());
    corrector.reset_four_corners(corners_of({{10, 10}, {190, 10}, {190, 90}, {10, 90}}));
    common::BasicImage page;
    ASSERT_TRUE(corrector.perform_correction(page));
    // The centre of the 181 x 81 corrected page. The second page has one level throughout, so
    // interpolation cannot change the 77.
    EXPECT_EQ(page.get_pixel(90, 40), 77u);
}

}  // namespace
