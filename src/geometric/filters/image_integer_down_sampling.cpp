#include "geometric/filters/image_integer_down_sampling.h"

#include <cstdint>
#include <memory>

#include "common/image/geometricexception.h"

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
    if (input.image_type() != common::IMAGE_GRAY) throw Geometricexception("the down-sampling needs a grey image");
}

void require_factor(int n) {
    if (n < 1) throw Geometricexception("the down-sampling factor must be at least 1");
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

}  // namespace

void ImageIntegerDownSampling::change_image_dimension(common::BasicImage& image, int width, int height) {
    ShapeAccess::set(image, width, height);
}

void ImageIntegerDownSampling::DownSampling2(const common::Image& input, common::BasicImage& output) {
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
    for (int y = 0; y + 1 < H; y += 2) {
        const unsigned char* a = first + static_cast<std::ptrdiff_t>(y) * W;
        const unsigned char* b = a + W;
        for (int i = 0; i < w; ++i) {
            *out++ = static_cast<unsigned char>((a[2 * i] + a[2 * i + 1] + b[2 * i] + b[2 * i + 1]) >> 2);
        }
    }
}

void ImageIntegerDownSampling::DownSampling2(common::BasicImage& image) { DownSampling2(image, image); }

void ImageIntegerDownSampling::DownSamplingCombined(const common::Image& input, common::BasicImage& output, int n) {
    if (n == 2) {
        DownSampling2(input, output);
        return;
    }
    const Blocks blocks(input, output, n);
    for (int j = 0; j < blocks.rows(); ++j) {
        unsigned char* out = output.row(j);
        for (int i = 0; i < blocks.columns(); ++i) out[i] = static_cast<unsigned char>(blocks.mean(i, j));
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
