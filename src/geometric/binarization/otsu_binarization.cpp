#include "geometric/binarization/otsu_binarization.h"

#include <boost/make_shared.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/image/bit_tables.h"
#include "common/image/image_messages.h"
#include "common/image/row_packing.h"
#include "geometric/binarization/grey_histogram.h"

namespace geometric {
namespace {

// Whether the grey page's height x width bytes from row(0) are its rows one after another,
// as in a working copy, so that they can be counted and copied as they stand.
bool rows_are_contiguous(const common::Image& page) {
    const int height = page.height();
    const int width = page.width();
    if (height < 1 || width < 1 || page.bit_offset() != 0 || page.bytes_per_line() < width) return false;
    const unsigned char* first = page.row(0);
    if (first == nullptr) return false;
    for (int y = 1; y < height; ++y)
        if (page.row(y) != first + static_cast<std::ptrdiff_t>(y) * width) return false;
    return true;
}

void copy_rows(const common::Image& page, common::BasicImage& copy) {
    std::memcpy(copy.row(0), page.row(0), static_cast<std::size_t>(page.height()) * page.width());
}

// Inside the frame, pixels above t black; the frame and the padding stay as zero-filled.
void write_above(const common::Image& grey, common::BasicImage& output, unsigned char t) {
    const int height = grey.height();
    const int width = grey.width();
    // Whole bytes of all the row's pixels are assembled and stored, then the first and last
    // column, which stay clear, are cleared again.
    for (int y = 1; y + 1 < height && width > 0; ++y) {
        unsigned char* out = output.row(y);
        common::bits::pack_row(grey.row(y), width, out, [t](unsigned char v) { return v > t; });
        out[0] &= 0x7F;
        out[(width - 1) >> 3] &= static_cast<unsigned char>(~(0x80u >> ((width - 1) & 7)));
    }
}

// The complement of that, written directly: pixels at or below t and the frame black, the row
// padding clear. Each grey row is copied to copy's row on the way when copy is given, which it
// is only for a page whose rows lie one after another like the copy's.
void write_at_most(const common::Image& grey, common::BasicImage* copy, common::BasicImage& output, unsigned char t) {
    const int height = grey.height();
    const int width = grey.width();
    if (width <= 0) return;
    const int bytes = (width + 7) / 8;
    const auto padding = static_cast<std::size_t>(output.bytes_per_line() - bytes);
    const unsigned char last_bit = static_cast<unsigned char>(0x80u >> ((width - 1) & 7));
    for (int y = 0; y < height; ++y) {
        unsigned char* out = output.row(y);
        if (y == 0 || y + 1 == height) {
            std::memset(out, 0xFF, static_cast<std::size_t>(bytes));
            out[bytes - 1] = common::bits::kLeadingBits[width - 8 * (bytes - 1)];
            if (copy != nullptr) std::memcpy(copy->row(y), grey.row(y), static_cast<std::size_t>(width));
        } else {
            if (copy != nullptr) {
                const auto following = static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width);
                common::copy_and_pack_row_at_most(grey.row(y), width, copy->row(y), out, t, common::KernelPath::fastest,
                                                  following);
            } else {
                common::pack_row_at_most(grey.row(y), width, out, t);
            }
            out[0] |= 0x80;
            out[bytes - 1] |= last_bit;
        }
        std::memset(out + bytes, 0, padding);
    }
}

}  // namespace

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
    unsigned char t = 0;
    otsu_threshold(grey->row(0), grey->height(), grey->width(), t);
    if (invert_) {
        write_at_most(*grey, nullptr, *output_, t);
    } else {
        write_above(*grey, *output_, t);
    }
    return true;
}

// The page is read twice, for the histogram and for the bits, and the second pass also fills
// the working copy, which therefore is not read at all.
bool OtsuBinarization::run_grey_page() {
    const common::Image& page = *input_;
    if (!rows_are_contiguous(page)) return Binarization::run_grey_page();
    const auto copy = boost::make_shared<common::BasicImage>();
    try {
        copy->reset_unfilled(page.height(), page.width(), common::IMAGE_GRAY, page.x_resolution(), page.y_resolution());
    } catch (const char*) {
        throw common::image_messages::kCopyConstructMessage;  // the text of the copy it stands for
    }
    greyImage_ = copy;
    try {
        prepare_output(!invert_);  // the inverted rows are written whole
    } catch (...) {
        copy_rows(page, *copy);  // whole before the output is touched, as in every run
        throw;
    }
    unsigned char t = 0;
    otsu_threshold(page.row(0), page.height(), page.width(), t);
    if (invert_) {
        write_at_most(page, copy.get(), *output_, t);
    } else {
        copy_rows(page, *copy);
        write_above(page, *output_, t);
    }
    return true;
}

}  // namespace geometric
