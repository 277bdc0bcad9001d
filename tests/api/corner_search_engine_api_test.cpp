// The corner search engine functions as a host calls them: the search's results and corners,
// the setters reaching the held registration, the output size and the warp, and no
// exception leaving any function, memory running out included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "api/ovelin.h"
#include "geometric/correction/projective_correction.h"
#include "geometric/primitives/control_points.h"
#include "hybrid/projective_correction_corner_detection_enginee.h"
#include "support/allocation_guards.h"
#include "support/photographed_page.h"

namespace {

using geometric_test::ProjectiveCorrectionCornerDetectionEnginee;

// Owns one engine handle for a scope: the destructor passes it to destroy_corner_search_enginee, a
// null handle included. Use it as a named local and do not copy it, since each copy would destroy
// the same handle.
struct EngineHandle {
    explicit EngineHandle(int32_t method) : handle(create_corner_search_enginee(method)) {}
    ~EngineHandle() { destroy_corner_search_enginee(handle); }
    // The cast from void* is unchecked, so this holds only for a non-null handle that really
    // points at this class.
    ProjectiveCorrectionCornerDetectionEnginee& object() const {
        return *static_cast<ProjectiveCorrectionCornerDetectionEnginee*>(handle);
    }
    void* handle;
};

// A host's copy of an image, described by a record.
struct HostImage {
    // Copies whole rows, bytes_per_line times height, so any padding at the row ends comes along.
    // The record points into this object's own vector; a copied HostImage would still describe the
    // first one's buffer.
    explicit HostImage(const common::BasicImage& image)
        : pixels(image.data(), image.data() + image.bytes_per_line() * image.height()),
          record{image.width(),
                 image.height(),
                 300,
                 300,
                 image.image_type() == common::IMAGE_RGB ? 3 : 1,
                 image.image_type() == common::IMAGE_BINARY ? 1 : 0,
                 pixels.data()} {}
    // Rows are packed without padding, and each byte starts as 0x5a so that a test can tell
    // whether a call wrote to the buffer. Widening the width first keeps the product in size_t.
    HostImage(int width, int height, int channels)
        : pixels(static_cast<std::size_t>(width) * height * channels, 0x5a), record{width,    height, 300,          300,
                                                                                    channels, 0,      pixels.data()} {}
    // Must stay declared before record: members are initialized in declaration order, and record
    // takes pixels.data().
    std::vector<unsigned char> pixels;
    ImageCApi record;
};

// Built on the first call and then shared by the tests, hence the const reference.
const photographed_page::Photo& photo() {
    static const photographed_page::Photo made{photographed_page::Settings()};
    return made;
}

// The x values come first, then the y values, clockwise from the top left: (0,0), (639,0),
// (639,479), (0,479), the outermost pixels of a 640 by 480 photo.
const ControlPointCorners kFrame = {{0, 639, 639, 0}, {0, 0, 479, 479}};

TEST(CornerSearchEngineFunctions, SearchAsTheEngineDoesAndWriteTheRoundedCorners) {
    EngineHandle engine(1);
    ASSERT_NE(engine.handle, nullptr);
    HostImage page(photo().image());
    ControlPointCorners corners{};
    ASSERT_EQ(perform_corner_searching(engine.handle, &page.record, &corners), 1);
    common::BasicImage same(photo().image());
    ControlPointCorners direct{};
    // Method 1 of the C function has to match this enumerator, run directly on an engine of its
    // own.
    ASSERT_EQ(ProjectiveCorrectionCornerDetectionEnginee(geometric_test::EDGE_REGISTRATION_CANNY_HOUGH)
                  .perform_corner_detection(same, direct),
              1);
    EXPECT_EQ(corners, direct);
    const auto& truth = photo().corners();
    // Agreement with the direct run would not reveal an error both share, so the corners are also
    // held to within 6 pixels of the photo's known ones.
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(corners.x[k], truth[k].x, 6.0);
        EXPECT_NEAR(corners.y[k], truth[k].y, 6.0);
    }
}

TEST(CornerSearchEngineFunctions, FailuresAnswerMinusOneAndTheFrame) {
    HostImage page(photo().image());
    ControlPointCorners corners{};
    {
        // Whether creation gives a handle for method 9 is left open; either way the search must
        // answer -1 and write the frame.
        EngineHandle engine(9);
        EXPECT_EQ(perform_corner_searching(engine.handle, &page.record, &corners), -1);
        EXPECT_EQ(corners, kFrame);
    }
    // Cleared so that the frame checked next can only come from the call with the null handle.
    corners = {};
    EXPECT_EQ(perform_corner_searching(nullptr, &page.record, &corners), -1);
    EXPECT_EQ(corners, kFrame);
    EngineHandle engine(1);
    // Without a record there is no image size to build a frame from, so only the answer is
    // checked.
    EXPECT_EQ(perform_corner_searching(engine.handle, nullptr, &corners), -1);
    EXPECT_EQ(perform_corner_searching(engine.handle, &page.record, nullptr), -1);
    destroy_corner_search_enginee(nullptr);
}

// A four-byte page makes the working image throw: the function answers -1 with the frame, for
// the registrations and for the corrector of method 0.
TEST(CornerSearchEngineFunctions, AFourBytePageAnswersMinusOneInsteadOfThrowing) {
    std::vector<unsigned char> pixels(160 * 120 * 4, 200);
    const ImageCApi four{160, 120, 300, 300, 4, 0, pixels.data()};
    for (const int32_t method : {0, 1, 3, 5, 6, 7}) {
        EngineHandle engine(method);
        // Sevens match no frame value, so the frame 0 .. 159 by 0 .. 119 must have been written by
        // the call.
        ControlPointCorners corners = {{7, 7, 7, 7}, {7, 7, 7, 7}};
        EXPECT_EQ(perform_corner_searching(engine.handle, &four, &corners), -1) << method;
        EXPECT_EQ(corners, (ControlPointCorners{{0, 159, 159, 0}, {0, 0, 119, 119}})) << method;
    }
}

TEST(CornerSearchEngineFunctions, MemoryRunningOutGivesNoHandleOrMinusOne) {
    {
        test_support::FailingAllocations failing;
        void* handle = create_corner_search_enginee(3);
        EXPECT_EQ(handle, nullptr);
    }
    EngineHandle engine(1);
    HostImage page(photo().image());
    ControlPointCorners corners{};
    // Starts at a value other than -1, so the answer must come from the call.
    int32_t result = 0;
    {
        // The engine and the page copy are made before this block and the checks follow it, so the
        // 20 allocations are spent by the search alone.
        test_support::AllocationsRunOutAfter running_out(20);
        result = perform_corner_searching(engine.handle, &page.record, &corners);
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(corners, kFrame);
}

TEST(CornerSearchEngineFunctions, SettersWriteTheRegistrationsChecks) {
    EngineHandle engine(2);
    set_corner_detection_minimum_largest_dimension_percentage_threshold(engine.handle, 0.25f);
    set_corner_detection_minimum_quadrilateral_angle(engine.handle, 30.5f);
    set_corner_detection_minimum_quadrilateral_area(engine.handle, -3.0f);  // no range test
    set_corner_detection_within_image(engine.handle);
    // Reads the registration behind the handle directly, to see what the setters stored.
    const geometric_test::ProjectiveRegistrationPara& para = *engine.object().parameters();
    EXPECT_EQ(para.minimum_largest_dimension_percentage, static_cast<double>(0.25f));
    EXPECT_EQ(para.minimum_quadrilateral_angle, 30.5f);
    EXPECT_EQ(para.minimum_aoi_area, -3.0f);
    EXPECT_TRUE(para.within_the_image);

    // Method 0 holds no registration, and a null handle is ignored.
    EngineHandle corrector_method(0);
    // These calls have nothing to read back; the test passes if they return.
    set_corner_detection_minimum_quadrilateral_angle(corrector_method.handle, 30.5f);
    set_corner_detection_within_image(corrector_method.handle);
    set_corner_detection_minimum_quadrilateral_area(nullptr, 0.5f);
    set_corner_detection_within_image(nullptr);
}

TEST(CornerSearchEngineFunctions, TheSettersChangeLaterSearches) {
    EngineHandle engine(1);
    HostImage page(photo().image());
    ControlPointCorners corners{};
    // The same page is refused with -4 at a minimum area of 0.9 and found again at 0.05, so a
    // setting lasts between searches and a refused search leaves the engine usable.
    set_corner_detection_minimum_quadrilateral_area(engine.handle, 0.9f);
    EXPECT_EQ(perform_corner_searching(engine.handle, &page.record, &corners), -4);
    set_corner_detection_minimum_quadrilateral_area(engine.handle, 0.05f);
    set_corner_detection_minimum_largest_dimension_percentage_threshold(engine.handle, 1.0f);
    EXPECT_EQ(perform_corner_searching(engine.handle, &page.record, &corners), 1);
}

TEST(CornerSearchEngineFunctions, OutputSizeIsTheMeanOfOppositeSidesPlusOne) {
    int32_t width = -1, height = -1;
    // The sides are 99 and 49 long; adding one counts both end pixels, giving 100 by 50.
    const ControlPointCorners rectangle = {{0, 99, 99, 0}, {0, 0, 49, 49}};
    EXPECT_EQ(obtain_output_image_dimension(&rectangle, &width, &height), 0);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 50);
    // Top 300 and bottom 400 wide, left 250 and right sqrt(100^2 + 250^2) = 269.26 high.
    const ControlPointCorners slanted = {{0, 300, 400, 0}, {0, 0, 250, 250}};
    // Width is (300 + 400) / 2 + 1 = 351. Height is (250 + 269.26) / 2 + 1 = 260.63, which must
    // round to 261; cutting it off would give 260.
    obtain_output_image_dimension(&slanted, &width, &height);
    EXPECT_EQ(width, 351);
    EXPECT_EQ(height, 261);
    // Null arguments answer 0 just as success does, so the result does not tell them apart.
    EXPECT_EQ(obtain_output_image_dimension(nullptr, &width, &height), 0);
    EXPECT_EQ(obtain_output_image_dimension(&rectangle, nullptr, &height), 0);
}

// The warp writes into the host's buffer what the projective correction writes for the same
// corners, grey and colour alike; an output of another size or type stays untouched.
TEST(CornerSearchEngineFunctions, WarpTheQuadrilateralIntoTheHostsOutput) {
    const common::BasicImage grey(photo().image());
    // The constructor takes the height before the width.
    common::BasicImage colour(grey.height(), grey.width(), common::IMAGE_RGB);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const unsigned v = grey.get_pixel(x, y);
            // Gives the three channels different values, so mixed-up channels would show: a grey
            // of 200 becomes 200, 55 and 100.
            colour.set_pixel(x, y, (v << 16) | ((255 - v) << 8) | (v / 2));
        }
    ControlPointCorners corners{};
    for (int k = 0; k < 4; ++k) {
        // Rounds to the nearest integer, halves upwards: 12.5 becomes 13.
        corners.x[k] = static_cast<int32_t>(std::floor(photo().corners()[k].x + 0.5));
        corners.y[k] = static_cast<int32_t>(std::floor(photo().corners()[k].y + 0.5));
    }
    // The cast gives both list entries the same pointer type, which the braced list needs.
    for (const common::BasicImage* input : {&grey, static_cast<const common::BasicImage*>(&colour)}) {
        const int channels = input->image_type() == common::IMAGE_RGB ? 3 : 1;
        HostImage host(*input);
        int32_t width = 0, height = 0;
        obtain_output_image_dimension(&corners, &width, &height);
        HostImage output(width, height, channels);
        EXPECT_EQ(perform_projective_correction(&corners, &host.record, &output.record), 0);

        common::BasicImage source(*input), expected;
        geometric::ProjectiveCorrection correction(&source, &expected);
        std::vector<geometric::Geocoordinate<float>> points;
        for (int k = 0; k < 4; ++k) points.emplace_back(float(corners.x[k]), float(corners.y[k]));
        // The control points are the same integer corners and must be set before the correction
        // runs.
        correction.set_control_points(points);
        ASSERT_TRUE(correction.run_correction());
        ASSERT_EQ(expected.width(), width);
        ASSERT_EQ(expected.height(), height);
        EXPECT_EQ(std::memcmp(output.pixels.data(), expected.data(), output.pixels.size()), 0) << channels;

        // One column too narrow, so the warp must leave it alone.
        HostImage small(width - 1, height, channels);
        perform_projective_correction(&corners, &host.record, &small.record);
        // 4 - channels turns 1 into 3 and 3 into 1, giving the right size with the wrong type.
        HostImage other_type(width, height, 4 - channels);
        perform_projective_correction(&corners, &host.record, &other_type.record);
        for (const HostImage* untouched : {&small, &other_type}) {
            for (const unsigned char v : untouched->pixels) ASSERT_EQ(v, 0x5a);
        }
    }
    EXPECT_EQ(perform_projective_correction(nullptr, nullptr, nullptr), 0);
}

}  // namespace
