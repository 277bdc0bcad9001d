// Relief images, slope directions and the polar form of slope-component images, computed over
// grey rows.
#include "common/imageutils/gradient_images.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>

#include "common/imageutils/imageutils_internal.h"

namespace common {

using namespace imageutils_internal;

namespace {

// Derives relief, direction and polar images from neighbouring grey values. Each public operation
// checks its inputs before it allocates or reads rows. The fan of reliefs and the direction map
// share one central-difference walk, while the single relief takes forward differences; the two
// polar conversions share one pixel-pair walk. Results are truncated to whole numbers, so the
// exact constants and the order of the floating-point steps can change an output value.
constexpr double kRadiansPerDegree = 0.01745329252;
constexpr double kDegreesPerRadian = 57.295779;
constexpr double kTurn = 6.28318530718;
constexpr double kStepsPerRadian = 40.74366543152252;
constexpr double kRadiansPerStep = 0.024543692606171875;

boost::shared_ptr<BasicImage> new_grey_like(const Image& image) {
    return boost::make_shared<BasicImage>(image.height(), image.width(), IMAGE_GRAY, image.x_resolution(),
                                          image.y_resolution());
}

// The relief level of a slope v seen along a direction whose norm is 255 (|c| + |s|), formed
// by each operation as its own arithmetic does.
unsigned char relief(double v, double norm) { return v < 0 ? 0 : static_cast<unsigned char>(v * 255 / norm); }

// Each max is an absolute value. As |c| + |s| is at least 1 for a real angle, the norm is about
// 255 or more and never a zero divisor. The fan sums before it multiplies; merging the two forms
// could move a last bit and so a truncated pixel.
double direction_norm(double c, double s) { return std::max(255 * c, -255 * c) + std::max(255 * s, -255 * s); }

// Central differences of the inner pixels: calls visit(x, y, gx, gy) for 1 <= x <= w - 2 and
// 1 <= y <= h - 2.
template <class Visit>
void central_differences(const Image& image, Visit visit) {
    // An image under three pixels wide or high gets no visit. The differences span two pixels and
    // are not halved, so they stay within -255 to 255.
    const int w = image.width(), h = image.height();
    for (int y = 1; y + 1 < h; ++y) {
        const unsigned char* above = image.row(y - 1);
        const unsigned char* here = image.row(y);
        const unsigned char* below = image.row(y + 1);
        for (int x = 1; x + 1 < w; ++x) visit(x, y, here[x + 1] - here[x - 1], below[x] - above[x]);
    }
}

}  // namespace

boost::shared_ptr<BasicImage> directional_gradient_image(const Image& image, double angle) {
    require_grey(image);
    const double c = std::cos(angle * kRadiansPerDegree), s = std::sin(angle * kRadiansPerDegree);
    const double norm = direction_norm(c, s);
    auto result = new_grey_like(image);
    const int w = image.width(), h = image.height();
    // Both loops stop one short because each pixel reads its right and lower neighbours.
    for (int y = 0; y + 1 < h; ++y) {
        const unsigned char* here = image.row(y);
        const unsigned char* below = image.row(y + 1);
        unsigned char* out = result->row(y);
        for (int x = 0; x + 1 < w; ++x) {
            const int p = here[x];
            out[x] = relief((here[x + 1] - p) * c + (below[x] - p) * s, norm);
        }
    }
    return result;
}

void directional_gradient_images(const Image& image, std::vector<boost::shared_ptr<BasicImage>>& images, int n) {
    require_grey(image);
    const int w = image.width(), h = image.height();
    std::vector<boost::shared_ptr<BasicImage>> made;
    // The grey check has already run, so a wrong image type throws even when no images are asked
    // for.
    if (n < 1) {
        images.swap(made);
        return;
    }
    // The slope pairs of every pixel, (0, 0) on the outer ring.
    std::vector<int> gx(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0), gy(gx.size(), 0);
    // The slopes do not depend on the angle, so they are computed once and reused for all n
    // images.
    central_differences(image, [&](int x, int y, int dx, int dy) {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
        gx[i] = dx;
        gy[i] = dy;
    });
    for (int i = 0; i < n; ++i) {
        // With n = 4 the angles are 0, 90, 180 and 270. Converting i to double first keeps the
        // product from overflowing an int.
        const double angle = static_cast<double>(i) * 360.0 / n;
        const double c = std::cos(angle * kRadiansPerDegree), s = std::sin(angle * kRadiansPerDegree);
        const double norm = (std::abs(s) + std::abs(c)) * 255;
        auto result = new_grey_like(image);
        for (int y = 0; y + 1 < h; ++y) {
            unsigned char* out = result->row(y);
            const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (int x = 0; x + 1 < w; ++x)
                out[x] = relief(gx[base + static_cast<std::size_t>(x)] * c + gy[base + static_cast<std::size_t>(x)] * s,
                                norm);
        }
        made.push_back(result);
    }
    images.swap(made);
}

void gradient_direction_map(const Image& image, std::vector<std::vector<int>>& directions) {
    require_grey(image);
    const int w = image.width(), h = image.height();
    directions.resize(static_cast<std::size_t>(std::max(w, 0)));
    for (std::vector<int>& column : directions) column.resize(static_cast<std::size_t>(std::max(h, 0)), -1);
    central_differences(image, [&](int x, int y, int gx, int gy) {
        int direction;
        if (gx == 0) {
            direction = gy > 0 ? 90 : gy < 0 ? 270 : -1;
        } else {
            // The quotient loses which of the two slopes was negative: gx 10, gy -10 and gx -10,
            // gy 10 both give about -44.9999996, cut to -44 and then raised to 316.
            direction = static_cast<int>(std::atan(static_cast<double>(gy) / gx) * kDegreesPerRadian);
            if (direction < 0) direction += 360;
        }
        // The table is indexed column first, unlike the image rows.
        directions[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = direction;
    });
}

namespace {

// Two new images of first's size from the pixels of two grey images: f(p, q, out1, out2) for
// each pixel p of first and q of second at the same position.
template <class F>
ImagePair map_pair(const Image& first, const Image& second, F f) {
    require_grey(first);
    require_grey(second);
    // The loops below use the first image's size for both inputs, so the second must cover it
    // before a row is read.
    require_covering(first, second);
    ImagePair out(new_grey_like(first), new_grey_like(first));
    for (int y = 0; y < first.height(); ++y) {
        const unsigned char* p = first.row(y);
        const unsigned char* q = second.row(y);
        unsigned char* o1 = out.first->row(y);
        unsigned char* o2 = out.second->row(y);
        for (int x = 0; x < first.width(); ++x) f(p[x], q[x], o1[x], o2[x]);
    }
    return out;
}

// The low eight bits of trunc(v) (v finite and within 64 bits).
unsigned char low_byte(double v) { return static_cast<unsigned char>(static_cast<long long>(v)); }

}  // namespace

ImagePair gradient_to_polar(const Image& horizontal, const Image& vertical, int offset) {
    return map_pair(horizontal, vertical, [offset](int a, int b, unsigned char& magnitude, unsigned char& direction) {
        // With offset 128, bytes 131 and 124 give u = 3 and v = -4: the magnitude is 5, and the
        // angle -0.927 becomes 5.356, which is step 218.
        const double u = static_cast<double>(a) - offset, v = static_cast<double>(b) - offset;
        magnitude = low_byte(std::sqrt(u * u + v * v));
        double theta = std::atan2(v, u);
        if (theta < 0) theta += kTurn;
        direction = low_byte(theta * kStepsPerRadian);
    });
}

ImagePair polar_to_gradient(const Image& magnitude, const Image& direction, int offset) {
    return map_pair(magnitude, direction, [offset](int m, int d, unsigned char& horizontal, unsigned char& vertical) {
        const double a = d * kRadiansPerStep;
        // The offset is added before truncation. Magnitude 5 and direction 218 with offset 128
        // give 130.98 and 123.98, stored as 130 and 123, so a round trip from 131 and 124 loses
        // one in each.
        horizontal = low_byte(offset + std::cos(a) * m);
        vertical = low_byte(offset + std::sin(a) * m);
    });
}

boost::shared_ptr<BasicImage> subtract_images(const Image& a, const Image& b) {
    require_grey(a);
    require_grey(b);
    require_covering(a, b);
    auto result = new_grey_like(a);
    for (int y = 0; y < a.height(); ++y) {
        const unsigned char* ra = a.row(y);
        const unsigned char* rb = b.row(y);
        unsigned char* out = result->row(y);
        // Comparing first stops a negative difference from wrapping: 10 - 20 gives 0, not 246.
        for (int x = 0; x < a.width(); ++x) out[x] = static_cast<unsigned char>(ra[x] > rb[x] ? ra[x] - rb[x] : 0);
    }
    return result;
}

}  // namespace common
