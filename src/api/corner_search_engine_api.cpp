// The corner search engine functions: a ProjectiveCorrectionCornerDetectionEnginee behind an
// opaque handle, and the two warp functions that need none. Records are wrapped without
// copying; every exception stops here and becomes the function's failure value (-1 and the
// photo's frame for a search, nothing written for a warp).
#include <cstdint>
#include <vector>

#include "api/image_c_api_transformer.h"
#include "api/ovelin.h"
#include "api/without_exceptions.h"
#include "common/image/image.h"
#include "geometric/correction/projective_correction.h"
#include "geometric/primitives/control_points.h"
#include "geometric/primitives/corrected_dimension.h"
#include "geometric/primitives/geocoordinate.h"
#include "hybrid/projective_correction_corner_detection_enginee.h"

namespace {

using geometric_test::ProjectiveCorrectionCornerDetectionEnginee;
using geometric_test::ProjectiveRegistrationPara;

// The cast is unchecked: the handle must come from create_corner_search_enginee. Null stays null.
ProjectiveCorrectionCornerDetectionEnginee* enginee_of(void* handle) {
    return static_cast<ProjectiveCorrectionCornerDetectionEnginee*>(handle);
}

// The registration's checks; null without a handle or for method 0.
ProjectiveRegistrationPara* parameters_of(void* handle) {
    // Null is tested before parameters() is called, so the setters need only test the one pointer
    // returned.
    return handle == nullptr ? nullptr : enginee_of(handle)->parameters();
}

// Turns the host's record of four corners into the point list that both warp functions pass on.
std::vector<geometric::Geocoordinate<float>> corners_of(const ControlPointCorners& corners) {
    std::vector<geometric::Geocoordinate<float>> points;
    geometric::ControlPointsTransformer<float>::transform(corners, points);
    return points;
}

// Corners run clockwise from the top left, on the last pixel and not one past it: 640 x 480 gives
// (0,0), (639,0), (639,479), (0,479). Only the sides are read, so a record without a buffer will
// do. It is noexcept because it also serves as the handler after an exception.
void write_frame(const ImageCApi& photo, ControlPointCorners& corners) noexcept {
    const std::int32_t right = photo.width - 1;
    const std::int32_t bottom = photo.height - 1;
    corners = ControlPointCorners{{0, right, right, 0}, {0, 0, bottom, bottom}};
}

}  // namespace

extern "C" {

// The host owns the handle and gives it back through destroy_corner_search_enginee; null means
// that construction threw.
OVELIN_API void* create_corner_search_enginee(int32_t method) {
    return ovelin::without_exceptions(static_cast<void*>(nullptr), [method] {
        return static_cast<void*>(new ProjectiveCorrectionCornerDetectionEnginee(
            static_cast<geometric_test::EdgeRegistrationMethod>(method)));
    });
}

// Null is allowed, as delete ignores it.
OVELIN_API void destroy_corner_search_enginee(void* enginee) { delete enginee_of(enginee); }

// Without corners there is nowhere to write, and without a photo no frame to compute, so both
// return -1 with nothing written. In the other failures handled here the host gets the photo's
// frame along with -1.
OVELIN_API int32_t perform_corner_searching(void* enginee, const ImageCApi* photo, ControlPointCorners* corners) {
    if (corners == nullptr) return -1;
    if (photo == nullptr) return -1;
    if (enginee == nullptr || !ovelin::holds_pixels(photo)) {
        write_frame(*photo, *corners);
        return -1;
    }
    return ovelin::without_exceptions(
        static_cast<int32_t>(-1),
        [&] {
        common::BasicImage page;
        ovelin::ImageCApiTransformer::transform_c_api_image_to_image(*photo, page);
        // The search fills a local record, so an exception midway cannot leave the host with a mix
        // of corners; the handler then writes the frame. After a normal return found is copied out
        // whatever the result says.
        ControlPointCorners found;
        const int32_t result = enginee_of(enginee)->perform_corner_detection(page, found);
        *corners = found;
        return result;
        },
        [&] { write_frame(*photo, *corners); });
}

// Returns 0 on all paths, so the return value does not tell success from failure. A host can
// preset width and height and see whether they changed.
OVELIN_API int32_t obtain_output_image_dimension(const ControlPointCorners* corners, int32_t* width, int32_t* height) {
    if (corners == nullptr || width == nullptr || height == nullptr) return 0;
    ovelin::without_exceptions([&] {
        // Locals take the result first, so an exception leaves both host values as they were.
        int w = 0, h = 0;
        geometric::obtain_corrected_dimension(corners_of(*corners), w, h);
        *width = w;
        *height = h;
    });
    return 0;
}

// Returns 0 whether or not the warp ran, as above. Both records need pixels: the output is a
// buffer that the host has already allocated and sized.
OVELIN_API int32_t perform_projective_correction(const ControlPointCorners* corners, const ImageCApi* input,
                                                 ImageCApi* output) {
    if (corners == nullptr || !ovelin::holds_pixels(input) || !ovelin::holds_pixels(output)) return 0;
    ovelin::without_exceptions([&] {
        common::BasicImage page;
        ovelin::ImageCApiTransformer::transform_c_api_image_to_image(*input, page);
        common::BasicImage corrected;
        // corrected borrows the output buffer, so the warp writes straight into it and nothing is
        // copied back.
        ovelin::ImageCApiTransformer::transform_c_api_image_to_image(*output, corrected);
        geometric::ProjectiveCorrection correction(&page, &corrected);
        // The corners must be set before run_correction. page and corrected are declared ahead of
        // the correction and so outlive the pointers it was given.
        correction.set_control_points(corners_of(*corners));
        correction.run_correction();
    });
    return 0;
}

OVELIN_API void set_corner_detection_minimum_largest_dimension_percentage_threshold(void* enginee, float share) {
    // This and the setters below write straight into the engine's own parameters, with the value
    // as passed. Where parameters_of gives null the call does nothing and reports nothing.
    if (ProjectiveRegistrationPara* para = parameters_of(enginee)) para->minimum_largest_dimension_percentage = share;
}

OVELIN_API void set_corner_detection_minimum_quadrilateral_angle(void* enginee, float degrees) {
    if (ProjectiveRegistrationPara* para = parameters_of(enginee)) para->minimum_quadrilateral_angle = degrees;
}

OVELIN_API void set_corner_detection_minimum_quadrilateral_area(void* enginee, float area) {
    if (ProjectiveRegistrationPara* para = parameters_of(enginee)) para->minimum_aoi_area = area;
}

OVELIN_API void set_corner_detection_within_image(void* enginee) {
    // Works one way: the flag is only ever set here, and a host that wants it off again needs a
    // new engine.
    if (ProjectiveRegistrationPara* para = parameters_of(enginee)) para->within_the_image = true;
}
}
