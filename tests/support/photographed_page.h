// Synthetic photographed pages with a known truth: a light page with lines of text on a
// darker, textured background, warped by a known homography, blurred and noisy, optionally
// with corners outside the frame. Shared by the tests of the edge and feature stages and by
// the benchmarks.
//
// Pixel (x, y) stands for the square around the point (x, y): a pixel whose centre lies on a
// page side is half page, half background. Everything is deterministic from the settings.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/image/image.h"

namespace photographed_page {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Side numbers as the page-side searches use them: 0 left, 1 top, 2 right, 3 bottom.
enum Side { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

// The homography of the page frame [0, page width] x [0, page height] onto four corners.
class Homography {
public:
    // Maps (0, 0), (w, 0), (w, h), (0, h) onto corners 0 to 3.
    Homography(double page_width, double page_height, const std::array<Point, 4>& corners) {
        // The unit square onto the quadrilateral (Heckbert's closed form), then scaled by the
        // page size.
        const Point& p0 = corners[0];
        const Point& p1 = corners[1];
        const Point& p2 = corners[2];
        const Point& p3 = corners[3];
        const double sx = p0.x - p1.x + p2.x - p3.x;
        const double sy = p0.y - p1.y + p2.y - p3.y;
        const double dx1 = p1.x - p2.x, dx2 = p3.x - p2.x, dy1 = p1.y - p2.y, dy2 = p3.y - p2.y;
        const double det = dx1 * dy2 - dx2 * dy1;
        const double g = (sx * dy2 - dx2 * sy) / det;
        const double h = (dx1 * sy - sx * dy1) / det;
        double m[9] = {p1.x - p0.x + g * p1.x,
                       p3.x - p0.x + h * p3.x,
                       p0.x,
                       p1.y - p0.y + g * p1.y,
                       p3.y - p0.y + h * p3.y,
                       p0.y,
                       g,
                       h,
                       1.0};
        for (int r = 0; r < 3; ++r) {
            m[3 * r] /= page_width;
            m[3 * r + 1] /= page_height;
        }
        std::copy(m, m + 9, forward_);
        // The inverse through the adjugate.
        const double* a = forward_;
        inverse_[0] = a[4] * a[8] - a[5] * a[7];
        inverse_[1] = a[2] * a[7] - a[1] * a[8];
        inverse_[2] = a[1] * a[5] - a[2] * a[4];
        inverse_[3] = a[5] * a[6] - a[3] * a[8];
        inverse_[4] = a[0] * a[8] - a[2] * a[6];
        inverse_[5] = a[2] * a[3] - a[0] * a[5];
        inverse_[6] = a[3] * a[7] - a[4] * a[6];
        inverse_[7] = a[1] * a[6] - a[0] * a[7];
        inverse_[8] = a[0] * a[4] - a[1] * a[3];
    }

    Point to_image(Point page) const { return apply(forward_, page); }
    Point to_page(Point image) const { return apply(inverse_, image); }

private:
    static Point apply(const double* m, Point p) {
        const double w = m[6] * p.x + m[7] * p.y + m[8];
        return {(m[0] * p.x + m[1] * p.y + m[2]) / w, (m[3] * p.x + m[4] * p.y + m[5]) / w};
    }

    double forward_[9];
    double inverse_[9];
};

struct Settings {
    int width = 640;
    int height = 480;
    // Page corners in the photo: top-left, top-right, bottom-right, bottom-left.
    std::array<Point, 4> corners{{{100.0, 60.0}, {540.0, 60.0}, {540.0, 420.0}, {100.0, 420.0}}};
    // The page's own frame, in which the text is laid out.
    double page_width = 850.0;
    double page_height = 1100.0;
    int page_level = 215;
    int ink_level = 45;
    int background_level = 95;
    // Peak deviation of the background's grain and blotches around its level.
    int texture_amplitude = 22;
    bool text = true;
    // Standard deviation of the Gaussian blur, in pixels; 0 for none.
    double blur_sigma = 1.0;
    // Pixel noise, uniform in [-noise, noise].
    int noise = 5;
    std::uint32_t seed = 1;
};

// Corners of a page of page_width x page_height pixels centred at (cx, cy), turned by tilt
// degrees (clockwise on the screen) and seen in perspective: the top side shrunk by
// keystone (0.1 = 10 %) around its middle.
inline std::array<Point, 4> tilted_corners(double cx, double cy, double page_width, double page_height,
                                           double tilt_degrees, double keystone = 0.0) {
    const double hw = page_width / 2.0, hh = page_height / 2.0;
    const double top_half = hw * (1.0 - keystone);
    const std::array<Point, 4> upright{{{-top_half, -hh}, {top_half, -hh}, {hw, hh}, {-hw, hh}}};
    const double t = tilt_degrees * 3.141592653589793 / 180.0;
    std::array<Point, 4> corners;
    for (int k = 0; k < 4; ++k) {
        corners[k] = {cx + upright[k].x * std::cos(t) - upright[k].y * std::sin(t),
                      cy + upright[k].x * std::sin(t) + upright[k].y * std::cos(t)};
    }
    return corners;
}

// A rendered photo and its truth.
class Photo {
public:
    explicit Photo(const Settings& settings)
        : settings_(settings),
          homography_(settings.page_width, settings.page_height, settings.corners),
          image_(settings.height, settings.width, common::IMAGE_GRAY) {
        render();
    }

    const common::BasicImage& image() const { return image_; }
    const Settings& settings() const { return settings_; }
    const std::array<Point, 4>& corners() const { return settings_.corners; }
    const Homography& homography() const { return homography_; }

    // The end points of a side: left runs from the bottom-left to the top-left corner, top
    // from top-left to top-right, right from top-right to bottom-right, bottom from
    // bottom-right to bottom-left.
    std::array<Point, 2> side(Side s) const {
        const std::array<Point, 4>& c = settings_.corners;
        switch (s) {
            case kLeft: return {c[3], c[0]};
            case kTop: return {c[0], c[1]};
            case kRight: return {c[1], c[2]};
            default: return {c[2], c[3]};
        }
    }

    // The largest distance of the line a x + b y + c = 0 from the side, over the stretch of
    // the side that lies inside the image (sampled every pixel or so); infinite for a line
    // without direction or a side wholly outside the image.
    double distance_along_side(Side s, double a, double b, double c) const {
        const double norm = std::sqrt(a * a + b * b);
        if (!(norm > 0.0)) return INFINITY;
        const std::array<Point, 2> ends = side(s);
        const double length = std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
        const int steps = std::max(2, static_cast<int>(length));
        double largest = -1.0;
        for (int k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const double x = ends[0].x + t * (ends[1].x - ends[0].x);
            const double y = ends[0].y + t * (ends[1].y - ends[0].y);
            if (x < 0.0 || y < 0.0 || x > settings_.width - 1.0 || y > settings_.height - 1.0) continue;
            largest = std::max(largest, std::fabs(a * x + b * y + c) / norm);
        }
        return largest < 0.0 ? INFINITY : largest;
    }

    // Whether the point lies on the page (inside the four sides).
    bool on_page(Point image_point) const {
        const Point p = homography_.to_page(image_point);
        return p.x >= 0.0 && p.y >= 0.0 && p.x <= settings_.page_width && p.y <= settings_.page_height;
    }

private:
    // Grey level of the scene at a point of the image: the page (paper or ink) or the
    // background.
    double scene(double x, double y) const {
        const Point p = homography_.to_page({x, y});
        if (p.x >= 0.0 && p.y >= 0.0 && p.x <= settings_.page_width && p.y <= settings_.page_height) {
            return settings_.text && on_ink(p) ? settings_.ink_level : settings_.page_level;
        }
        return background(x, y);
    }

    // Lines of block glyphs, 30 lines a page, inside margins of a tenth of the page.
    bool on_ink(Point p) const {
        const double pw = settings_.page_width, ph = settings_.page_height;
        const double left = 0.1 * pw, right = 0.9 * pw, top = 0.1 * ph, bottom = 0.9 * ph;
        if (p.x < left || p.x >= right || p.y < top || p.y >= bottom) return false;
        const double pitch = ph / 30.0;
        const double glyph_height = 0.45 * pitch;
        const double cell = 0.7 * glyph_height;
        const int line = static_cast<int>((p.y - top) / pitch);
        const double in_line = p.y - top - line * pitch;
        if (in_line >= glyph_height) return false;
        const int column = static_cast<int>((p.x - left) / cell);
        const double in_cell = p.x - left - column * cell;
        const std::uint32_t shape = hash(static_cast<std::uint32_t>(line * 977 + column) ^ settings_.seed);
        if (shape % 6 == 0 || in_cell >= 0.75 * cell) return false;  // word gaps and letter spacing
        const double stroke = 0.12 * glyph_height;
        switch (shape % 4) {
            case 0: return in_cell < stroke || in_line >= glyph_height - stroke;                       // L
            case 1: return in_cell < stroke || in_cell >= 0.75 * cell - stroke || in_line < stroke;    // n
            case 2: return in_line < stroke || in_line >= glyph_height - stroke || in_cell < stroke;   // c
            default: return std::fabs(in_cell - 0.375 * cell) < stroke / 2 + 0.5 || in_line < stroke;  // T
        }
    }

    // Wood-like grain along slanted waves, with blotches from a coarse lattice of values.
    double background(double x, double y) const {
        const double grain = std::sin(0.21 * x + 0.05 * y + 2.5 * std::sin(0.013 * y + 0.007 * x));
        const double blotches = lattice_noise(x / 23.0, y / 23.0) * 2.0 - 1.0;
        return settings_.background_level + settings_.texture_amplitude * (0.55 * grain + 0.45 * blotches);
    }

    double lattice_noise(double u, double v) const {
        const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
        const double fu = u - i, fv = v - j;
        const auto at = [this](int a, int b) {
            // Products taken modulo 2^32, so that lattices of large photos do not overflow.
            return (hash(static_cast<std::uint32_t>(a) * 73856093u ^ static_cast<std::uint32_t>(b) * 19349663u ^
                         (settings_.seed * 83492791u)) &
                    0xffff) /
                   65535.0;
        };
        const double top = at(i, j) * (1 - fu) + at(i + 1, j) * fu;
        const double bottom = at(i, j + 1) * (1 - fu) + at(i + 1, j + 1) * fu;
        return top * (1 - fv) + bottom * fv;
    }

    static std::uint32_t hash(std::uint32_t v) {
        v ^= v >> 16;
        v *= 0x7feb352du;
        v ^= v >> 15;
        v *= 0x846ca68bu;
        v ^= v >> 16;
        return v;
    }

    void render() {
        const int w = settings_.width, h = settings_.height;
        // 3 x 3 samples a pixel, so that the page sides are anti-aliased.
        std::vector<double> scene_values(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double sum = 0.0;
                for (int sy = -1; sy <= 1; ++sy)
                    for (int sx = -1; sx <= 1; ++sx) sum += scene(x + sx / 3.0, y + sy / 3.0);
                scene_values[static_cast<std::size_t>(y) * w + x] = sum / 9.0;
            }
        }
        blur(scene_values);
        std::uint32_t state = settings_.seed * 2654435761u + 1u;
        for (int y = 0; y < h; ++y) {
            unsigned char* row = image_.row(y);
            for (int x = 0; x < w; ++x) {
                state = state * 1664525u + 1013904223u;
                const int noise = settings_.noise > 0
                                      ? static_cast<int>((state >> 8) % (2u * settings_.noise + 1u)) - settings_.noise
                                      : 0;
                const double value = scene_values[static_cast<std::size_t>(y) * w + x] + noise;
                row[x] = static_cast<unsigned char>(std::min(255.0, std::max(0.0, std::floor(value + 0.5))));
            }
        }
    }

    // Separable Gaussian blur, borders clamped.
    void blur(std::vector<double>& values) const {
        if (settings_.blur_sigma <= 0.0) return;
        const int radius = static_cast<int>(std::ceil(3.0 * settings_.blur_sigma));
        std::vector<double> taps(2 * radius + 1);
        double total = 0.0;
        for (int k = -radius; k <= radius; ++k) {
            taps[k + radius] = std::exp(-0.5 * k * k / (settings_.blur_sigma * settings_.blur_sigma));
            total += taps[k + radius];
        }
        for (double& t : taps) t /= total;
        const int w = settings_.width, h = settings_.height;
        std::vector<double> pass(values.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0.0;
                for (int k = -radius; k <= radius; ++k)
                    sum += taps[k + radius] *
                           values[static_cast<std::size_t>(y) * w + std::min(w - 1, std::max(0, x + k))];
                pass[static_cast<std::size_t>(y) * w + x] = sum;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0.0;
                for (int k = -radius; k <= radius; ++k)
                    sum +=
                        taps[k + radius] * pass[static_cast<std::size_t>(std::min(h - 1, std::max(0, y + k))) * w + x];
                values[static_cast<std::size_t>(y) * w + x] = sum;
            }
    }

    Settings settings_;
    Homography homography_;
    common::BasicImage image_;
};

}  // namespace photographed_page
