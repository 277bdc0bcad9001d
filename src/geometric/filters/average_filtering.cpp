#include "geometric/filters/average_filtering.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/image/geometricexception.h"
#include "geometric/filters/box_filter.h"
#include "geometric/filters/filters_messages.h"
#include "geometric/filters/grey_pixels.h"
#include "geometric/filters/mirrored_rows.h"
#include "geometric/filters/window_sums.h"

namespace geometric {
namespace {

// The checked input of an image-level form, with the clamped window.
struct Filtering {
    Filtering(const common::Image& in, int kw_, int kh_) : width(in.width()), height(in.height()) {
        if (in.image_type() != common::IMAGE_GRAY) throw Geometricexception(filters_messages::kAverageNeedsGrey);
        kw = std::max(1, std::min(kw_, 2 * width - 1));
        kh = std::max(1, std::min(kh_, 2 * height - 1));
        hx = kw / 2;
        hy = kh / 2;
    }
    bool empty() const { return width <= 0 || height <= 0; }
    int width, height, kw, kh, hx, hy;
};

template <typename Sat>
void next_table_row(const unsigned char* __restrict line, const Sat* __restrict above, int width,
                    Sat* __restrict current) {
    if constexpr (sizeof(Sat) == 4) {
        add_running_sums(line, width, above, current);
    } else {
        Sat running = 0;
        current[0] = 0;
        for (int c = 0; c < width; ++c) {
            running += line[c];
            current[c + 1] = above[c + 1] + running;
        }
    }
}

// Window starts first..last of one output row; the window starting at a lands at
// out[a + shift].
template <typename Sat>
void write_window_means(const Sat* __restrict top, const Sat* __restrict bottom, int first, int last, int kw,
                        const RoundedMean& mean, unsigned char* out, int shift) {
    const int length = last - first + 1;
    const Sat* __restrict t = top + first;
    const Sat* __restrict b = bottom + first;
    auto sum_at = [t, b, kw](int i) { return b[i + kw] - b[i] - t[i + kw] + t[i]; };
    if constexpr (sizeof(Sat) == 4) {
        mean.write(length, out + first + shift, sum_at);
    } else {
        for (int i = 0; i < length; ++i) out[first + shift + i] = mean(static_cast<std::int64_t>(sum_at(i)));
    }
}

// Sat holds the running table: uint32 when window sums stay below 2^31 (entries may wrap,
// window sums are exact differences of four of them), uint64 otherwise. Rows is a row
// source (mirrored_rows.h) of src_width x src_height.
template <typename Sat, typename Rows>
void average_by_rolling_table(const Rows& rows, int src_width, int src_height, unsigned char* dst, int dst_width,
                              int dst_height, int kw, int kh, int x_offset, int y_offset) {
    const int hx = kw / 2;
    const int hy = kh / 2;
    const RoundedMean mean(static_cast<std::int64_t>(kw) * kh);
    const std::size_t row_length = static_cast<std::size_t>(src_width) + 1;
    std::vector<Sat> ring((static_cast<std::size_t>(kh) + 1) * row_length, 0);
    std::vector<unsigned char> scratch(static_cast<std::size_t>(rows.width()));
    auto table_row = [&](int j) { return ring.data() + static_cast<std::size_t>(j % (kh + 1)) * row_length; };
    // Table row j holds the sums over source rows 0..j-1.
    auto fill_table_row = [&](int j) {
        next_table_row(rows.row(j - 1, scratch.data()), table_row(j - 1), src_width, table_row(j));
    };
    for (int j = 1; j <= kh; ++j) fill_table_row(j);

    // Source columns x with a whole window, as window starts a = x - hx.
    const int first = std::max(hx, x_offset) - hx;
    const int last = std::min(src_width - hx - 1, x_offset + dst_width - 1) - hx;
    const int output_rows = src_height - 2 * hy;
    for (int r = 0; r < output_rows; ++r) {
        const int y = r + hy - y_offset;
        if (y >= 0 && y < dst_height && first <= last)
            write_window_means(table_row(r), table_row(r + kh), first, last, kw, mean,
                               dst + static_cast<std::ptrdiff_t>(y) * dst_width, hx - x_offset);
        if (r + kh + 1 <= src_height) fill_table_row(r + kh + 1);
    }
}

template <typename Rows>
void average(const Rows& rows, int src_width, int src_height, unsigned char* dst, int dst_width, int dst_height, int kw,
             int kh, int x_offset, int y_offset) {
    if (kw < 1 || kh < 1 || kh / 2 >= src_height - kh / 2) return;
    if (255 * static_cast<std::int64_t>(kw) * kh <= INT32_MAX)
        average_by_rolling_table<std::uint32_t>(rows, src_width, src_height, dst, dst_width, dst_height, kw, kh,
                                                x_offset, y_offset);
    else
        average_by_rolling_table<std::uint64_t>(rows, src_width, src_height, dst, dst_width, dst_height, kw, kh,
                                                x_offset, y_offset);
}

// How a form's output is reset: zero-filled, or left for the form to write every byte.
enum class OutputFill { zeros, none };

// The image a form reads after it reset its output: the input, or a copy of it when the
// output shares its pixels (the form overwrites them). Null for an empty input.
class FormInput {
public:
    FormInput(const common::Image& in, common::BasicImage& out, const Filtering& f,
              OutputFill fill = OutputFill::zeros) {
        if (!f.empty() && out.data() != nullptr && out.data() == in.row(0)) copy_.reset(new common::BasicImage(in));
        source_ = f.empty() ? nullptr : (copy_ ? copy_.get() : &in);
        const int height = std::max(f.height, 0), width = std::max(f.width, 0);
        if (fill == OutputFill::zeros) out.reset(height, width, common::IMAGE_GRAY, 300, 300);
        else out.reset_unfilled(height, width, common::IMAGE_GRAY, 300, 300);
    }
    const common::Image* get() const { return source_; }

private:
    std::unique_ptr<common::BasicImage> copy_;
    const common::Image* source_;
};

}  // namespace

void AverageFiltering::perform_averaging(const unsigned char* src, int src_width, int src_height, unsigned char* dst,
                                         int dst_width, int dst_height, int kw, int kh, int x_offset, int y_offset) {
    if (src == nullptr || dst == nullptr) return;
    average(BufferRows(src, src_width), src_width, src_height, dst, dst_width, dst_height, kw, kh, x_offset, y_offset);
}

void AverageFiltering::sum_area_table(const unsigned char* src, int src_width, int src_height, unsigned char* dst,
                                      int dst_width, int dst_height, int kw, int kh, int x_offset, int y_offset) {
    if (src == nullptr || dst == nullptr || kw < 1 || kh < 1) return;
    const int hx = kw / 2;
    const int hy = kh / 2;
    const double n = static_cast<double>(kw) * kh;
    const int first_x = std::max(hx, x_offset);
    const int last_x = std::min(src_width - hx - 1, x_offset + dst_width - 1);
    for (int r = 0; r < src_height - 2 * hy; ++r) {
        const int y = r + hy - y_offset;
        if (y < 0 || y >= dst_height) continue;
        for (int x = first_x; x <= last_x; ++x) {
            std::int64_t sum = 0;
            for (int v = r; v < r + kh; ++v) {
                const unsigned char* line = src + static_cast<std::ptrdiff_t>(v) * src_width + x - hx;
                for (int u = 0; u < kw; ++u) sum += line[u];
            }
            dst[static_cast<std::ptrdiff_t>(y) * dst_width + x - x_offset] =
                static_cast<unsigned char>(static_cast<double>(sum) / n + 0.5);
        }
    }
}

void AverageFiltering::use_opencv_algorithm(const common::Image& in, common::BasicImage& out, int kw, int kh) {
    const Filtering f(in, kw, kh);
    // The column sums write every output pixel.
    const FormInput input(in, out, f, OutputFill::none);
    if (input.get() != nullptr) box_filter_mirrored(*input.get(), out.data(), f.kw, f.kh);
}

void AverageFiltering::use_summed_area_table(const common::Image& in, common::BasicImage& out, int kw, int kh) {
    const Filtering f(in, kw, kh);
    const FormInput input(in, out, f);
    if (input.get() == nullptr) return;
    const int w = f.width + 2 * f.hx;
    average(MirroredRows(*input.get(), -f.hx, -f.hy, w), w, f.height + 2 * f.hy, out.data(), f.width, f.height, f.kw,
            f.kh, f.hx, f.hy);
}

void AverageFiltering::use_native(const common::Image& in, common::BasicImage& out, int kw, int kh) {
    const Filtering f(in, kw, kh);
    const FormInput input(in, out, f);
    if (input.get() == nullptr) return;
    const common::Image& source = *input.get();
    // The interior straight from the image's pixels, then the border bands, each over its
    // region of the mirrored extension and the half window around it.
    const GreyPixels pixels(source);
    perform_averaging(pixels.data(), f.width, f.height, out.data(), f.width, f.height, f.kw, f.kh, 0, 0);
    auto filter_band = [&](int x0, int x1, int y0, int y1) {
        if (x1 < x0 || y1 < y0) return;
        const int w = x1 - x0 + 1 + 2 * f.hx;
        const int h = y1 - y0 + 1 + 2 * f.hy;
        average(MirroredRows(source, x0 - f.hx, y0 - f.hy, w), w, h, out.data(), f.width, f.height, f.kw, f.kh,
                f.hx - x0, f.hy - y0);
    };
    const int last_x = f.width - 1;
    const int last_y = f.height - 1;
    filter_band(0, last_x, 0, std::min(f.hy, f.height) - 1);
    filter_band(0, last_x, std::max(f.height - f.hy, f.hy), last_y);
    filter_band(0, std::min(f.hx, f.width) - 1, f.hy, f.height - f.hy - 1);
    filter_band(std::max(f.width - f.hx, f.hx), last_x, f.hy, f.height - f.hy - 1);
}

}  // namespace geometric
