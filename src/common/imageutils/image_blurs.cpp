// The Gaussian, box, 3 x 3 and random-kernel blurs. The Gaussian and random-kernel blurs give
// the values a convolution of the white-bordered image held as a matrix (first index x) would
// give, term for term in the same order, but stream the bordered rows through small row
// buffers instead of building the matrix: a page needs a few rows of doubles, not three
// page-sized matrices.
#include "common/imageutils/image_blurs.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/image/bit_tables.h"
#include "common/image/random_generator.h"
#include "common/imageutils/imageutils_internal.h"
#include "common/imageutils/kernel_blur.h"
#include "common/imageutils/kernels.h"
#include "common/imageutils/weighted_sums.h"
#include "geometric/primitives/int_conversion.h"

namespace common {

using namespace imageutils_internal;

namespace {

boost::shared_ptr<BasicImage> new_grey_like(const Image& image) {
    return boost::make_shared<BasicImage>(image.height(), image.width(), IMAGE_GRAY, image.x_resolution(),
                                          image.y_resolution());
}

// Row y of the image as grey values: grey bytes as they are, every other type as binary (a
// non-zero pixel 0, a zero pixel 255).
void grey_values(const Image& image, int y, unsigned char* out) {
    const int w = image.width();
    if (image.image_type() == IMAGE_GRAY) {
        std::memcpy(out, image.row(y), static_cast<std::size_t>(w));
    } else if (image.image_type() == IMAGE_BINARY) {
        const unsigned char* r = image.row(y);
        const int offset = image.bit_offset();
        for (int x = 0; x < w; ++x) {
            const int bit = offset + x;
            out[x] = (r[bit >> 3] & bits::kSetMask[bit & 7]) ? 0 : 255;
        }
    } else {
        for (int x = 0; x < w; ++x) out[x] = image.get_pixel(x, y) != 0 ? 0 : 255;
    }
}

// Rows of the white-bordered image as doubles: `margin_x` and `margin_y` white pixels around the
// image, and zeros for `reach` further columns on either side (where a convolution counts
// nothing). Row j is bordered row j (image row j - margin_y); a row is cached until it is
// replaced by the row `depth` rows further down.
class BorderedRows {
public:
    BorderedRows(const Image& image, int margin_x, int margin_y, int reach, int depth)
        : image_(image),
          margin_x_(margin_x),
          margin_y_(margin_y),
          reach_(reach),
          length_(static_cast<std::size_t>(image.width()) + 2 * static_cast<std::size_t>(margin_x + reach)),
          rows_(static_cast<std::size_t>(depth), std::vector<double>(length_)),
          which_(static_cast<std::size_t>(depth), -1),
          bytes_(static_cast<std::size_t>(image.width())) {}

    // Bordered row j, indexed from bordered column -reach.
    const double* row(long long j) {
        const std::size_t slot = static_cast<std::size_t>(j % static_cast<long long>(rows_.size()));
        std::vector<double>& r = rows_[slot];
        if (which_[slot] != j) {
            which_[slot] = j;
            std::fill(r.begin(), r.end(), 0.0);
            const std::size_t bordered =
                static_cast<std::size_t>(image_.width()) + 2 * static_cast<std::size_t>(margin_x_);
            std::fill(r.begin() + reach_, r.begin() + reach_ + static_cast<std::ptrdiff_t>(bordered), 255.0);
            const long long y = j - margin_y_;
            if (y >= 0 && y < image_.height()) {
                grey_values(image_, static_cast<int>(y), bytes_.data());
                for (int x = 0; x < image_.width(); ++x)
                    r[static_cast<std::size_t>(reach_ + margin_x_ + x)] = bytes_[static_cast<std::size_t>(x)];
            }
        }
        return r.data() + reach_;
    }

private:
    const Image& image_;
    int margin_x_, margin_y_, reach_;
    std::size_t length_;
    std::vector<std::vector<double>> rows_;
    std::vector<long long> which_;
    std::vector<unsigned char> bytes_;
};

unsigned char capped_byte(double v) { return static_cast<unsigned char>(std::min(v, 255.0)); }

}  // namespace

boost::shared_ptr<BasicImage> gaussian_blur(const Image& image, double sigma) {
    return gaussian_blur_xy(image, sigma, sigma, 2);
}

boost::shared_ptr<BasicImage> gaussian_blur_xy(const Image& image, double sigma_x, double sigma_y, int extent) {
    Matrix kx, ky;
    make_gaussian_kernels_xy(kx, ky, sigma_x, sigma_y, extent);
    auto result = new_grey_like(image);
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return result;
    // The kernels as the convolution applies them: rotated, centred on the middle tap.
    std::vector<double> along_x, along_y;
    for (auto it = kx.rbegin(); it != kx.rend(); ++it) along_x.push_back((*it)[0]);
    along_y.assign(ky[0].rbegin(), ky[0].rend());
    const long long nx = static_cast<long long>(along_x.size()), ny = static_cast<long long>(along_y.size());
    const int mx = geometric::truncate_to_int(sigma_x + 1.0), my = geometric::truncate_to_int(sigma_y + 1.0);
    const long long bordered_rows = static_cast<long long>(h) + 2LL * my;
    const int reach = static_cast<int>(std::max<long long>(0, nx));

    // First pass: X(j)[x] = sum over a of along_x[a] * M(x + mx + a - nx / 2, j) for the image
    // columns x, kept for the ny bordered rows the second pass reads at a time.
    BorderedRows bordered(image, mx, my, reach, 1);
    std::vector<std::vector<double>> x_pass(static_cast<std::size_t>(ny),
                                            std::vector<double>(static_cast<std::size_t>(w)));
    std::vector<long long> x_pass_row(static_cast<std::size_t>(ny), -1);
    std::vector<const double*> taps(static_cast<std::size_t>(std::max(nx, ny)));
    auto x_pass_of = [&](long long j) -> const double* {
        const std::size_t slot = static_cast<std::size_t>(j % ny);
        std::vector<double>& out = x_pass[slot];
        if (x_pass_row[slot] != j) {
            x_pass_row[slot] = j;
            const double* m = bordered.row(j);
            for (long long a = 0; a < nx; ++a) taps[static_cast<std::size_t>(a)] = m + mx + a - nx / 2;
            weighted::sum_of_rows(taps.data(), along_x.data(), static_cast<int>(nx), out.data(), w);
        }
        return out.data();
    };
    // Second pass along the columns, over the bordered rows that exist.
    std::vector<double> sum(static_cast<std::size_t>(w)), weights(static_cast<std::size_t>(ny));
    std::vector<const double*> columns(static_cast<std::size_t>(ny));
    for (int y = 0; y < h; ++y) {
        int terms = 0;
        for (long long b = 0; b < ny; ++b) {
            const long long j = static_cast<long long>(y) + my + b - ny / 2;
            if (j < 0 || j >= bordered_rows) continue;
            weights[static_cast<std::size_t>(terms)] = along_y[static_cast<std::size_t>(b)];
            columns[static_cast<std::size_t>(terms++)] = x_pass_of(j);
        }
        weighted::sum_of_rows(columns.data(), weights.data(), terms, sum.data(), w);
        unsigned char* out = result->row(y);
        for (int x = 0; x < w; ++x) out[x] = capped_byte(sum[static_cast<std::size_t>(x)]);
    }
    return result;
}

boost::shared_ptr<BasicImage> box_blur_xy(const Image& image, double sigma_x, double sigma_y) {
    if (!(sigma_x >= 0) || !(sigma_y >= 0))
        throw geometric::Geometricexception(imageutils_messages::kNegativeBoxDeviations);
    const int w = image.width(), h = image.height();
    const int mx = geometric::truncate_to_int(sigma_x + 1.0), my = geometric::truncate_to_int(sigma_y + 1.0);
    BasicImage bordered(h + 2 * my, w + 2 * mx, IMAGE_GRAY, image.x_resolution(), image.y_resolution());
    bordered.fill_white();
    for (int y = 0; y < h; ++y) grey_values(image, y, bordered.row(y + my) + mx);
    Matrix row_kernel, column_kernel;
    make_box_kernels_xy(row_kernel, column_kernel, sigma_x, sigma_y);
    BasicImage across(bordered.height(), bordered.width(), IMAGE_GRAY, image.x_resolution(), image.y_resolution());
    if (!row_kernel[0].empty()) blur_image(bordered, across, row_kernel, 255);
    else across = bordered;
    if (!column_kernel.empty()) blur_image(across, bordered, column_kernel, 255);
    else bordered = across;
    auto result = new_grey_like(image);
    for (int y = 0; y < h; ++y) std::memcpy(result->row(y), bordered.row(y + my) + mx, static_cast<std::size_t>(w));
    return result;
}

boost::shared_ptr<BasicImage> smooth_3x3(const Image& image) {
    require_grey(image);
    const int w = image.width();
    auto result = new_grey_like(image);
    for_inner_grey_rows(image, *result,
                        [w](const unsigned char* above, const unsigned char* here, const unsigned char* below,
                            unsigned char* out) {
        for (int x = 1; x + 1 < w; ++x) {
            const int neighbours = above[x - 1] + above[x] + above[x + 1] + here[x - 1] + here[x + 1] + below[x - 1] +
                                   below[x] + below[x + 1];
            out[x] = static_cast<unsigned char>((neighbours + 6 * here[x]) / 14);
        }
    });
    return result;
}

boost::shared_ptr<BasicImage> random_kernel_blur(const Image& image, double size, int seed) {
    if (!(size >= 0)) throw geometric::Geometricexception(imageutils_messages::kNegativeKernelSize);
    const int n = std::max(geometric::truncate_to_int(size), 1);
    // The kernel, drawn row by row; rows run along x in the bordered matrix.
    RandomGenerator draw(0, 1000, seed);
    std::vector<std::vector<double>> kernel(static_cast<std::size_t>(n),
                                            std::vector<double>(static_cast<std::size_t>(n)));
    long long total = 0;
    for (auto& row : kernel)
        for (double& weight : row) {
            const int value = draw.generate();
            weight = value;
            total += value;
        }
    double divisor = static_cast<double>(total);
    if (total == 0) {
        kernel[0][0] = 1.0;
        divisor = 1.0;
    }
    for (auto& row : kernel)
        for (double& weight : row) weight /= divisor;

    auto result = new_grey_like(image);
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return result;
    const int margin = n + 1, centre = n / 2;
    BorderedRows bordered(image, margin, margin, 0, n);
    // The rotated kernel, tap (a, b) weighing kernel[n - 1 - a][n - 1 - b], a along x, in the
    // order the sums take them.
    std::vector<double> weights;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            weights.push_back(kernel[static_cast<std::size_t>(n - 1 - a)][static_cast<std::size_t>(n - 1 - b)]);
    std::vector<const double*> taps(weights.size());
    std::vector<double> sum(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int b = 0; b < n; ++b) {
            const double* row = bordered.row(static_cast<long long>(y) + margin + b - centre);
            for (int a = 0; a < n; ++a) taps[static_cast<std::size_t>(a * n + b)] = row + margin + a - centre;
        }
        weighted::sum_of_rows(taps.data(), weights.data(), n * n, sum.data(), w);
        unsigned char* out = result->row(y);
        for (int x = 0; x < w; ++x) out[x] = capped_byte(sum[static_cast<std::size_t>(x)]);
    }
    return result;
}

}  // namespace common
