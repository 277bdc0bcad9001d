// The corrector functions as a host calls them: every setter with its clamping, the
// vanishing-point record of a corrector that never ran, the given-corners road for each kind
// of photo, and no exception leaving any function, memory running out included.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "api/ovelin.h"
#include "hybrid/hybrid_registration.h"
#include "support/allocation_guards.h"
#include "support/quality_pages.h"

namespace {

using hybrid::HybridRegistration;

// Creates a corrector and destroys it at the end of the scope, so each test or loop round that
// declares one starts from fresh defaults. As the destructor always destroys the handle, it must
// not be copied.
struct CorrectorHandle {
    CorrectorHandle() : handle(corrector_create()) {}
    ~CorrectorHandle() { destroy_corrector(handle); }
    // Reaches the class behind the handle, to read what the C setters stored; the unchecked cast
    // needs a non-null handle.
    HybridRegistration& object() const { return *static_cast<HybridRegistration*>(handle); }
    void* handle;
};

// ---- Setters ----------------------------------------------------------------------------

struct SetterCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void(void*)> set;
    // Returns double whatever the field's type, so that one table can cover floats, integers,
    // enumerations and flags.
    std::function<double(const HybridRegistration&)> stored;
    // Float settings are expected as float literals widened to double; 0.01 in place of 0.01f
    // would not compare equal.
    double expected;
};

class CorrectorSetter : public ::testing::TestWithParam<SetterCase> {};

// Each row gets its own corrector, so no setting carries over, and a row with an empty setter
// checks the default.
TEST_P(CorrectorSetter, StoresItsValueAsTheTableSays) {
    CorrectorHandle corrector;
    ASSERT_NE(corrector.handle, nullptr);
    GetParam().set(corrector.handle);
    EXPECT_EQ(GetParam().stored(corrector.object()), GetParam().expected);
}

double k_of(const HybridRegistration& c) { return c.binarization_k(); }
double method_of(const HybridRegistration& c) { return c.binarization_method(); }
double window_of(const HybridRegistration& c) { return c.binarization_window(); }
double area_of(const HybridRegistration& c) { return c.parameters().minimum_aoi_area; }
double edge_corners_of(const HybridRegistration& c) { return c.parameters().corner_type; }
double hybrid_of(const HybridRegistration& c) { return c.hybrid_method(); }

// Out-of-range values are treated in two ways here. The binarization setters replace them, so a k
// of 1.5 becomes 0.99 while exactly 1 is kept, and a window of 0 becomes 3. The area setter
// ignores them, so its rows expect the default 0.05 to remain.
const SetterCase kSetters[] =
    {
        {"KBelowZero", [](void* c) { set_binarization_k(c, -0.5f); }, k_of, 0.01f},
        {"KAboveOne", [](void* c) { set_binarization_k(c, 1.5f); }, k_of, 0.99f},
        {"KOne", [](void* c) { set_binarization_k(c, 1.0f); }, k_of, 1.0f},
        {"KDefault", [](void*) {}, k_of, 0.1f},
        {"MethodSeven", [](void* c) { set_binarization_method(c, 7); }, method_of, 1},
        {"MethodTwo", [](void* c) { set_binarization_method(c, 2); }, method_of, 1},
        {"MethodMinusTwo", [](void* c) { set_binarization_method(c, -2); }, method_of, 0},
        {"WindowZero", [](void* c) { set_binarization_window(c, 0); }, window_of, 3},
        {"WindowOne", [](void* c) { set_binarization_window(c, 1); }, window_of, 1},
        {"WindowDefault", [](void*) {}, window_of, 35},
        {"AreaBelowTheLimitIgnored", [](void* c) { set_minimum_aoi_area(c, 0.0009f); }, area_of, 0.05f},
        // The float 0.001 widened to double lies just above the double 0.001.
        {"AreaAtTheFloatLimitTaken", [](void* c) { set_minimum_aoi_area(c, 0.001f); }, area_of, 0.001f},
        {"AreaNegativeIgnored", [](void* c) { set_minimum_aoi_area(c, -1.0f); }, area_of, 0.05f},
        {"CornerTypeTwoIsVirtual", [](void* c) { set_corner_type(c, 2); }, edge_corners_of, 0},
        {"CornerTypeOneIsEdge",
         [](void* c) {
    // Moves away from 1 first, so the second call must be what stores it.
    set_corner_type(c, 0);
    set_corner_type(c, 1);
         },
         edge_corners_of, 1},
        {"RegistrationZeroIsEdgesOnly", [](void* c) { set_registration_method(c, 0); }, hybrid_of, 0},
        {"RegistrationNegativeIsEdgesOnly", [](void* c) { set_registration_method(c, -4); }, hybrid_of, 0},
        {"RegistrationFiveIsHybrid",
         [](void* c) {
    // Switches to edges only first, so that the final 1 cannot be a leftover default.
    set_registration_method(c, 0);
    set_registration_method(c, 5);
         },
         hybrid_of, 1},
                 {"AngleDisparityUnchecked", [](void* c) { set_angle_disparity(c, -3.0f, 400.0f); },
                  [](const HybridRegistration& c) {
    // Packs both angles into one number: -3 * 1000 + 400 = -2600. Swapped arguments would give
    // 399997 instead.
    return c.parameters().horizontal_angle_disparity * 1000.0 + c.parameters().vertical_angle_disparity;
                  },
                  -3000.0 + 400.0},
    {"MinimumAngleUnchecked", [](void* c) { set_minimum_quadrilateral_angle(c, 120.0f); },
     [](const HybridRegistration& c) { return c.parameters().minimum_quadrilateral_angle; }, 120.0},
    {"LargestDimensionWidened", [](void* c) { set_minimum_largest_dimension_percentage_threshold(c, 0.3f); },
     [](const HybridRegistration& c) { return c.parameters().minimum_largest_dimension_percentage; },
     static_cast<double>(0.3f)},
    {"WithinTheImageStays",
     [](void* c) {
    // Called twice to show that the second call does not switch the flag off again.
    set_within_the_image(c);
    set_within_the_image(c);
     },
     [](const HybridRegistration& c) { return c.parameters().within_the_image; }, 1},
    };

INSTANTIATE_TEST_SUITE_P(Table, CorrectorSetter, ::testing::ValuesIn(kSetters),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Records -------------------------------------------------------------------------------

TEST(CorrectorFunctions, WriteTheVanishingPointsOfAFreshCorrectorAndLeaveTheUnusedWords) {
    CorrectorHandle corrector;
    VanishingPointCApi points;
    // Fills the record with a known byte, so that bytes the function does not write can be
    // recognized afterwards.
    std::memset(&points, 0xa5, sizeof points);
    obtain_vanishing_point(corrector.handle, &points);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&points);
    // These are the four bytes before x in each half: 4 .. 7 in the horizontal one, and the same
    // place 32 bytes later, 36 .. 39, in the vertical one.
    for (int offset : {4, 5, 6, 7, 36, 37, 38, 39}) EXPECT_EQ(bytes[offset], 0xa5) << "byte " << offset;
    for (const VanishingPointDirectionCApi* half : {&points.horizontal, &points.vertical}) {
        EXPECT_EQ(half->found, 0);
        EXPECT_EQ(half->x, 0.0);
        EXPECT_EQ(half->y, 0.0);
        EXPECT_EQ(half->parallel, 0);
    }
    // Even with nothing found the boundary angles are filled in, 0 for horizontal and 90 for
    // vertical, so a host cannot take them as a sign of success.
    EXPECT_EQ(points.horizontal.boundary_angle, 0.0f);
    EXPECT_EQ(points.vertical.boundary_angle, 90.0f);
    // Offsets as the host reads them.
    EXPECT_EQ(offsetof(VanishingPointCApi, vertical), 32u);
    // The host relies on this layout, so adding or reordering fields in the record breaks callers
    // even where this code still compiles.
    EXPECT_EQ(offsetof(VanishingPointDirectionCApi, x), 8u);
    EXPECT_EQ(offsetof(VanishingPointDirectionCApi, boundary_angle), 28u);
}

TEST(CorrectorFunctions, DoNothingWithoutAHandleOrRecord) {
    destroy_corrector(nullptr);
    ControlPointCorners corners = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // -7 is a value that no call here should produce, so it shows whether an output was written.
    int32_t width = -7, height = -7, dpi = -7;
    unsigned char pixels[16] = {};
    ImageCApi record{4, 4, 300, 300, 1, 0, pixels};
    const unsigned char colour[3] = {1, 2, 3};
    // Each call gets a null handle with otherwise usable arguments, apart from the vanishing-point
    // call, which has no record either.
    obtain_four_corners(nullptr, &corners);
    reset_four_corners(nullptr, &corners);
    obtain_vanishing_point(nullptr, nullptr);
    estimate_spatial_resolution(nullptr, &record, &dpi);
    obtain_corrected_img_dimension(nullptr, &width, &height);
    obtain_corrected_img_dimension_given_corners(nullptr, &corners, &width, &height);
    obtain_downsampled_corrected_img_dimension(nullptr, &width, &height);
    obtain_corrected_image(nullptr, &record);
    obtain_corrected_image_given_corners(nullptr, &record, &corners, &record);
    obtain_downsampled_corrected_image(nullptr, &record);
    obtain_binarized_corrected_image(nullptr, &record, &record);
    set_angle_disparity(nullptr, 1, 1);
    set_binarization_k(nullptr, 1);
    set_binarization_method(nullptr, 1);
    set_binarization_window(nullptr, 1);
    set_corner_type(nullptr, 1);
    set_filling_color(nullptr, colour);
    set_minimum_aoi_area(nullptr, 1);
    set_minimum_largest_dimension_percentage_threshold(nullptr, 1);
    set_minimum_quadrilateral_angle(nullptr, 1);
    set_registration_method(nullptr, 1);
    set_within_the_image(nullptr);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(dpi, -7);
    EXPECT_EQ(corners.x[0], 1);

    CorrectorHandle corrector;
    // A record with sizes but no pixel pointer has to be turned down like a missing record.
    ImageCApi no_data{4, 4, 300, 300, 1, 0, nullptr};
    estimate_spatial_resolution(corrector.handle, &no_data, &dpi);
    estimate_spatial_resolution(corrector.handle, nullptr, &dpi);
    obtain_corrected_image_given_corners(corrector.handle, &no_data, &corners, &record);
    obtain_corrected_image_given_corners(corrector.handle, &record, nullptr, &record);
    obtain_vanishing_point(corrector.handle, nullptr);
    obtain_four_corners(corrector.handle, nullptr);
    EXPECT_EQ(dpi, -7);
    // Nothing wrapped yet: no corners and no page to size.
    obtain_four_corners(corrector.handle, &corners);
    // Without a wrapped page the corners are left as they were, whereas the size below is written
    // as 0 by 0.
    EXPECT_EQ(corners.x[0], 1);
    obtain_corrected_img_dimension(corrector.handle, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

// ---- The given-corners road ----------------------------------------------------------------

// A host page of one kind: white with a dark block at columns 20 .. 59 and rows 10 .. 29.
struct Photo {
    // A binary row of 80 pixels needs 10 bytes and is padded to 12, a multiple of 4. White is 0 in
    // a binary page and 255 otherwise, so the block sets bits in the one and clears bytes in the
    // other.
    Photo(int channels, bool binary) : channels(channels), binary(binary) {
        stride = binary ? 12 : 80 * channels;  // 80 pixels a row
        bytes.assign(static_cast<std::size_t>(stride) * 40, binary ? 0 : 255);
        for (int y = 10; y < 30; ++y)
            for (int x = 20; x < 60; ++x) {
                // The leftmost pixel is the highest bit: x = 20 falls in byte 2 with the mask 0x80
                // >> 4 = 0x08.
                if (binary) bytes[y * stride + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
                else std::memset(&bytes[y * stride + x * channels], 0, channels);
            }
    }
    // The record points into bytes, so it is valid only while this Photo lives.
    ImageCApi record() { return ImageCApi{80, 40, 300, 300, channels, binary ? 1 : 0, bytes.data()}; }
    int channels;
    bool binary;
    int stride;
    std::vector<unsigned char> bytes;
};

struct PhotoKind {
    const char* name;
    int channels;
    bool binary;
};

class CorrectorGivenCorners : public ::testing::TestWithParam<PhotoKind> {};

TEST_P(CorrectorGivenCorners, CorrectsThePhotoIntoTheHostsBuffer) {
    Photo photo(GetParam().channels, GetParam().binary);
    // Kept to prove that the correction only reads the host's pixels.
    const std::vector<unsigned char> before = photo.bytes;
    ImageCApi input = photo.record();
    CorrectorHandle corrector;
    // The page from (10, 5) to (69, 34): 60 x 30 pixels, the block at 10 .. 49 and 5 .. 24.
    const ControlPointCorners corners = {{10, 69, 69, 10}, {5, 5, 34, 34}};
    int32_t width = 0, height = 0;
    obtain_corrected_img_dimension_given_corners(corrector.handle, &corners, &width, &height);
    // Both end pixels count: 69 - 10 + 1 = 60 and 34 - 5 + 1 = 30.
    ASSERT_EQ(width, 60);
    ASSERT_EQ(height, 30);
    Photo page_holder(GetParam().channels, GetParam().binary);  // only for its layout
    // 60 binary pixels take 7.5 bytes, so a row is 8 bytes, already a multiple of 4.
    const int stride = GetParam().binary ? 8 : width * GetParam().channels;
    std::vector<unsigned char> out(static_cast<std::size_t>(stride) * height, 0x5a);
    ImageCApi output{width, height, 0, 0, GetParam().channels, GetParam().binary ? 1 : 0, out.data()};
    obtain_corrected_image_given_corners(corrector.handle, &input, &corners, &output);
    EXPECT_EQ(photo.bytes, before) << "the host's photo was changed";
    // Uses the bit for a binary page and the first channel otherwise, which is enough because the
    // block and the background have equal channels. For (30, 15) in the binary page that is byte
    // 15 * 8 + 3 = 123, shifted right by 1.
    auto dark = [&](int x, int y) {
        if (GetParam().binary) return (out[y * stride + x / 8] >> (7 - x % 8) & 1) != 0;
        return out[y * stride + x * GetParam().channels] < 128;
    };
    // One point lies inside the block, one to its right and one below it, so a page that is
    // shifted, stretched or left unwritten is likely to fail one of them.
    EXPECT_TRUE(dark(30, 15));
    EXPECT_FALSE(dark(55, 15));
    EXPECT_FALSE(dark(30, 27));
    ControlPointCorners held{};
    obtain_four_corners(corrector.handle, &held);
    // Index 2 is the bottom right corner; the corrector must have kept the corners given to the
    // correction.
    EXPECT_EQ(held.x[2], 69);
    EXPECT_EQ(held.y[2], 34);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CorrectorGivenCorners,
                         ::testing::Values(PhotoKind{"Grey", 1, false}, PhotoKind{"Colour", 3, false},
                                           PhotoKind{"Binary", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CorrectorFunctions, LeaveTheOutputOfAFourBytePhotoAsItWas) {
    std::vector<unsigned char> pixels(80 * 40 * 4, 200);
    ImageCApi photo{80, 40, 300, 300, 4, 0, pixels.data()};
    CorrectorHandle corrector;
    const ControlPointCorners corners = {{0, 79, 79, 0}, {0, 0, 39, 39}};
    std::vector<unsigned char> out(80 * 40 * 4, 0x5a);
    ImageCApi output{80, 40, 0, 0, 4, 0, out.data()};
    obtain_corrected_image_given_corners(corrector.handle, &photo, &corners, &output);
    // The buffer is large enough for a full result, so unchanged bytes mean that nothing was
    // written.
    EXPECT_EQ(out, std::vector<unsigned char>(80 * 40 * 4, 0x5a));
    int32_t dpi = 0;
    estimate_spatial_resolution(corrector.handle, &photo, &dpi);
    // Unlike the image, the resolution is written: it goes from 0 to 300, the figure the record
    // carries.
    EXPECT_EQ(dpi, 300);
}

TEST(CorrectorFunctions, BinarizeTheHostsCorrectedPage) {
    Photo page(1, false);
    ImageCApi corrected = page.record();
    // 80 pixels in rows of 12 bytes. The fill 0xee has its top bit set, so the white pixel checked
    // below can only read as 0 if the page was written.
    std::vector<unsigned char> bits(12 * 40, 0xee);
    ImageCApi output{80, 40, 0, 0, 1, 1, bits.data()};
    CorrectorHandle corrector;
    obtain_binarized_corrected_image(corrector.handle, &corrected, &output);
    EXPECT_EQ(bits[20 * 12 + 4] >> 7 & 1, 1);  // (32, 20) inside the block: black
    EXPECT_EQ(bits[2 * 12 + 4] >> 7 & 1, 0);   // (32, 2): white
}

TEST(CorrectorFunctions, EstimateTheResolutionOfTheHeldPageFromTheStagesOnly) {
    common::BasicImage text = quality_pages::white_page(600, 300);
    // Six rows of marks, 45 pixels apart, starting at y = 20 and ending with the one at y = 245.
    for (int row = 0; row < 6; ++row) quality_pages::draw_row(text, 20, 20 + row * 45, 22, 18, quality_pages::kFlat);
    std::vector<unsigned char> held(text.data(), text.data() + 600 * 300);
    // The same pixels at another address. The two records differ in nothing but their data
    // pointer, so different answers must come from the corrector knowing the buffer it holds.
    std::vector<unsigned char> copy = held;
    ImageCApi held_record{600, 300, 300, 300, 1, 0, held.data()};
    ImageCApi copy_record{600, 300, 300, 300, 1, 0, copy.data()};
    CorrectorHandle corrector;
    // The corners are the whole frame, so the page keeps its size of 600 by 300.
    const ControlPointCorners corners = {{0, 599, 599, 0}, {0, 0, 299, 299}};
    std::vector<unsigned char> out(600 * 300);
    ImageCApi output{600, 300, 0, 0, 1, 0, out.data()};
    // Makes held_record the corrector's page; it has to come before both estimates.
    obtain_corrected_image_given_corners(corrector.handle, &held_record, &corners, &output);
    int32_t from_page = 0, from_stages = 0;
    estimate_spatial_resolution(corrector.handle, &copy_record, &from_page);
    estimate_spatial_resolution(corrector.handle, &held_record, &from_stages);
    EXPECT_NE(from_page, 300);    // the text's own estimate
    EXPECT_EQ(from_stages, 300);  // the held page: no run, so no working image to read
}

TEST(CorrectorFunctions, ThrowNothingWhenMemoryRunsOut) {
    Photo photo(3, false);
    ImageCApi input = photo.record();
    // The quadrilateral is slanted and its first corner lies left of the photo, at x = -5.
    const ControlPointCorners corners = {{-5, 79, 75, 3}, {2, 0, 39, 36}};
    std::vector<unsigned char> out(82 * 41 * 3);
    // Every allocation refused in turn until the calls need no more.
    for (long granted = 0; granted < 200; ++granted) {
        // A new corrector for each round, made before the guard, so that its creation uses none of
        // the granted allocations and no state is left from the round before.
        CorrectorHandle corrector;
        ASSERT_NE(corrector.handle, nullptr);
        bool refused = false;
        int32_t width = 0, height = 0, dpi = -1;
        {
            test_support::AllocationsRunOutAfter guard(granted);
            obtain_corrected_img_dimension_given_corners(corrector.handle, &corners, &width, &height);
            ImageCApi output{width, height, 0, 0, 3, 0, out.data()};
            // The size stays 0 if it could not be worked out. This test skips the correction then,
            // and also when the page would need more than the 10086 bytes of out.
            if (width > 0 && width * height * 3 <= static_cast<int>(out.size()))
                obtain_corrected_image_given_corners(corrector.handle, &input, &corners, &output);
            estimate_spatial_resolution(corrector.handle, &input, &dpi);
            // Read inside the guard's block and carried out of it, so that the checks below run
            // with memory available again.
            refused = test_support::AllocationsRunOutAfter::refused();
        }
        // The first round with no refusal means the calls got all they asked for; their answer is
        // checked and the test ends there. Earlier rounds only have to finish without an
        // exception.
        if (!refused) {
            EXPECT_EQ(dpi, 300);
            return;
        }
    }
    FAIL() << "the calls still ran out of memory after 200 allocations";
}

// The three runs on one corrector, in the order a host may call them.
struct RunResults {
    int whole, edge, feature;
    bool operator==(const RunResults& o) const { return whole == o.whole && edge == o.edge && feature == o.feature; }
};

// The braces guarantee evaluation from left to right, so the runs happen in the order written. The
// feature search is given no image and has only what the corrector holds, so its place after the
// other two matters.
RunResults run_all(void* corrector, const ImageCApi& input) {
    return RunResults{run_projective_correction(corrector, &input), run_edge_searching(corrector, &input),
                      run_feature_searching(corrector)};
}

// Accepts -6 .. -3 and 0 .. 3.
bool documented(int result) { return result >= -6 && result <= 3 && result != -1 && result != -2; }

TEST(CorrectorFunctions, RunsAnswerZeroWhenMemoryRunsOut) {
    Photo photo(3, false);
    const ImageCApi input = photo.record();
    RunResults none{};
    {
        CorrectorHandle corrector;
        test_support::FailingAllocations guard;  // not even the working image
        none = run_all(corrector.handle, input);
    }
    EXPECT_EQ(none.whole, 0);
    EXPECT_EQ(none.edge, 0);
    EXPECT_EQ(none.feature, 0);

    RunResults reference{};
    {
        // An unhindered run on a fresh corrector gives the results that the last round below must
        // repeat.
        CorrectorHandle corrector;
        reference = run_all(corrector.handle, input);
    }
    // Memory running out part way through: a documented result each time, never an
    // exception; the unhindered results once nothing is refused.
    for (long granted = 1; granted < (1L << 24); granted *= 2) {
        CorrectorHandle corrector;
        RunResults got{};
        bool refused = false;
        {
            test_support::AllocationsRunOutAfter guard(granted);
            got = run_all(corrector.handle, input);
            refused = test_support::AllocationsRunOutAfter::refused();
        }
        // A round cut short may end differently from the reference, so it only has to give results
        // from the accepted set.
        EXPECT_TRUE(documented(got.whole) && documented(got.edge) && documented(got.feature)) << granted;
        if (!refused) {
            // With nothing refused the results must equal the reference exactly, which also
            // requires the runs to be repeatable.
            EXPECT_TRUE(got == reference);
            return;
        }
    }
    FAIL() << "the runs still ran out of memory after 2^24 allocations";
}

}  // namespace
