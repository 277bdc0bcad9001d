// Fuzz target: the corrector functions, and the corner search engine's, on photos a host
// might hand them.
//
// An input is a photo record (1 x 1 to 3000 x 3000, the byte count bounded; grey, colour or
// binary with whatever padding bits the content gives; now and then a four-byte record or one
// without data) and up to ten steps on one corrector: the three runs, setters with ordinary
// and absurd values
// (NaN, infinities, negatives), corners replaced and read back, the corrected page with held or
// given corners into an output of the reported size (or, now and then, of a wrong type or
// size), the down-sampled and binarized pages, the resolution, the vanishing points, and a
// second photo handed to the same corrector; and corner search engines of any method with their
// setters, the search and the warp inside its corners. Besides what the sanitizers catch, each step
// checks what a host may rely on: run results among the documented codes, corners read back
// as given, sizes never negative, outputs of a type or size other than reported left
// untouched, nothing written by the down-sampled page before a run, a vanishing-point record
// whose unused words stay as the host left them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "api/ovelin.h"
#include "fuzz_input.h"

namespace {

constexpr std::size_t kMaxPhotoBytes = 1 << 21;
constexpr std::size_t kMaxOutputBytes = 1 << 21;
constexpr std::size_t kMaxAnalysedPixels = 1 << 19;  // the resolution's page analysis is the slow step
constexpr std::size_t kMaxRunPixels = 1 << 20;       // a run costs some passes over its photo
constexpr int kMaxSteps = 10;

struct HostImage {
    ImageCApi record{};
    std::vector<unsigned char> pixels;

    int bytes_per_pixel() const { return record.channels == 3 || record.channels == 4 ? record.channels : 1; }
    std::size_t stride() const {
        if (record.is_binary != 0) return static_cast<std::size_t>(record.width + 31) / 32 * 4;
        return static_cast<std::size_t>(record.width) * bytes_per_pixel();
    }
    bool usable() const { return record.data != nullptr; }
};

// A host buffer of width x height of one type; false when it would exceed the budget.
bool make_output(HostImage& out, int width, int height, int channels, bool binary) {
    if (width <= 0 || height <= 0) return false;
    out.record = ImageCApi{width, height, 0, 0, channels, binary ? 1 : 0, nullptr};
    const std::size_t bytes = out.stride() * static_cast<std::size_t>(height);
    if (bytes / static_cast<std::size_t>(height) != out.stride() || bytes > kMaxOutputBytes) return false;
    out.pixels.assign(bytes, 0x5a);
    out.record.data = out.pixels.data();
    return true;
}

// form: bits 0 and 1 the kind (grey, colour, binary, and four-byte or grey), bits 2 and 3
// the content, bits 4 and 5 the size class; then width, height, a run of content bytes, the
// shift of the content from row to row, and a defect (1 in 16 records without data).
HostImage read_photo(fuzz::FuzzInput& in) {
    static constexpr int kLargest[4] = {24, 200, 900, 3000};
    const std::uint8_t form = in.byte();
    const int kind = form & 3;
    const bool binary = kind == 2;
    const int channels = kind == 1 ? 3 : (kind == 3 && (form & 0x40) != 0 ? 4 : 1);
    const int mode = form >> 2 & 3;
    const int largest = kLargest[form >> 4 & 3];
    HostImage photo;
    photo.record = ImageCApi{in.between(1, largest), 1, 0, 0, channels, binary ? 1 : 0, nullptr};
    const std::size_t row_bytes = photo.stride();
    const int height = static_cast<int>(
        std::min<std::size_t>(in.between(1, largest), std::max<std::size_t>(1, kMaxPhotoBytes / row_bytes)));
    photo.record.height = height;
    std::size_t tile_size = 0;
    const std::uint8_t* tile = in.take(in.between(0, 255), &tile_size);
    const int shift = in.byte();
    photo.pixels.assign(row_bytes * height, binary ? 0 : 255);
    if (tile_size > 0)
        for (int y = 0; y < height; ++y) {
            unsigned char* row = photo.pixels.data() + static_cast<std::size_t>(y) * row_bytes;
            for (std::size_t i = 0; i < row_bytes; ++i) {
                const std::uint8_t v = tile[(i + static_cast<std::size_t>(y) * shift) % tile_size];
                row[i] = mode == 0 ? v : (mode == 1 ? (v < 64 ? 20 : 230) : static_cast<unsigned char>(255 - v / 4));
            }
        }
    photo.record.data = photo.pixels.data();
    if ((in.byte() & 15) == 1) photo.record.data = nullptr;
    return photo;
}

float read_float(fuzz::FuzzInput& in) {
    static const float kValues[] = {-1.0f,
                                    0.0f,
                                    0.0009f,
                                    0.001f,
                                    0.05f,
                                    0.5f,
                                    0.99f,
                                    1.0f,
                                    1.5f,
                                    45.0f,
                                    179.0f,
                                    1e30f,
                                    -1e30f,
                                    std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
    const std::uint8_t pick = in.byte();
    if (pick < 16) return kValues[pick];
    return static_cast<float>(in.between(-2000, 2000)) / 100.0f;
}

int read_int(fuzz::FuzzInput& in) {
    switch (in.byte() & 7) {
        case 0: return std::numeric_limits<int>::min();
        case 1: return std::numeric_limits<int>::max();
        default: return in.between(-8, 200);
    }
}

// Corners around the photo, now and then far outside it.
ControlPointCorners read_corners(fuzz::FuzzInput& in, const HostImage& photo) {
    ControlPointCorners corners{};
    const bool extreme = (in.byte() & 15) == 0;
    const int w = std::max(1, photo.record.width), h = std::max(1, photo.record.height);
    for (int k = 0; k < 4; ++k) {
        corners.x[k] = extreme ? static_cast<int32_t>(in.u32()) : in.between(-w / 2, w + w / 2);
        corners.y[k] = extreme ? static_cast<int32_t>(in.u32()) : in.between(-h / 2, h + h / 2);
    }
    return corners;
}

// The corners read back are the given ones: exactly while they fit a float's 24 bits, else
// within the float's rounding (corners are held as floats).
bool read_back(const ControlPointCorners& read, const ControlPointCorners& given) {
    for (int k = 0; k < 4; ++k)
        for (const auto& [r, g] : {std::make_pair(read.x[k], given.x[k]), std::make_pair(read.y[k], given.y[k])}) {
            const double tolerance = std::fabs(static_cast<double>(g)) < (1 << 24) ? 0.0 : std::fabs(g * 0x1p-23) + 1.0;
            if (std::fabs(static_cast<double>(r) - g) > tolerance) return false;
        }
    return true;
}

void set_something(fuzz::FuzzInput& in, void* corrector, std::vector<unsigned char>& colour) {
    switch (in.byte() % 11) {
        case 0: set_angle_disparity(corrector, read_float(in), read_float(in)); break;
        case 1: set_binarization_k(corrector, read_float(in)); break;
        case 2: set_binarization_method(corrector, read_int(in)); break;
        case 3: set_binarization_window(corrector, std::min(read_int(in), 400)); break;
        case 4: set_corner_type(corrector, read_int(in)); break;
        case 5:
            for (unsigned char& byte : colour) byte = in.byte();
            set_filling_color(corrector, (in.byte() & 3) == 0 ? nullptr : colour.data());
            break;
        case 6: set_minimum_aoi_area(corrector, read_float(in)); break;
        case 7: set_minimum_largest_dimension_percentage_threshold(corrector, read_float(in)); break;
        case 8: set_minimum_quadrilateral_angle(corrector, read_float(in)); break;
        case 9: set_registration_method(corrector, read_int(in)); break;
        default: set_within_the_image(corrector); break;
    }
}

// An output for the reported size: the type of the photo the corrector holds (`held`, which is
// an earlier photo when another one has come since), or now and then another type (which the
// library must leave untouched).
void correct_into_output(fuzz::FuzzInput& in, void* corrector, const HostImage& photo, const ImageCApi& held,
                         int32_t width, int32_t height, const ControlPointCorners* given) {
    FUZZ_CHECK(width >= 0 && height >= 0);
    const bool wrong = (in.byte() & 7) == 0;
    const bool held_binary = held.is_binary != 0;
    const int channels = wrong ? (held.channels == 3 ? 1 : 3) : held.channels;
    HostImage out;
    if (!make_output(out, width, height, channels, wrong ? false : held_binary)) return;
    if (given != nullptr) obtain_corrected_image_given_corners(corrector, &photo.record, given, &out.record);
    else obtain_corrected_image(corrector, &out.record);
    if (wrong && !held_binary)
        FUZZ_CHECK(std::all_of(out.pixels.begin(), out.pixels.end(), [](unsigned char v) { return v == 0x5a; }));
}

// One corner search engine of any method (the table's and beyond) with setters of any value on
// the photo: a documented result, the frame with -1, and the engine's warp of the photo
// inside the corners into an output of the size it reported (or of another type, which stays
// untouched).
void search_with_engine(fuzz::FuzzInput& in, const HostImage& photo) {
    void* enginee = create_corner_search_enginee(in.between(-1, 9));
    FUZZ_CHECK(enginee != nullptr);
    for (int setter = in.byte() % 4; setter > 0; --setter) {
        switch (in.byte() % 4) {
            case 0: set_corner_detection_minimum_largest_dimension_percentage_threshold(enginee, read_float(in)); break;
            case 1: set_corner_detection_minimum_quadrilateral_angle(enginee, read_float(in)); break;
            case 2: set_corner_detection_minimum_quadrilateral_area(enginee, read_float(in)); break;
            default: set_corner_detection_within_image(enginee); break;
        }
    }
    ControlPointCorners corners = {{7, 7, 7, 7}, {7, 7, 7, 7}};
    const int32_t result = perform_corner_searching(enginee, &photo.record, &corners);
    destroy_corner_search_enginee(enginee);
    FUZZ_CHECK(result == 1 || result == -1 || result == -3 || result == -4 || result == -5);
    const int32_t right = photo.record.width - 1, bottom = photo.record.height - 1;
    if (result == -1)
        FUZZ_CHECK(corners.x[0] == 0 && corners.y[0] == 0 && corners.x[2] == right && corners.y[2] == bottom &&
                   corners.x[1] == right && corners.y[3] == bottom);
    if (!photo.usable()) return;
    int32_t width = -1, height = -1;
    FUZZ_CHECK(obtain_output_image_dimension(&corners, &width, &height) == 0);
    FUZZ_CHECK(width >= 0 && height >= 0);
    const bool wrong = (in.byte() & 7) == 0;
    const int channels = wrong ? (photo.record.channels == 3 ? 1 : 3) : photo.record.channels;
    HostImage out;
    if (!make_output(out, width, height, channels, !wrong && photo.record.is_binary != 0)) return;
    FUZZ_CHECK(perform_projective_correction(&corners, &photo.record, &out.record) == 0);
    if (wrong && photo.record.is_binary == 0)
        FUZZ_CHECK(std::all_of(out.pixels.begin(), out.pixels.end(), [](unsigned char v) { return v == 0x5a; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    HostImage photo = read_photo(in);
    void* corrector = corrector_create();
    FUZZ_CHECK(corrector != nullptr);
    std::vector<unsigned char> colour(3, 0);  // the corrector keeps the pointer: lives to the end
    std::vector<HostImage> earlier;           // photos a host gave before stay valid
    bool wrapped = false;                     // a photo was handed to the corrector
    bool held = false;                        // corners were given
    bool ran = false;                         // a run may have made the working image and stages
    ImageCApi holder = photo.record;          // the photo the corrector holds (its type), once it holds one
    ControlPointCorners given{};

    for (int step = 0; step < kMaxSteps && !in.empty(); ++step) {
        switch (in.byte() % 12) {
            case 0: set_something(in, corrector, colour); break;
            case 11:
                if (static_cast<std::size_t>(photo.record.width) * photo.record.height <= kMaxRunPixels)
                    search_with_engine(in, photo);
                break;
            case 10: {
                if (static_cast<std::size_t>(photo.record.width) * photo.record.height > kMaxRunPixels) break;
                const int which = in.byte() % 3;
                const int result = which == 0   ? run_projective_correction(corrector, &photo.record)
                                   : which == 1 ? run_edge_searching(corrector, &photo.record)
                                                : run_feature_searching(corrector);
                FUZZ_CHECK(result >= -6 && result <= 3 && result != -1 && result != -2);
                ran = true;
                if (which == 0) held = false;
                if (photo.usable() && which != 2) {
                    wrapped = true;
                    holder = photo.record;
                }
                break;
            }
            case 1: {
                given = read_corners(in, photo);
                reset_four_corners(corrector, &given);
                held = true;
                ControlPointCorners read{};
                obtain_four_corners(corrector, &read);
                FUZZ_CHECK(read_back(read, given));
                break;
            }
            case 2: {
                ControlPointCorners read = {{7, 7, 7, 7}, {7, 7, 7, 7}};
                obtain_four_corners(corrector, &read);
                if (held) FUZZ_CHECK(read_back(read, given));
                if (!held && !wrapped && !ran) FUZZ_CHECK(read.x[0] == 7 && read.y[3] == 7);
                break;
            }
            case 3: {
                if (!photo.usable()) break;
                const ControlPointCorners corners = read_corners(in, photo);
                int32_t width = -1, height = -1;
                obtain_corrected_img_dimension_given_corners(corrector, &corners, &width, &height);
                correct_into_output(in, corrector, photo, photo.record, width, height, &corners);
                wrapped = held = true;
                holder = photo.record;
                given = corners;
                break;
            }
            case 4: {
                int32_t width = -1, height = -1;
                obtain_corrected_img_dimension(corrector, &width, &height);
                correct_into_output(in, corrector, photo, holder, width, height, nullptr);
                break;
            }
            case 5: {
                int32_t width = -1, height = -1;
                obtain_downsampled_corrected_img_dimension(corrector, &width, &height);
                FUZZ_CHECK(width >= 0 && height >= 0);
                HostImage out;
                if (!make_output(out, width, height, 1, false)) break;
                obtain_downsampled_corrected_image(corrector, &out.record);
                // No run has made a working image: nothing may be written.
                if (!ran)
                    FUZZ_CHECK(
                        std::all_of(out.pixels.begin(), out.pixels.end(), [](unsigned char v) { return v == 0x5a; }));
                break;
            }
            case 6: {
                HostImage page = read_photo(in);
                if (static_cast<std::size_t>(page.record.width) * page.record.height > kMaxAnalysedPixels) break;
                HostImage out;
                if (!make_output(out, page.record.width, page.record.height, 1, true)) break;
                obtain_binarized_corrected_image(corrector, &page.record, &out.record);
                break;
            }
            case 7: {
                if (static_cast<std::size_t>(photo.record.width) * photo.record.height > kMaxAnalysedPixels) break;
                int32_t dpi = -1;
                estimate_spatial_resolution(corrector, &photo.record, &dpi);
                FUZZ_CHECK(dpi >= 0 || dpi == -1);
                break;
            }
            case 8: {
                VanishingPointCApi points;
                std::memset(&points, 0xa5, sizeof points);
                obtain_vanishing_point(corrector, &points);
                const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&points);
                for (int offset : {4, 5, 6, 7, 36, 37, 38, 39}) FUZZ_CHECK(bytes[offset] == 0xa5);
                FUZZ_CHECK(points.horizontal.found <= 1 && points.vertical.found <= 1);
                if (!ran) {
                    FUZZ_CHECK(points.horizontal.found == 0 && points.vertical.found == 0);
                    FUZZ_CHECK(points.horizontal.boundary_angle == 0.0f && points.vertical.boundary_angle == 90.0f);
                }
                break;
            }
            default:
                // Another photo; the corrector may still hold the earlier one, which stays valid.
                earlier.push_back(std::move(photo));
                photo = read_photo(in);
                break;
        }
    }
    destroy_corrector(corrector);
    return 0;
}
