#include "geometric/correction/projective_correction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "common/image/allocation_hooks.h"
#include "common/image/bit_tables.h"
#include "geometric/correction/projective_warp.h"
#include "geometric/correction/sampling.h"
#include "geometric/primitives/corrected_dimension.h"
#include "geometric/primitives/int_conversion.h"

namespace geometric {
namespace {

// Sides whose end points differ in x by no more than this are vertical.
constexpr double kVerticalTolerance = 1.1920928955078125e-7;

// Truncation toward zero, clipped to +-2^30 so that pixel arithmetic on the result cannot
// overflow; every clipped value lies far outside any image.
int bounded_int(double value) {
    constexpr int limit = 1 << 30;
    return std::min(std::max(truncate_to_int(value), -limit), limit);
}

struct HookedFree {
    void operator()(unsigned char* block) const { common::hooked_free(block); }
};

int bytes_per_pixel_of(common::ImageType type) { return type == common::IMAGE_RGB ? 3 : 1; }

}  // namespace

ProjectiveCorrection::ProjectiveCorrection(common::BasicImage* input, common::BasicImage* output)
    : Correction(input, output), controlPoints_(), fillingMode_(1), fillingColor_{255, 255, 255} {}

ProjectiveCorrection::ProjectiveCorrection(const ProjectiveCorrection& other) = default;

ProjectiveCorrection& ProjectiveCorrection::operator=(const ProjectiveCorrection& other) = default;

ProjectiveCorrection::~ProjectiveCorrection() = default;

void ProjectiveCorrection::set_control_points(const std::vector<Geocoordinate<float>>& points) {
    if (&points != &controlPoints_) controlPoints_ = points;
}

void ProjectiveCorrection::set_filling_color(unsigned char first, unsigned char second, unsigned char third) {
    fillingColor_[0] = first;
    fillingColor_[1] = second;
    fillingColor_[2] = third;
}

void ProjectiveCorrection::obtain_output_img_dimension(int& width, int& height) const {
    obtain_corrected_dimension(controlPoints_, width, height);
}

bool ProjectiveCorrection::output_can_take(int width, int height) const {
    const common::BasicImage& output = *outputImage_;
    if (output.data() == nullptr) return false;
    if (inputImageType_ == common::IMAGE_BINARY)
        return output.image_type() == common::IMAGE_BINARY && output.width() == width && output.height() == height;
    // The sampler reads the input with the output's pixel size: the two must agree.
    if (output.image_type() != inputImage_->image_type()) return false;
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) *
                                static_cast<std::uint64_t>(bytes_per_pixel_of(output.image_type()));
    return bytes <= output.size_in_bytes();
}

bool ProjectiveCorrection::run_correction() {
    if (inputImage_ == nullptr || outputImage_ == nullptr || inputImage_ == outputImage_) return false;
    // A binary input is grey by now.
    const common::ImageType type = inputImage_->image_type();
    if (type != common::IMAGE_GRAY && type != common::IMAGE_RGB) return false;
    if (controlPoints_.size() < 4) return false;
    int width = 0, height = 0;
    obtain_output_img_dimension(width, height);
    if (width <= 0 || height <= 0) return false;

    const int source_width = inputImage_->width(), source_height = inputImage_->height();
    if (source_width < 0 || source_height < 0) return false;
    const std::uint64_t source_bytes = static_cast<std::uint64_t>(source_width) *
                                       static_cast<std::uint64_t>(source_height) *
                                       static_cast<std::uint64_t>(bytes_per_pixel_of(type));
    unsigned char* source = inputImage_->data();
    if (source_bytes > 0 && (source == nullptr || source_bytes > inputImage_->size_in_bytes())) return false;
    if (source != nullptr && outputImage_->data() == source) return false;
    if (!outputOwnsBuffer_ && !output_can_take(width, height)) return false;

    const bool binary = inputImageType_ == common::IMAGE_BINARY;
    if (outputOwnsBuffer_) {
        // The warp writes every byte of the rows, which lie one after another without
        // padding, so the buffer is not cleared first; a run that throws clears it instead,
        // leaving neither a part of the page nor the buffer's earlier bytes.
        outputImage_->reset_unfilled(height, width, type, 300, 300);
        try {
            perspective_transformation_general(source, outputImage_->data(), source_width, source_height, width, height,
                                               controlPoints_);
        } catch (...) {
            std::memset(outputImage_->data(), 0, outputImage_->size_in_bytes());
            throw;
        }
        if (binary) outputImage_->threshold_to_binary(128);
        return true;
    }
    if (!binary) {
        perspective_transformation_general(source, outputImage_->data(), source_width, source_height, width, height,
                                           controlPoints_);
        return true;
    }

    // A wrapped binary output: warp into a grey temporary, then set the bits.
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::unique_ptr<unsigned char, HookedFree> grey(static_cast<unsigned char*>(common::hooked_malloc(pixels)));
    if (!grey) return false;
    perspective_transformation_general(source, grey.get(), source_width, source_height, width, height, controlPoints_);
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = grey.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        common::bits::pack_row(from, width, outputImage_->row(y), [](unsigned char v) { return v <= 128; });
    }
    return true;
}

void ProjectiveCorrection::perspective_transformation_general(unsigned char* source, unsigned char* destination,
                                                              int source_width, int source_height, int output_width,
                                                              int output_height,
                                                              const std::vector<Geocoordinate<float>>& corners) {
    const WarpPlan plan =
        make_warp_plan(corners, source, source_width, source_height, destination, output_width, output_height);
    const Sampling sampling(inputImage_->image_type(), source_width, para_.interpolationType_);
    // Automatic filling is estimated once, when the first pixel outside the input needs it.
    WarpFilling filling(
        [](void* context) -> const unsigned char* {
            auto* self = static_cast<ProjectiveCorrection*>(context);
            if (self->fillingMode_ == 1) self->calculate_filling_pixel();
            return self->fillingColor_;
        },
        this);
    warp_projective(plan, sampling, filling);
}

void ProjectiveCorrection::calculate_filling_pixel() {
    std::vector<unsigned char> samples;
    Geocoordinate<float> p0 = controlPoints_[0], p1 = controlPoints_[1];
    Geocoordinate<float> p2 = controlPoints_[2], p3 = controlPoints_[3];
    get_pixels_on_hor_line(p0, p1, samples, true);
    get_pixels_on_hor_line(p3, p2, samples, false);
    get_pixels_on_ver_line(p1, p2, samples, false);
    get_pixels_on_ver_line(p0, p3, samples, true);
    if (samples.empty()) return;
    if (inputImage_->image_type() == common::IMAGE_RGB) {
        find_above_median_color(static_cast<int>(samples.size() / 3), samples.data(), fillingColor_);
        return;
    }
    std::sort(samples.begin(), samples.end(), std::greater<unsigned char>());
    const std::size_t kept = samples.size() / 2;
    if (kept == 0) return;
    float sum = 0.0f;
    for (std::size_t i = 0; i < kept; ++i) sum += samples[i];
    fillingColor_[0] = static_cast<unsigned char>(static_cast<int>(sum / static_cast<float>(kept)));
}

void ProjectiveCorrection::find_above_median_color(int count, const unsigned char* samples, unsigned char* color) {
    const int kept = count / 2;
    if (kept <= 0) return;
    std::vector<std::pair<unsigned, int>> lumas(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const unsigned char* s = samples + 3 * static_cast<std::ptrdiff_t>(i);
        lumas[static_cast<std::size_t>(i)] = {common::weighted_grey(s[0], s[1], s[2]), i};
    }
    std::stable_sort(lumas.begin(), lumas.end(),
                     [](const std::pair<unsigned, int>& l, const std::pair<unsigned, int>& r) {
        return l.first > r.first;
    });
    unsigned sums[3] = {0, 0, 0};
    for (int i = 0; i < kept; ++i) {
        const unsigned char* s = samples + 3 * static_cast<std::ptrdiff_t>(lumas[static_cast<std::size_t>(i)].second);
        for (int k = 0; k < 3; ++k) sums[k] += s[k];
    }
    for (int k = 0; k < 3; ++k) color[k] = static_cast<unsigned char>(sums[k] / static_cast<unsigned>(kept));
}

void ProjectiveCorrection::get_pixels_on_hor_line(Geocoordinate<float>& from, Geocoordinate<float>& to,
                                                  std::vector<unsigned char>& samples, bool inward) {
    const double dx = static_cast<float>(from.x - to.x);
    // A vertical side has no row as a function of the column.
    if (std::fabs(dx) <= kVerticalTolerance) return;
    const double a = static_cast<float>(from.y - to.y) / dx, b = -1.0, c = to.y - to.x * a;
    sample_side(
        from.x, from.y, to.x, to.y, [a, b, c](int x) { return bounded_int(-(a * x + c) / b); }, false, inward, samples);
}

void ProjectiveCorrection::get_pixels_on_ver_line(Geocoordinate<float>& from, Geocoordinate<float>& to,
                                                  std::vector<unsigned char>& samples, bool inward) {
    const double dx = static_cast<float>(from.x - to.x);
    double a = 1.0, b = 0.0, c = -static_cast<double>(from.x);
    if (std::fabs(dx) > kVerticalTolerance) {
        a = static_cast<float>(from.y - to.y) / dx;
        b = -1.0;
        c = to.y - to.x * a;
    }
    // A horizontal side has no column as a function of the row.
    if (a == 0.0) return;
    sample_side(
        from.y, from.x, to.y, to.x, [a, b, c](int y) { return bounded_int(-(b * y + c) / a); }, true, inward, samples);
}

// The side is walked along one axis (x for top and bottom, y for left and right), the other
// coordinate of a position given by the side's line. From the end points the walk moves
// inwards until it meets the image; the sampled pixels lie offset pixels across, towards
// the page with inward set. Start and end are first clipped to one step outside the image
// along the walk, where the walk would pass anyway, so a far corner costs no long walk.
template <typename AcrossAt>
void ProjectiveCorrection::sample_side(float from_along, float from_across, float to_along, float to_across,
                                       AcrossAt across_at, bool along_y, bool inward,
                                       std::vector<unsigned char>& samples) const {
    const int width = inputImage_->width(), height = inputImage_->height();
    int channels = 0;
    if (!inputImage_->channels(channels) || width <= 0 || height <= 0 || inputImage_->data() == nullptr) return;
    if (!std::isfinite(from_along) || !std::isfinite(from_across) || !std::isfinite(to_along) ||
        !std::isfinite(to_across))
        return;
    const int along_extent = along_y ? height : width, across_extent = along_y ? width : height;
    auto inside = [&](int along, int across) {
        return along >= 0 && across >= 0 && along < along_extent && across < across_extent;
    };
    int start = bounded_int(from_along), start_across = bounded_int(from_across);
    int end = bounded_int(to_along), end_across = bounded_int(to_across);
    if (from_along > to_along) {
        std::swap(start, end);
        std::swap(start_across, end_across);
    }
    start = std::max(start, -1);
    end = std::min(end, along_extent + 1);
    while (!inside(start, start_across)) {
        if (start > along_extent) break;
        ++start;
        start_across = across_at(start);
    }
    while (!inside(end, end_across)) {
        if (end <= start) break;
        --end;
        end_across = across_at(end);
    }
    const int span = end - start;
    if (span < 1) return;
    const int step = std::max(span / 8, 1);
    const int offset = std::max(across_extent / 100, 5);
    const unsigned char* pixels = inputImage_->data();
    const std::ptrdiff_t line = channels == 3 ? inputImage_->bytes_per_line() : width;
    for (int along = start; along <= end; along += step) {
        const int across = across_at(along);
        int sampled = inward ? std::min(across + offset, across_extent - 1) : std::max(across - offset, 0);
        // A line that leaves the image between its sampled ends is read at the image's edge.
        sampled = std::min(std::max(sampled, 0), across_extent - 1);
        const int x = along_y ? sampled : along, y = along_y ? along : sampled;
        const unsigned char* p = pixels + y * line + static_cast<std::ptrdiff_t>(x) * channels;
        samples.insert(samples.end(), p, p + channels);
    }
}

}  // namespace geometric
