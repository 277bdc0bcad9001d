#include "geometric/filters/image_integer_down_sampling.h"

#include <cstdint>
#include <memory>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "common/image/geometricexception.h"
#include "common/image/kernel_path.h"
#include "geometric/filters/filters_messages.h"

namespace geometric {
namespace {

// Reaches the protected shape fields of an image (pointers to members named through a
// derived class may be applied to any BasicImage).
struct ShapeAccess : common::BasicImage {
    static void set(common::BasicImage& image, int width, int height) {
        image.*(&ShapeAccess::image_width) = width;
        image.*(&ShapeAccess::stride) = width;
        image.*(&ShapeAccess::image_height) = height;
        image.*(&ShapeAccess::buffer_size) = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height);
    }
};

void require_grey(const common::Image& input) {
    if (input.image_type() != common::IMAGE_GRAY) throw Geometricexception(filters_messages::kDownSamplingNeedsGrey);
}

void require_factor(int n) {
    if (n < 1) throw Geometricexception(filters_messages::kDownSamplingFactorBelowOne);
}

bool same_pixels(const common::Image& input, const common::BasicImage& output) {
    return output.data() != nullptr && output.data() == input.row(0);
}

// The n x n blocks of a grey page, with the output reset to a grey 300 x 300 dpi image of
// one pixel a block. Blocks are read from the input, or from a copy of it when the output
// shares its pixels and the reset would clear them.
class Blocks {
public:
    Blocks(const common::Image& input, common::BasicImage& output, int n)
        : copy_(checked_source_copy(input, output, n)),
          page_(copy_ ? *copy_ : input),
          n_(n),
          width_(page_.width()),
          columns_(width_ / n),
          rows_(page_.height() / n) {
        output.reset(rows_, columns_, common::IMAGE_GRAY, 300, 300);
    }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int page_width() const { return width_; }
    // First pixel of block row j; the block's other rows follow page_width() bytes apart.
    const unsigned char* first_row(int j) const { return page_.row(j * n_); }
    // Truncated mean of block (i, j), summed row by row.
    unsigned mean(int i, int j) const {
        const unsigned char* first = first_row(j);
        std::uint32_t sum = 0;
        for (int r = 0; r < n_; ++r) {
            const unsigned char* p =
                first + static_cast<std::ptrdiff_t>(r) * width_ + static_cast<std::ptrdiff_t>(i) * n_;
            for (int c = 0; c < n_; ++c) sum += p[c];
        }
        return sum / (static_cast<std::uint32_t>(n_) * static_cast<std::uint32_t>(n_));
    }

private:
    static common::BasicImage* checked_source_copy(const common::Image& input, const common::BasicImage& output,
                                                   int n) {
        require_grey(input);
        require_factor(n);
        return same_pixels(input, output) ? new common::BasicImage(input) : nullptr;
    }

    std::unique_ptr<common::BasicImage> copy_;
    const common::Image& page_;
    int n_;
    int width_;
    int columns_;
    int rows_;
};

// Means of the 2 x 2 blocks over rows a and b into w outputs; out may lie at or before a in
// the same buffer (each store follows the loads of every input byte it covers).
void plain_halve_rows(const unsigned char* a, const unsigned char* b, int w, unsigned char* out) {
    for (int i = 0; i < w; ++i)
        out[i] = static_cast<unsigned char>((a[2 * i] + a[2 * i + 1] + b[2 * i] + b[2 * i + 1]) >> 2);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Thirty-two outputs a step: pairs summed by a multiply-add with ones, the rows added, shifted,
// packed, and the packed halves put back in order.
__attribute__((target("avx2"))) void avx2_halve_rows(const unsigned char* a, const unsigned char* b, int w,
                                                     unsigned char* out) {
    const __m256i ones = _mm256_set1_epi8(1);
    auto pair_sums = [ones](const unsigned char* p) __attribute__((target("avx2"))) {
        return _mm256_maddubs_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), ones);
    };
    int i = 0;
    for (; i + 32 <= w; i += 32) {
        const __m256i first = _mm256_add_epi16(pair_sums(a + 2 * i), pair_sums(b + 2 * i));
        const __m256i second = _mm256_add_epi16(pair_sums(a + 2 * i + 32), pair_sums(b + 2 * i + 32));
        const __m256i packed = _mm256_packus_epi16(_mm256_srli_epi16(first, 2), _mm256_srli_epi16(second, 2));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    plain_halve_rows(a + 2 * i, b + 2 * i, w - i, out + i);
}
#endif

void halve_rows(const unsigned char* a, const unsigned char* b, int w, unsigned char* out, common::KernelPath path) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (path == common::KernelPath::fastest && common::has_avx2()) {
        avx2_halve_rows(a, b, w, out);
        return;
    }
#endif
    plain_halve_rows(a, b, w, out);
}

// The block means of one block row from the sums down its columns: N a compile-time factor
// (its division a multiplication), or 0 for the factor n. Sums wrap modulo 2^32 as the
// pixel-by-pixel sums do.
template <int N, typename Sum>
void block_row_means(const unsigned char* first, int page_width, int columns, int n, Sum* column_sums,
                     unsigned char* out) {
    const int factor = N != 0 ? N : n;
    const int used = columns * factor;
    for (int x = 0; x < used; ++x) column_sums[x] = first[x];
    for (int r = 1; r < factor; ++r) {
        const unsigned char* row = first + static_cast<std::ptrdiff_t>(r) * page_width;
        for (int x = 0; x < used; ++x) column_sums[x] = static_cast<Sum>(column_sums[x] + row[x]);
    }
    const std::uint32_t area = static_cast<std::uint32_t>(factor) * static_cast<std::uint32_t>(factor);
    for (int i = 0; i < columns; ++i) {
        const Sum* block = column_sums + static_cast<std::ptrdiff_t>(i) * factor;
        std::uint32_t sum = 0;
        for (int c = 0; c < factor; ++c) sum += block[c];
        out[i] = static_cast<unsigned char>(sum / area);
    }
}

// How many rows ahead of the two it halves DownSampling2 fetches the page.
constexpr int kPrefetchRows = 8;

}  // namespace

void ImageIntegerDownSampling::change_image_dimension(common::BasicImage& image, int width, int height) {
    ShapeAccess::set(image, width, height);
}

void ImageIntegerDownSampling::DownSampling2(const common::Image& input, common::BasicImage& output,
                                             common::KernelPath path) {
    require_grey(input);
    const int W = input.width();
    const int H = input.height();
    const int w = W / 2;
    const int h = H / 2;
    const std::uint32_t needed = static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h);
    const bool in_place = same_pixels(input, output);
    // Rows lie width bytes apart from row 0; taken before the output's shape changes, which
    // in place is the input's shape too.
    const unsigned char* first = input.row(0);
    if (in_place ||
        (output.data() != nullptr && output.image_type() == common::IMAGE_GRAY && output.size_in_bytes() == needed)) {
        change_image_dimension(output, w, h);
    } else {
        output.reset(h, w, common::IMAGE_GRAY, 300, 300);
    }

    // Output bytes are written in order from the buffer start, never ahead of the input
    // bytes they come from, so the input's own buffer may receive them.
    unsigned char* out = output.data();
    for (int y = 0; y + 1 < H; y += 2, out += w) {
        const unsigned char* a = first + static_cast<std::ptrdiff_t>(y) * W;
        // Pages are far larger than the caches: the rows a few block rows ahead are fetched early.
        if (y + kPrefetchRows + 1 < H) {
            const unsigned char* next = a + static_cast<std::ptrdiff_t>(kPrefetchRows) * W;
            for (int x = 0; x < 2 * W; x += 64) __builtin_prefetch(next + x);
        }
        halve_rows(a, a + W, w, out, path);
    }
}

void ImageIntegerDownSampling::DownSampling2(common::BasicImage& image) { DownSampling2(image, image); }

void ImageIntegerDownSampling::DownSamplingCombined(const common::Image& input, common::BasicImage& output, int n) {
    if (n == 2) {
        DownSampling2(input, output);
        return;
    }
    const Blocks blocks(input, output, n);
    if (blocks.columns() == 0 || blocks.rows() == 0) return;
    // Column sums fit 16 bits up to 257 rows of 255.
    std::vector<std::uint16_t> short_sums;
    std::vector<std::uint32_t> sums;
    if (n <= 257) short_sums.resize(static_cast<std::size_t>(blocks.columns()) * n);
    else sums.resize(static_cast<std::size_t>(blocks.columns()) * n);
    for (int j = 0; j < blocks.rows(); ++j) {
        const unsigned char* first = blocks.first_row(j);
        unsigned char* out = output.row(j);
        const int W = blocks.page_width(), w = blocks.columns();
        if (n == 3) block_row_means<3>(first, W, w, n, short_sums.data(), out);
        else if (n == 4) block_row_means<4>(first, W, w, n, short_sums.data(), out);
        else if (n <= 257) block_row_means<0>(first, W, w, n, short_sums.data(), out);
        else block_row_means<0>(first, W, w, n, sums.data(), out);
    }
}

void ImageIntegerDownSampling::DownSamplingN(const common::Image& input, common::BasicImage& output, int n) {
    const Blocks blocks(input, output, n);
    for (int j = 0; j < blocks.rows(); ++j)
        for (int i = 0; i < blocks.columns(); ++i) output.set_pixel(i, j, blocks.mean(i, j));
}

void ImageIntegerDownSampling::DownSamplingSummedAreaTable(const common::Image& input, common::BasicImage& output,
                                                           int n) {
    const Blocks blocks(input, output, n);
    const int W = blocks.page_width();
    const int w = blocks.columns();
    if (w == 0 || blocks.rows() == 0) return;

    const std::uint32_t area = static_cast<std::uint32_t>(n) * static_cast<std::uint32_t>(n);
    // Sums wrap modulo 2^32 on huge blocks; their differences, the block sums, stay exact.
    const std::unique_ptr<std::uint32_t[]> table(new std::uint32_t[static_cast<std::size_t>(W) * n]);
    const std::unique_ptr<unsigned char[]> means(new unsigned char[static_cast<std::size_t>(w)]);
    for (int j = 0; j < blocks.rows(); ++j) {
        const unsigned char* p = blocks.first_row(j);
        std::uint32_t* above = table.get();
        std::uint32_t running = 0;
        for (int x = 0; x < W; ++x) above[x] = running += p[x];
        for (int k = 1; k < n; ++k) {
            p += W;
            std::uint32_t* current = above + W;
            current[0] = above[0] + p[0];
            for (int x = 1; x < W; ++x) current[x] = current[x - 1] - above[x - 1] + p[x] + above[x];
            above = current;
        }
        means[0] = static_cast<unsigned char>(above[n - 1] / area);
        for (int i = 1; i < w; ++i) {
            means[i] = static_cast<unsigned char>((above[i * n + n - 1] - above[i * n - 1]) / area);
        }
        unsigned char* out = output.row(j);
        for (int i = 0; i < w; ++i) out[i] = means[i];
    }
}

}  // namespace geometric
