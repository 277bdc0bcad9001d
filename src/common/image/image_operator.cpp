/*
 * Measures page images and derives new pixels from them through static functions that share no
 * state, so calls can come in any order. The noise measure, central patch, border probe and
 * coordinate list work by row and column, while the mean, the blank test and the difference run
 * over the buffer as one flat stretch of bytes. An image without a buffer gives a neutral result
 * or is left alone. Only the noise measure and the patch check the pixel type and throw; the
 * others trust the caller to pass a suitable image.
 */
#include "common/image/image_operator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "common/image/binary_image_operator.h"
#include "common/image/bit_tables.h"
#include "common/image/geometricexception.h"
#include "common/image/image_messages.h"

namespace geometric {
namespace {

bool has_byte_rows(const common::BasicImage& image) {
    return image.image_type() == common::IMAGE_GRAY || image.image_type() == common::IMAGE_RGB;
}

// Deviation of the bytes of the s x s patch at (top, left), sums in single precision. The
// buffer is read as unpadded rows of width bytes.
float patch_deviation(const common::BasicImage& grey, int top, int left, int s) {
    // The sums are whole numbers, which a float holds exactly up to 2^24. At s = 16 the largest
    // sum of squares is 256 * 65025 = 16,646,400 and still exact; larger patches can round, and
    // then the order of the additions affects the result.
    float sum = 0.0f, squares = 0.0f;
    for (int y = top; y < top + s; ++y) {
        const unsigned char* r = grey.data() + static_cast<std::ptrdiff_t>(grey.width()) * y + left;
        for (int x = 0; x < s; ++x) {
            const float v = r[x];
            sum += v;
            squares += v * v;
        }
    }
    const float area = static_cast<float>(s * s);
    // Variance is taken as the mean of squares minus the squared mean. Half zeros and half tens
    // give mean 5 and mean square 50, so 50 - 25 = 25 and a deviation of 5.
    const float mean = sum / area;
    const float mean_of_squares = squares / area;
    // Rounding can leave the difference a hair below 0 on a nearly flat patch.
    return std::sqrt(std::max(mean_of_squares - mean * mean, 0.0f));
}

}  // namespace

float ImageOperator::calculate_background_std(const common::BasicImage& grey, float* smallest) {
    if (!has_byte_rows(grey)) throw Geometricexception(common::image_messages::kNotGreyOrColour);
    const int h = grey.height(), w = grey.width();
    // Past this point both sides are at least 1, so s is at least 1 and the patch area is never a
    // zero divisor.
    if (h <= 0 || w <= 0 || grey.data() == nullptr) {
        if (smallest != nullptr) *smallest = 0.0f;
        return 0.0f;
    }
    // A 3000 x 2000 page gives s = 20, a 500 x 400 one is raised from 4 to 7, and a 5 x 9 one is
    // cut from 7 to 5. The outer min keeps h - s and w - s from going negative.
    const int s = std::min(std::max(7, std::min(h, w) / 100), std::min(h, w));
    const int middle = h / 2 - s / 2;
    std::array<float, 6> deviations = {
        patch_deviation(grey, 0, 0, s),      patch_deviation(grey, 0, w - s, s),
        patch_deviation(grey, middle, 0, s), patch_deviation(grey, middle, w - s, s),
        patch_deviation(grey, h - s, 0, s),  patch_deviation(grey, h - s, w - s, s),
    };
    // The third smallest value ignores how large the upper three are, so up to three patches hit
    // by text or edges do not raise the result: 2, 3, 4, 30, 40, 50 returns 4.
    std::sort(deviations.begin(), deviations.end());
    if (smallest != nullptr) *smallest = deviations[0];
    return deviations[2];
}

void ImageOperator::fetch_image_patch_central(const common::BasicImage& grey, double area_ratio,
                                              common::BasicImage& patch) {
    const common::ImageType type = grey.image_type();
    if (type != common::IMAGE_BINARY && !has_byte_rows(grey))
        throw Geometricexception(common::image_messages::kNotBinaryGreyOrColour);
    // Source rows are read after patch is reset, so an input that is also the output must be
    // copied first. The inner call sees two distinct objects and does not recurse again.
    if (&patch == &grey) {
        const common::BasicImage input(grey);
        fetch_image_patch_central(input, area_ratio, patch);
        return;
    }
    const int h = grey.height(), w = grey.width();
    // sqrt of a ratio outside [0, 1] (or NaN) would give negative or undefined margins.
    const double k = area_ratio > 0.0 ? std::sqrt(std::min(area_ratio, 1.0)) : 0.0;
    // With w = 1000 and a ratio of 0.25, k is 0.5, mx is 250 and the last column is 750, giving
    // 501 columns. A ratio of 1 gives mx = 0 and the clamp stops at column 999.
    const int mx = static_cast<int>((w - w * k) * 0.5);
    const int my = static_cast<int>((h - h * k) * 0.5);
    // A margin of 0 would reach one column and one row past the image.
    const int last_column = std::min(w - mx, w - 1), last_row = std::min(h - my, h - 1);
    const int pw = std::max(last_column - mx + 1, 0), ph = std::max(last_row - my + 1, 0);
    patch.reset(ph, pw, common::IMAGE_GRAY, 300, 300);
    if (pw == 0 || grey.data() == nullptr) return;
    for (int y = 0; y < ph; ++y) {
        const unsigned char* source = grey.row(my + y);
        unsigned char* target = patch.row(y);
        if (type == common::IMAGE_BINARY) {
            for (int x = 0; x < pw; ++x) target[x] = BinaryImageOperator::is_background_pixel(mx + x, source) ? 255 : 0;
        } else {
            // Only pw bytes are copied even for colour. Since mx + pw is at most w, the stretch
            // from byte 3 * mx ends inside the row.
            const int channels = type == common::IMAGE_RGB ? 3 : 1;
            std::memcpy(target, source + static_cast<std::ptrdiff_t>(channels) * mx, static_cast<std::size_t>(pw));
        }
    }
}

bool ImageOperator::image_border_contains_text(const common::BasicImage& binary) {
    const int h = binary.height(), w = binary.width();
    if (h <= 0 || w <= 0 || binary.data() == nullptr) return false;
    if (BinaryImageOperator::check_black_run(binary.row(0), 0, w)) return true;
    if (BinaryImageOperator::check_black_run(binary.row(h - 1), 0, w)) return true;
    // The first and last rows were tested in full above, so only the two end pixels of the rows
    // between them remain.
    for (int y = 1; y < h - 1; ++y) {
        const unsigned char* r = binary.row(y);
        if (!BinaryImageOperator::is_background_pixel(0, r) || !BinaryImageOperator::is_background_pixel(w - 1, r))
            return true;
    }
    return false;
}

bool ImageOperator::is_complete_background(const common::BasicImage& image) {
    const unsigned char* bytes = image.data();
    if (bytes == nullptr || image.height() <= 0 || image.bytes_per_line() <= 0) return true;
    // The product is formed in size_t and capped by the buffer size, so the scan cannot run past
    // the buffer.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(image.height()) *
                                                        static_cast<std::size_t>(image.bytes_per_line()),
                                                    image.size_in_bytes());
    return std::all_of(bytes, bytes + count, [](unsigned char b) { return b == 0; });
}

// Averages stored bytes, not pixels: a binary image contributes its packed bytes, padding
// included.
float ImageOperator::mean(const common::BasicImage& image) {
    const unsigned char* bytes = image.data();
    const std::size_t count = bytes == nullptr ? 0 : image.size_in_bytes();
    if (count == 0) return 0.0f;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
    return static_cast<float>(sum / static_cast<double>(count));
}

void ImageOperator::obtain_object_coordinates(const common::BasicImage& binary, std::vector<int>& xs,
                                              std::vector<int>& ys) {
    const int h = binary.height(), w = binary.width();
    if (h <= 0 || w <= 0 || binary.data() == nullptr) return;
    const std::size_t expected = static_cast<std::size_t>(static_cast<double>(h) * w * 0.01);
    if (xs.capacity() < expected) xs.reserve(expected);
    if (ys.capacity() < expected) ys.reserve(expected);
    const int whole_bytes = w / 8, tail = w % 8;
    for (int y = 0; y < h; ++y) {
        const unsigned char* r = binary.row(y);
        // Shifts the byte left until nothing is set, so it stops after the last black pixel. Byte
        // 0x48 with first_x = 16 yields columns 17 and 20.
        const auto take = [&](unsigned char byte, int first_x) {
            for (int i = 0; byte != 0; ++i, byte = static_cast<unsigned char>(byte << 1))
                if (byte & 0x80) {
                    xs.push_back(first_x + i);
                    ys.push_back(y);
                }
        };
        for (int b = 0; b < whole_bytes; ++b)
            if (r[b] != 0) take(r[b], 8 * b);
        // The mask drops padding bits, which would otherwise give columns beyond the width. For w
        // = 19, two whole bytes are followed by three kept bits, columns 16 to 18.
        if (tail != 0)
            take(static_cast<unsigned char>(r[whole_bytes] & common::bits::kLeadingBits[tail]), 8 * whole_bytes);
    }
}

// Bytes are paired by buffer position, so pixels line up only when both images have the same type
// and row length.
void ImageOperator::substract(const common::BasicImage& first, common::BasicImage& second) {
    const unsigned char* a = first.data();
    unsigned char* b = second.data();
    if (a == nullptr || b == nullptr) return;
    const std::size_t count = std::min(first.size_in_bytes(), second.size_in_bytes());
    for (std::size_t i = 0; i < count; ++i) b[i] = a[i] >= b[i] ? static_cast<unsigned char>(a[i] - b[i]) : 0;
}

}  // namespace geometric
