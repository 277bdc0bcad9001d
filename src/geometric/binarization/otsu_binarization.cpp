#include "geometric/binarization/otsu_binarization.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/image/bit_tables.h"
#include "common/image/row_packing.h"
#include "geometric/binarization/grey_histogram.h"

namespace geometric {

OtsuBinarization::OtsuBinarization(const common::Image* input, common::BasicImage* output)
    : Binarization(input, output), invert_(true) {}

OtsuBinarization::~OtsuBinarization() = default;

int OtsuBinarization::otsu_threshold(const unsigned char* pixels, int height, int width, unsigned char& threshold) {
    const std::size_t total = height > 0 && width > 0 ? static_cast<std::size_t>(height) * width : 0;
    std::uint32_t counts[256];
    count_grey_levels(pixels, total, counts);
    double histogram[256];
    double N = 0.0;
    double S = 0.0;
    for (int t = 0; t < 256; ++t) {
        histogram[t] = counts[t];
        N += histogram[t];
        S += t * histogram[t];
    }
    const double mean = N != 0.0 ? S / N : 0.0;

    double w0 = 0.0;
    double s0 = 0.0;
    double best = 0.0;
    threshold = 0;
    for (int t = 0; t < 256; ++t) {
        w0 += histogram[t];
        s0 += t * histogram[t];
        const double w1 = N - w0;
        const double m0 = w0 != 0.0 ? s0 / w0 : 0.0;
        const double m1 = w1 != 0.0 ? (S - s0) / w1 : 0.0;
        const double d0 = m0 - mean;
        const double d1 = m1 - mean;
        const double v = w0 * (d0 * d0) + w1 * (d1 * d1);
        if (v > best) {
            best = v;
            threshold = static_cast<unsigned char>(t);
        }
    }
    return 0;
}

void OtsuBinarization::obtain_threshold(const common::Image& grey, unsigned char& threshold) {
    otsu_threshold(grey.row(0), grey.height(), grey.width(), threshold);
}

bool OtsuBinarization::run_binarization_imp(common::Image* grey) {
    const int height = grey->height();
    const int width = grey->width();
    unsigned char t = 0;
    otsu_threshold(grey->row(0), height, width, t);

    if (!invert_) {
        // Whole bytes of all the row's pixels are assembled and stored, then the first and
        // last column, which stay clear, are cleared again.
        for (int y = 1; y + 1 < height && width > 0; ++y) {
            unsigned char* out = output_->row(y);
            common::bits::pack_row(grey->row(y), width, out, [t](unsigned char v) { return v > t; });
            out[0] &= 0x7F;
            out[(width - 1) >> 3] &= static_cast<unsigned char>(~(0x80u >> ((width - 1) & 7)));
        }
        return true;
    }
    // The complement of that, written directly: pixels at or below t and the frame black, the
    // row padding clear.
    if (width <= 0) return true;
    const int bytes = (width + 7) / 8;
    const auto padding = static_cast<std::size_t>(output_->bytes_per_line() - bytes);
    const unsigned char last_bit = static_cast<unsigned char>(0x80u >> ((width - 1) & 7));
    for (int y = 0; y < height; ++y) {
        unsigned char* out = output_->row(y);
        if (y == 0 || y + 1 == height) {
            std::memset(out, 0xFF, static_cast<std::size_t>(bytes));
            out[bytes - 1] = common::bits::kLeadingBits[width - 8 * (bytes - 1)];
        } else {
            common::pack_row_at_most(grey->row(y), width, out, t);
            out[0] |= 0x80;
            out[bytes - 1] |= last_bit;
        }
        std::memset(out + bytes, 0, padding);
    }
    return true;
}

}  // namespace geometric
