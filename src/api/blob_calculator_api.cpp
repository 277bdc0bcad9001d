// The blob calculator functions: thin wrappers over one ConnectedComponentCalculator per
// handle. Each call wraps the host's records in images that borrow its buffers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "api/image_c_api_transformer.h"
#include "api/ovelin.h"
#include "api/without_exceptions.h"
#include "geometric/components/blob_scale_image.h"
#include "geometric/components/connected_component_calculator.h"

namespace {

using geometric::ConnectedComponentCalculator;

ConnectedComponentCalculator* calculator_of(void* handle) { return static_cast<ConnectedComponentCalculator*>(handle); }

// An image borrowing a host record's buffer for the length of a call.
struct HostImage {
    explicit HostImage(const ImageCApi& record) {
        ovelin::ImageCApiTransformer::transform_c_api_image_to_image(record, image);
    }
    common::BasicImage image;
};

// A record whose pixels can be read: no negative side, and a buffer unless it has no pixels.
bool readable(const ImageCApi* record) {
    return record != nullptr && record->width >= 0 && record->height >= 0 &&
           (record->data != nullptr || record->width == 0 || record->height == 0);
}

// Pages are labelled when binary or grey; a colour or four-byte record is passed over.
bool labelled(const ImageCApi* record) {
    return readable(record) && (record->is_binary != 0 || (record->channels != 3 && record->channels != 4));
}

// The handle then holds a page without blobs, so that no query answers for a page whose blob
// count the host was not given.
void drop_page(ConnectedComponentCalculator& calculator) noexcept {
    ovelin::without_exceptions([&] { calculator.formulate_connected_components(common::BasicImage()); });
}

// body() on the handle's calculator; when it throws, the handle drops its page and the result
// is failure.
template <typename Result, typename Body>
Result on_calculator(void* handle, Result failure, Body&& body) noexcept {
    ConnectedComponentCalculator* calculator = calculator_of(handle);
    if (calculator == nullptr) return failure;
    return ovelin::without_exceptions(
        failure, [&] { return body(*calculator); }, [&] { drop_page(*calculator); });
}

// Labels binary on the calculator and sorts its blobs: painted into scale_image, cleared from
// binary, or (with keep_failing_counts) left alone when their pixel count is out of range.
unsigned char make_scale_image(ConnectedComponentCalculator& calculator, double max_pixels, double min_pixels,
                               int scale, const ImageCApi* scale_record, const ImageCApi* binary_record, int base,
                               int min_size, unsigned char use_height, int scale_count, bool keep_failing_counts) {
    if (!readable(scale_record) || !readable(binary_record)) return 0;
    HostImage scale_image(*scale_record);
    HostImage binary(*binary_record);
    return geometric::make_blob_scale_image(calculator, max_pixels, min_pixels, scale, scale_image.image, binary.image,
                                            base, min_size, use_height != 0, scale_count, keep_failing_counts);
}

}  // namespace

extern "C" {

OVELIN_API void* create_blob_calculator(void) {
    return ovelin::without_exceptions(static_cast<void*>(nullptr),
                                      [] { return static_cast<void*>(new ConnectedComponentCalculator()); });
}

OVELIN_API void delete_blob_calculator(void* calculator) { delete calculator_of(calculator); }

OVELIN_API void set_neighborhood(void* calculator, int neighborhood) {
    if (calculator == nullptr) return;
    calculator_of(calculator)->eight_neighbourhood = neighborhood == 4 ? 0 : 1;
}

OVELIN_API int perform_blob_formulation(void* calculator, const ImageCApi* page) {
    return on_calculator(calculator, 0, [&](ConnectedComponentCalculator& c) {
        if (!labelled(page)) {
            drop_page(c);
            return 0;
        }
        c.formulate_connected_components(HostImage(*page).image);
        return c.size();
    });
}

OVELIN_API void calculate_label_image(void* calculator, const ImageCApi* page, int* labels, int border) {
    if (!labelled(page) || labels == nullptr) return;
    on_calculator(calculator, 0, [&](ConnectedComponentCalculator& c) {
        std::vector<int> grid;
        c.calculate_label_image(HostImage(*page).image, grid, border);
        std::copy(grid.begin(), grid.end(), labels);
        return 0;
    });
}

OVELIN_API unsigned char create_scale_img(void* calculator, double max_pixels, double min_pixels, int scale,
                                          const ImageCApi* scale_image, const ImageCApi* binary, int base, int min_size,
                                          unsigned char use_height) {
    return on_calculator(calculator, static_cast<unsigned char>(0), [&](ConnectedComponentCalculator& c) {
        return make_scale_image(c, max_pixels, min_pixels, scale, scale_image, binary, base, min_size, use_height, 6,
                                false);
    });
}

OVELIN_API unsigned char create_scale_img_only(void* calculator, double max_pixels, double min_pixels, int scale,
                                               const ImageCApi* scale_image, const ImageCApi* binary, int base,
                                               int min_size, unsigned char use_height) {
    return on_calculator(calculator, static_cast<unsigned char>(0), [&](ConnectedComponentCalculator& c) {
        return make_scale_image(c, max_pixels, min_pixels, scale, scale_image, binary, base, min_size, use_height, 5,
                                true);
    });
}

OVELIN_API int obtain_blob_contours_one_by_one(void* calculator, const ImageCApi* page, int** xs, int** ys,
                                               OvelinBlobAllocator allocator) {
    if (!labelled(page) || xs == nullptr || ys == nullptr || allocator == nullptr) return 0;
    return on_calculator(calculator, 0, [&](ConnectedComponentCalculator& c) {
        std::vector<geometric::Geocoordinate<int>> points;
        c.obtain_blob_contours_one_by_one(HostImage(*page).image, points);
        // The byte count must fit the allocator's 32-bit request.
        if (points.size() > UINT32_MAX / sizeof(int)) throw std::bad_alloc();
        const std::uint32_t bytes = static_cast<std::uint32_t>(points.size() * sizeof(int));
        *xs = static_cast<int*>(allocator(bytes));
        *ys = static_cast<int*>(allocator(bytes));
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (*xs != nullptr) (*xs)[i] = points[i].x;
            if (*ys != nullptr) (*ys)[i] = points[i].y;
        }
        return static_cast<int>(points.size());
    });
}

OVELIN_API void obtain_blob_dimension_histogram(void* calculator, const ImageCApi* page, int* heights, int* widths) {
    if (!labelled(page) || heights == nullptr || widths == nullptr) return;
    on_calculator(calculator, 0, [&](ConnectedComponentCalculator& c) {
        std::vector<int> blob_heights, blob_widths;
        c.calculate_blob_dimensions(HostImage(*page).image, blob_heights, blob_widths);
        std::copy(blob_heights.begin(), blob_heights.end(), heights);
        std::copy(blob_widths.begin(), blob_widths.end(), widths);
        return 0;
    });
}

OVELIN_API void obtain_blob_top_points(void* calculator, const ImageCApi* page, int* xs, int* ys) {
    if (!labelled(page) || xs == nullptr || ys == nullptr) return;
    on_calculator(calculator, 0, [&](ConnectedComponentCalculator& c) {
        std::vector<geometric::Geocoordinate<int>> points;
        c.obtain_blob_top_points(HostImage(*page).image, points);
        for (std::size_t i = 0; i < points.size(); ++i) {
            xs[i] = points[i].x;
            ys[i] = points[i].y;
        }
        return 0;
    });
}

OVELIN_API void* obtain_runs_image(void* calculator, const ImageCApi* page) {
    if (!labelled(page)) return nullptr;
    return on_calculator(calculator, static_cast<void*>(nullptr), [&](ConnectedComponentCalculator& c) {
        return static_cast<void*>(c.obtain_runs_in_image(HostImage(*page).image).get());
    });
}
}
