// Synthetic pages of text with known geometry, for the tests of the feature stage (text
// lines, margins, vanishing points).
//
// A layout places lines of glyphs on a flat page: each glyph stands on its line's baseline
// (its lowest row is the baseline), strokes about a seventh of the glyph height thick. The
// page is then photographed through a known homography from page to image coordinates (a
// rotation gives text at a known slope) and rendered by point sampling: image pixel (x, y)
// shows the page point the inverse homography maps (x, y) to. The true baselines, margins
// and vanishing points come with the page, in image coordinates.
//
// Letters: H, L, O, E, U, T (wide, 0.6 of the glyph height), I (a single stem, a slim blob),
// '.' (a small square that page analyses set aside: leader dots bridge a gap in a line
// without being text), ' ' (a word space).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/image/image.h"
#include "geometric/primitives/geoline_base.h"

namespace text_page {

struct Point {
    double x = 0.0, y = 0.0;
};

// A 3 x 3 projective map of homogeneous points (x, y, 1).
struct Homography {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Homography identity() { return Homography(); }

    // Turns the page by degrees about (cx, cy): a horizontal line of the page gets slope
    // tan(degrees) in the image (y downwards), that is the line angle degrees (mod 180).
    static Homography rotation(double degrees, double cx, double cy) {
        const double t = degrees * M_PI / 180.0;
        const double c = std::cos(t), s = std::sin(t);
        Homography h;
        h.m[0][0] = c, h.m[0][1] = -s, h.m[0][2] = cx - c * cx + s * cy;
        h.m[1][0] = s, h.m[1][1] = c, h.m[1][2] = cy - s * cx - c * cy;
        return h;
    }

    // Maps the page rectangle (0, 0) .. (width, height) onto the quadrilateral of the
    // corners top-left, top-right, bottom-right, bottom-left.
    static Homography rectangle_to_quad(double width, double height, const std::array<Point, 4>& q) {
        // The unit square onto the quadrilateral (Heckbert's closed form), after scaling.
        const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x, dx3 = q[0].x - q[1].x + q[2].x - q[3].x;
        const double dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y, dy3 = q[0].y - q[1].y + q[2].y - q[3].y;
        const double den = dx1 * dy2 - dx2 * dy1;
        const double g = (dx3 * dy2 - dx2 * dy3) / den;
        const double h = (dx1 * dy3 - dx3 * dy1) / den;
        Homography r;
        r.m[0][0] = (q[1].x - q[0].x + g * q[1].x) / width;
        r.m[0][1] = (q[3].x - q[0].x + h * q[3].x) / height;
        r.m[0][2] = q[0].x;
        r.m[1][0] = (q[1].y - q[0].y + g * q[1].y) / width;
        r.m[1][1] = (q[3].y - q[0].y + h * q[3].y) / height;
        r.m[1][2] = q[0].y;
        r.m[2][0] = g / width;
        r.m[2][1] = h / height;
        r.m[2][2] = 1.0;
        return r;
    }

    std::array<double, 3> apply(double x, double y, double w) const {
        return {m[0][0] * x + m[0][1] * y + m[0][2] * w, m[1][0] * x + m[1][1] * y + m[1][2] * w,
                m[2][0] * x + m[2][1] * y + m[2][2] * w};
    }
    Point map(Point p) const {
        const std::array<double, 3> h = apply(p.x, p.y, 1.0);
        return {h[0] / h[2], h[1] / h[2]};
    }

    Homography inverse() const {
        Homography r;
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // cofactor of (j, i), transposed
                const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
                r.m[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
            }
        return r;
    }
};

// The text of a page: columns of lines, each line a string of the letters above.
struct Layout {
    int page_width = 800;
    int page_height = 600;
    double left = 60.0;  // left edge of the first column
    double top = 60.0;   // top of the first line's glyphs
    double column_width = 680.0;
    double column_gap = 40.0;
    double glyph_height = 20.0;
    double line_pitch = 36.0;  // baseline to baseline
    double stroke = 0.0;       // stroke width; 0: a seventh of the glyph height, at least 2
    // Words spread to the full column width, but for each column's last line.
    bool justified = false;
    std::vector<std::vector<std::string>> columns;
};

// A baseline of one column's line in image coordinates, from the left edge of its first
// glyph to the right edge of its last.
struct Baseline {
    Point begin, end;
    int column = 0, line = 0;

    // (slope, -1, intercept), as the library normalises sloped lines.
    geometric::GeolineBase line_form() const {
        const double slope = (end.y - begin.y) / (end.x - begin.x);
        return geometric::GeolineBase(slope, -1.0, begin.y - slope * begin.x);
    }
    double angle() const { return line_form().angle(); }
    double distance(double x, double y) const { return line_form().distance_to_point(x, y); }
};

class TextPage {
public:
    TextPage(const Layout& layout, const Homography& to_image, int image_width, int image_height)
        : layout_(layout), toImage_(to_image), toPage_(to_image.inverse()), width_(image_width), height_(image_height) {
        stroke_ = layout.stroke > 0.0 ? layout.stroke : std::max(2.0, std::round(layout.glyph_height / 7.0));
        for (std::size_t c = 0; c < layout.columns.size(); ++c) lay_out_column(static_cast<int>(c));
    }

    // Ink where a glyph covers the sampled page point, paper elsewhere on the page, and
    // background outside the page rectangle.
    common::BasicImage grey(unsigned ink = 0, unsigned paper = 255, unsigned background = 255) const {
        common::BasicImage image(height_, width_, common::IMAGE_GRAY);
        for (int y = 0; y < height_; ++y) {
            unsigned char* row = image.row(y);
            for (int x = 0; x < width_; ++x) {
                const Point p = toPage_.map({static_cast<double>(x), static_cast<double>(y)});
                const bool on_page = p.x >= 0 && p.y >= 0 && p.x < layout_.page_width && p.y < layout_.page_height;
                row[x] = static_cast<unsigned char>(!on_page ? background : inked(p) ? ink : paper);
            }
        }
        return image;
    }
    // The glyphs black on white.
    common::BasicImage binary() const {
        const common::BasicImage page = grey();
        common::BasicImage image(height_, width_, common::IMAGE_BINARY);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) image.set_pixel(x, y, page.get_pixel(x, y) == 0 ? 1u : 0u);
        return image;
    }

    // Column by column, top to bottom.
    const std::vector<Baseline>& baselines() const { return baselines_; }
    const Homography& homography() const { return toImage_; }
    // Where the page's horizontal (vertical) lines meet: the image of the point at infinity
    // (1, 0) ((0, 1)), homogeneous, at infinity itself when its last coordinate is 0.
    std::array<double, 3> horizontal_vanishing_point() const { return toImage_.apply(1.0, 0.0, 0.0); }
    std::array<double, 3> vertical_vanishing_point() const { return toImage_.apply(0.0, 1.0, 0.0); }
    // The line through the left (right) ends of a column's lines, from its first line's top
    // to its last baseline, in image coordinates; the right margin is straight only when the
    // layout is justified.
    std::array<Point, 2> left_margin(int column) const { return margin(column, column_left(column)); }
    std::array<Point, 2> right_margin(int column) const {
        return margin(column, column_left(column) + layout_.column_width);
    }

private:
    struct Glyph {
        double x0, x1;  // page columns covered
        char letter;
    };
    struct Line {
        double top, baseline;
        std::vector<Glyph> glyphs;
    };

    double width_of(char letter) const {
        const double h = layout_.glyph_height;
        switch (letter) {
            case 'I': return stroke_;
            case '.': return std::round(0.2 * h);
            case ' ': return 0.5 * h;
            case 'L':
            case 'E': return std::round(0.5 * h);
            default: return std::round(0.6 * h);
        }
    }
    double spacing() const { return std::round(0.2 * layout_.glyph_height); }
    double column_left(int column) const { return layout_.left + column * (layout_.column_width + layout_.column_gap); }

    void lay_out_column(int column) {
        const std::vector<std::string>& text = layout_.columns[static_cast<std::size_t>(column)];
        for (std::size_t k = 0; k < text.size(); ++k) {
            const std::string& s = text[k];
            double natural = 0.0;
            int spaces = 0;
            for (char ch : s) {
                natural += width_of(ch) + spacing();
                spaces += ch == ' ';
            }
            natural -= spacing();
            const bool stretch = layout_.justified && k + 1 < text.size() && spaces > 0;
            const double extra = stretch ? (layout_.column_width - natural) / spaces : 0.0;

            Line line;
            line.top = layout_.top + k * layout_.line_pitch;
            line.baseline = line.top + layout_.glyph_height;
            double x = column_left(column);
            for (char ch : s) {
                const double w = width_of(ch) + (ch == ' ' ? extra : 0.0);
                if (ch != ' ') line.glyphs.push_back({x, x + w, ch});
                x += w + spacing();
            }
            if (line.glyphs.empty()) continue;
            const Point begin = toImage_.map({line.glyphs.front().x0, line.baseline});
            const Point end = toImage_.map({line.glyphs.back().x1, line.baseline});
            baselines_.push_back({begin, end, column, static_cast<int>(k)});
            lines_.push_back(std::move(line));
        }
    }

    std::array<Point, 2> margin(int column, double x) const {
        const std::size_t count = layout_.columns[static_cast<std::size_t>(column)].size();
        const double last = layout_.top + (count - 1) * layout_.line_pitch + layout_.glyph_height;
        return {toImage_.map({x, layout_.top}), toImage_.map({x, last})};
    }

    // Glyph rows are (top, baseline], columns [x0, x1).
    bool inked(Point p) const {
        for (const Line& line : lines_) {
            if (!(p.y > line.top && p.y <= line.baseline)) continue;
            auto after = std::upper_bound(line.glyphs.begin(), line.glyphs.end(), p.x,
                                          [](double x, const Glyph& g) { return x < g.x0; });
            if (after == line.glyphs.begin()) continue;
            const Glyph& g = *(after - 1);
            if (p.x >= g.x1) continue;
            if (covers(g, p.x - g.x0, line.baseline - p.y)) return true;
        }
        return false;
    }

    // u from the glyph's left edge, v up from the baseline (0 is the lowest row).
    bool covers(const Glyph& g, double u, double v) const {
        const double w = g.x1 - g.x0, h = layout_.glyph_height, s = stroke_;
        const bool left = u < s, right = u >= w - s, bottom = v < s, top = v >= h - s;
        const bool middle = v >= (h - s) / 2 && v < (h + s) / 2;
        const bool centre = u >= (w - s) / 2 && u < (w + s) / 2;
        switch (g.letter) {
            case 'H': return left || right || middle;
            case 'L': return left || bottom;
            case 'O': return left || right || top || bottom;
            case 'E': return left || top || middle || bottom;
            case 'U': return left || right || bottom;
            case 'T': return top || centre;
            case '.': return v < w;  // a square on the baseline
            default: return true;    // 'I', a stem
        }
    }

    Layout layout_;
    Homography toImage_, toPage_;
    int width_, height_;
    double stroke_ = 2.0;
    std::vector<Line> lines_;
    std::vector<Baseline> baselines_;
};

// Lines of words of 2 to 6 letters drawn from a fixed generator, so that glyph widths vary;
// each line holds letters_per_line letters and spaces.
inline std::vector<std::string> filler_text(int lines, int letters_per_line, unsigned seed = 1) {
    static const char kLetters[] = "HLOEUTIHOLEU";
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    std::vector<std::string> text;
    for (int k = 0; k < lines; ++k) {
        std::string s;
        while (static_cast<int>(s.size()) < letters_per_line) {
            if (!s.empty()) s += ' ';
            const unsigned word = 2 + next() % 5;
            for (unsigned i = 0; i < word && static_cast<int>(s.size()) < letters_per_line; ++i)
                s += kLetters[next() % 12];
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        text.push_back(s);
    }
    return text;
}

// Twenty-six justified lines of sixty-six letters on a 1200 x 900 page, every length times
// scale: the page of text the feature stage is measured on, also where its sides cannot be
// seen.
inline Layout justified_text_layout(double scale = 1.0) {
    Layout layout;
    layout.page_width = static_cast<int>(std::lround(1200 * scale));
    layout.page_height = static_cast<int>(std::lround(900 * scale));
    layout.left = 60.0 * scale;
    layout.top = 60.0 * scale;
    layout.column_width = 1080.0 * scale;
    layout.glyph_height = 18.0 * scale;
    layout.line_pitch = 30.0 * scale;
    layout.justified = true;
    layout.columns = {filler_text(26, 66, 5)};
    return layout;
}

}  // namespace text_page
