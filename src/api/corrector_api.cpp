// The corrector functions: a HybridRegistration behind an opaque handle. Records are wrapped
// without copying; every exception stops here and becomes the function's failure value (0
// for a run, nothing written for an output).
#include <cstdint>
#include <cstring>
#include <vector>

#include "api/image_c_api_transformer.h"
#include "api/ovelin.h"
#include "api/without_exceptions.h"
#include "common/image/image.h"
#include "geometric/primitives/control_points.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/vanishing_point_hor_ver_info.h"
#include "hybrid/hybrid_registration.h"

// Hosts read and write this record by byte offset, so its layout is part of the interface. These
// checks stop the build when a field is moved, resized or padded differently, where the host would
// otherwise read the wrong bytes without any error.
static_assert(sizeof(VanishingPointDirectionCApi) == 32, "VanishingPointCApi: a half is 32 bytes");
static_assert(offsetof(VanishingPointDirectionCApi, x) == 8, "VanishingPointCApi: x at offset 8");
static_assert(offsetof(VanishingPointDirectionCApi, y) == 16, "VanishingPointCApi: y at offset 16");
static_assert(offsetof(VanishingPointDirectionCApi, parallel) == 24, "VanishingPointCApi: parallel at offset 24");
static_assert(offsetof(VanishingPointDirectionCApi, boundary_angle) == 28, "VanishingPointCApi: angle at 28");
// The horizontal half fills bytes 0 to 31 and the vertical one 32 to 63, with no gap between them
// and nothing after.
static_assert(offsetof(VanishingPointCApi, vertical) == 32 && sizeof(VanishingPointCApi) == 64,
              "VanishingPointCApi: the vertical half at offset 32, 64 bytes in all");

namespace {

using hybrid::HybridRegistration;

// Unchecked: the handle must come from corrector_create. Null stays null, which destroy_corrector
// relies on.
HybridRegistration* corrector_of(void* handle) { return static_cast<HybridRegistration*>(handle); }

// A record the library can read: pixels behind it and both sides positive.
// -1, nothing usable, reaches the host as 3, nothing found.
int reported(int result) { return result == hybrid::CORRECTOR_REFUSED ? hybrid::CORRECTOR_NOTHING_FOUND : result; }

// Puts the photo into the registration's own input image, replacing the one held before. The image
// borrows the host's buffer and stays after the call, so the host must keep that buffer alive and
// unchanged for as long as later calls work on this photo.
void wrap(HybridRegistration& registration, const ImageCApi& photo) {
    ovelin::ImageCApiTransformer::transform_c_api_image_to_image(photo, registration.input_holder());
}

// One direction of the record: the flags as 0 or 1, the word after found left alone.
void fill_direction(const geometric::VanishingPointInfo& info, VanishingPointDirectionCApi& out) {
    // The fields are copied also where found is 0, so the host has to look at found before it uses
    // x and y.
    out.found = info.found_ ? 1 : 0;
    out.x = info.x_;
    out.y = info.y_;
    out.parallel = info.parallel_ ? 1 : 0;
    out.boundary_angle = info.boundaryAngle_;
}

}  // namespace

extern "C" {

// The host owns the handle and frees it with destroy_corrector; null means that construction
// threw.
OVELIN_API void* corrector_create(void) {
    return ovelin::without_exceptions(static_cast<void*>(nullptr),
                                      [] { return static_cast<void*>(new HybridRegistration()); });
}

OVELIN_API void destroy_corrector(void* corrector) { delete corrector_of(corrector); }

// Wraps the photo, then runs the whole program on it. A null handle, a photo without pixels and an
// exception all give CORRECTOR_FAILED, so the host cannot tell them apart by the result; other
// results pass through reported(), which turns only CORRECTOR_REFUSED into
// CORRECTOR_NOTHING_FOUND.
OVELIN_API int run_projective_correction(void* corrector, const ImageCApi* photo) {
    if (corrector == nullptr || !ovelin::holds_pixels(photo)) return hybrid::CORRECTOR_FAILED;
    return ovelin::without_exceptions(static_cast<int>(hybrid::CORRECTOR_FAILED), [&] {
        HybridRegistration& registration = *corrector_of(corrector);
        wrap(registration, *photo);
        return reported(registration.run_program());
    });
}

// The same frame as run_projective_correction, but with the edge search alone. The photo stays
// wrapped afterwards, so run_feature_searching can follow on the same handle.
OVELIN_API int run_edge_searching(void* corrector, const ImageCApi* photo) {
    if (corrector == nullptr || !ovelin::holds_pixels(photo)) return hybrid::CORRECTOR_FAILED;
    return ovelin::without_exceptions(static_cast<int>(hybrid::CORRECTOR_FAILED), [&] {
        HybridRegistration& registration = *corrector_of(corrector);
        wrap(registration, *photo);
        return reported(registration.run_edge_searching(true));
    });
}

// Takes no photo: the registration holds one only after an earlier call on this handle, such as
// run_edge_searching, has wrapped it. That call has to come first, and its photo buffer must still
// be alive.
OVELIN_API int run_feature_searching(void* corrector) {
    if (corrector == nullptr) return hybrid::CORRECTOR_FAILED;
    return ovelin::without_exceptions(static_cast<int>(hybrid::CORRECTOR_FAILED),
                                      [&] { return reported(corrector_of(corrector)->run_feature_searching()); });
}

OVELIN_API void obtain_four_corners(void* corrector, ControlPointCorners* corners) {
    if (corrector == nullptr || corners == nullptr) return;
    ovelin::without_exceptions([&] {
        // Written only once complete: a failure leaves the host's record as it was.
        ControlPointCorners found = *corners;
        // found starts as a copy of the host's record, so any corner that this call does not set
        // keeps the host's value.
        corrector_of(corrector)->obtain_four_corners(found);
        *corners = found;
    });
}

// Hands the host's own corners to the registration, for instance after a user has moved them. The
// calls for size and image take no corners themselves and rely on what the registration holds. An
// exception is swallowed and not reported.
OVELIN_API void reset_four_corners(void* corrector, const ControlPointCorners* corners) {
    if (corrector == nullptr || corners == nullptr) return;
    ovelin::without_exceptions([&] { corrector_of(corrector)->reset_four_corners(*corners); });
}

OVELIN_API void obtain_vanishing_point(void* corrector, VanishingPointCApi* points) {
    if (corrector == nullptr || points == nullptr) return;
    // A fresh info for each call, so nothing from an earlier query reaches the host. Both halves
    // of the record are then written, whether or not a point was found.
    geometric::VanishingPointHorVerInfo info;
    corrector_of(corrector)->obtain_vanishing_points(info);
    fill_direction(info.horizontal_, points->horizontal);
    fill_direction(info.vertical_, points->vertical);
}

OVELIN_API void estimate_spatial_resolution(void* corrector, const ImageCApi* photo, int32_t* dpi) {
    if (corrector == nullptr || !ovelin::holds_pixels(photo) || dpi == nullptr) return;
    ovelin::without_exceptions([&] {
        HybridRegistration& registration = *corrector_of(corrector);
        // The photo is recognised by its buffer address alone, not by size or content. If it is
        // the one already wrapped, the registration answers for its own input; any other photo
        // goes to the static function below.
        if (photo->data == registration.input_image().data()) {
            *dpi = registration.estimate_spatial_resolution();
            return;
        }
        // A separate wrapper, not wrap(): asking about another photo must not replace the input
        // that later corrections work on.
        common::BasicImage page;
        ovelin::ImageCApiTransformer::transform_c_api_image_to_image(*photo, page);
        *dpi = HybridRegistration::estimate_spatial_resolution(page);
    });
}

// The size to allocate before obtain_corrected_image. There is no status to return: after an
// exception width and height keep their old values, so the host should preset them, for example to
// 0.
OVELIN_API void obtain_corrected_img_dimension(void* corrector, int32_t* width, int32_t* height) {
    if (corrector == nullptr || width == nullptr || height == nullptr) return;
    ovelin::without_exceptions([&] {
        int w = 0, h = 0;
        corrector_of(corrector)->obtain_corrected_img_dimension(w, h);
        *width = w;
        *height = h;
    });
}

// Sets the corners and then asks for the size as a separate call would. The new corners stay in
// the registration and also govern later corrections. width and height are tested only in the
// second call, so with a null one the corners are still replaced.
OVELIN_API void obtain_corrected_img_dimension_given_corners(void* corrector, const ControlPointCorners* corners,
                                                             int32_t* width, int32_t* height) {
    if (corrector == nullptr || corners == nullptr) return;
    ovelin::without_exceptions([&] { corrector_of(corrector)->reset_four_corners(*corners); });
    obtain_corrected_img_dimension(corrector, width, height);
}

// The counterpart of obtain_corrected_img_dimension for the downsampled page; it gives the size
// for the output of obtain_downsampled_corrected_image, not for that of obtain_corrected_image.
OVELIN_API void obtain_downsampled_corrected_img_dimension(void* corrector, int32_t* width, int32_t* height) {
    if (corrector == nullptr || width == nullptr || height == nullptr) return;
    ovelin::without_exceptions([&] {
        int w = 0, h = 0;
        corrector_of(corrector)->obtain_corrected_downsampled_img_dimension(w, h);
        *width = w;
        *height = h;
    });
}

OVELIN_API void obtain_corrected_image(void* corrector, ImageCApi* output) {
    // The output must come with its buffer and sides already set; an empty record is passed over,
    // not allocated.
    if (corrector == nullptr || !ovelin::holds_pixels(output)) return;
    ovelin::without_exceptions([&] {
        common::BasicImage page;
        // page borrows the host's buffer, so pixels written through it are in the host's hands
        // without a copy back.
        ovelin::ImageCApiTransformer::transform_c_api_image_to_image(*output, page);
        corrector_of(corrector)->perform_correction(page);
    });
}

// One call in place of wrapping, reset_four_corners and obtain_corrected_image. The photo and
// corners stay in the registration afterwards. The output is tested only by the last step, so an
// unusable output still leaves the new photo and corners in place.
OVELIN_API void obtain_corrected_image_given_corners(void* corrector, const ImageCApi* photo,
                                                     const ControlPointCorners* corners, ImageCApi* output) {
    if (corrector == nullptr || !ovelin::holds_pixels(photo) || corners == nullptr) return;
    ovelin::without_exceptions([&] {
        HybridRegistration& registration = *corrector_of(corrector);
        wrap(registration, *photo);
        registration.reset_four_corners(*corners);
    });
    obtain_corrected_image(corrector, output);
}

OVELIN_API void obtain_downsampled_corrected_image(void* corrector, ImageCApi* output) {
    if (corrector == nullptr || !ovelin::holds_pixels(output)) return;
    ovelin::without_exceptions([&] {
        common::BasicImage page;
        ovelin::ImageCApiTransformer::transform_c_api_image_to_image(*output, page);
        // Works from the registration's downsampled grey image, so the host's record should be
        // made for that, with the size given by obtain_downsampled_corrected_img_dimension.
        corrector_of(corrector)->perform_correction_on_downsampled_gray_image(page);
    });
}

// Binarizes a page that the host passes in, usually the result of an earlier correction. Both
// records are wrapped locally, so the registration's input photo stays as it was.
OVELIN_API void obtain_binarized_corrected_image(void* corrector, const ImageCApi* corrected, ImageCApi* output) {
    if (corrector == nullptr || !ovelin::holds_pixels(corrected) || !ovelin::holds_pixels(output)) return;
    ovelin::without_exceptions([&] {
        common::BasicImage page;
        ovelin::ImageCApiTransformer::transform_c_api_image_to_image(*corrected, page);
        common::BasicImage binary;
        ovelin::ImageCApiTransformer::transform_c_api_image_to_image(*output, binary);
        corrector_of(corrector)->obtain_binarized_corrected_image(page, binary);
    });
}

// ---- Setters -------------------------------------------------------------------------------

OVELIN_API void set_angle_disparity(void* corrector, float horizontal, float vertical) {
    // The setters only forward to the registration and ignore a null handle. They return nothing,
    // so a host does not learn that a call was ignored.
    if (corrector != nullptr) corrector_of(corrector)->set_angle_disparity(horizontal, vertical);
}

OVELIN_API void set_binarization_k(void* corrector, float k) {
    if (corrector != nullptr) corrector_of(corrector)->set_binarization_k(k);
}

OVELIN_API void set_binarization_method(void* corrector, int32_t method) {
    if (corrector != nullptr) corrector_of(corrector)->set_binarization_method(method);
}

OVELIN_API void set_binarization_window(void* corrector, int32_t window) {
    if (corrector != nullptr) corrector_of(corrector)->set_binarization_window(window);
}

OVELIN_API void set_corner_type(void* corrector, int32_t type) {
    // Only 1 selects true; 0, 2 or -1 all give false.
    if (corrector != nullptr) corrector_of(corrector)->set_corner_type(type == 1);
}

OVELIN_API void set_filling_color(void* corrector, const unsigned char* colour) {
    if (corrector != nullptr) corrector_of(corrector)->set_filling_color(colour);
}

OVELIN_API void set_minimum_aoi_area(void* corrector, float area) {
    if (corrector != nullptr) corrector_of(corrector)->set_minimum_aoi_area(area);
}

OVELIN_API void set_minimum_largest_dimension_percentage_threshold(void* corrector, float share) {
    if (corrector != nullptr) corrector_of(corrector)->set_minimum_largest_dimension_percentage(share);
}

OVELIN_API void set_minimum_quadrilateral_angle(void* corrector, float degrees) {
    if (corrector != nullptr) corrector_of(corrector)->set_minimum_quadrilateral_angle(degrees);
}

OVELIN_API void set_registration_method(void* corrector, int32_t method) {
    // Any method from 1 upwards means edges and features, 0 and below edges only: 2 acts like 1,
    // and -1 like 0. No value is refused.
    if (corrector != nullptr)
        corrector_of(corrector)->set_hybrid_method(method >= 1 ? hybrid::HYBRID_EDGE_AND_FEATURE
                                                               : hybrid::HYBRID_EDGE_ONLY);
}

OVELIN_API void set_within_the_image(void* corrector) {
    // Takes no value and only switches the rule on; none of the functions here switches it off
    // again for this handle.
    if (corrector != nullptr) corrector_of(corrector)->set_within_the_image();
}
}
