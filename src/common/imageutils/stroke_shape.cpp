// Stroke weight and shape: the black-ratio change of a sample, the 3 x 3 edge smoothing and the
// table-driven thinning.
#include "common/imageutils/stroke_shape.h"

#include <boost/make_shared.hpp>

#include <array>
#include <cstring>
#include <vector>

#include "common/imageutils/imageutils_internal.h"

namespace common {

using namespace imageutils_internal;

boost::shared_ptr<BasicImage> adjust_black_ratio(const Image& image, double factor, int sigma) {
    require_binary(image);
    const double area = static_cast<double>(image.width()) * static_cast<double>(image.height());
    const double ratio = area > 0 ? static_cast<double>(count_black(image)) / area : 0.0;
    const double target = factor < 1 ? ratio * factor : 1 - (1 - ratio) / factor;
    auto copy = boost::make_shared<BasicImage>(image);
    copy->adjust_black_ratio_morphologically(target, 0.01, sigma);
    return copy;
}

namespace {

constexpr unsigned char kBlack = 0;
constexpr unsigned char kWhite = 255;

// The value of a pixel of 0 or 255 from its neighbours, ink being the pixel's opposite colour:
// it takes the ink colour when it is a one-pixel notch between ink on two opposite sides and
// ink lies diagonally on the side where the third side neighbour is ink too, or when it is
// enclosed by ink on all four sides (a white pixel only; an isolated black pixel stays).
unsigned char smoothed(unsigned char c, const unsigned char* above, const unsigned char* here,
                       const unsigned char* below, int x) {
    const unsigned char ink = c == kWhite ? kBlack : kWhite;
    auto is_ink = [ink](unsigned char v) { return v == ink; };
    const bool n = is_ink(above[x]), s = is_ink(below[x]), w = is_ink(here[x - 1]), e = is_ink(here[x + 1]);
    const bool nw = is_ink(above[x - 1]), ne = is_ink(above[x + 1]), sw = is_ink(below[x - 1]),
               se = is_ink(below[x + 1]);
    bool flip = false;
    if (n && s) {
        if (w && e) flip = c == kWhite;
        else if (w) flip = nw || sw;
        else if (e) flip = ne || se;
    } else if (w && e) {
        if (s) flip = sw || se;
        else if (n) flip = nw || ne;
    }
    return flip ? ink : c;
}

}  // namespace

boost::shared_ptr<BasicImage> smooth_binary_edges(const Image& image) {
    BasicImage grey;
    if (image.image_type() == IMAGE_BINARY) grey.assign_gray_from_binary(image);
    else if (image.image_type() == IMAGE_GRAY) grey.assign(image);
    else throw geometric::Geometricexception(imageutils_messages::kNotBinaryOrGrey);
    const int w = grey.width();
    auto result =
        boost::make_shared<BasicImage>(grey.height(), w, IMAGE_GRAY, image.x_resolution(), image.y_resolution());
    for_inner_grey_rows(grey, *result,
                        [w](const unsigned char* above, const unsigned char* here, const unsigned char* below,
                            unsigned char* out) {
        for (int x = 1; x + 1 < w; ++x)
            if (here[x] == kBlack || here[x] == kWhite) out[x] = smoothed(here[x], above, here, below, x);
    });
    return result;
}

namespace {

// The neighbourhood codes whose contour pixel the thinning keeps, as ranges of codes.
constexpr std::array<std::array<int, 2>, 33> kKeptRanges = {{
    {5, 5},     {9, 9},     {13, 13},   {17, 23},   {25, 25},   {29, 29},   {33, 39},   {41, 41},   {45, 45},
    {49, 55},   {57, 57},   {61, 61},   {65, 95},   {97, 103},  {105, 105}, {109, 109}, {113, 119}, {121, 121},
    {125, 125}, {132, 133}, {136, 137}, {140, 141}, {144, 153}, {156, 157}, {164, 165}, {180, 181}, {196, 197},
    {200, 201}, {204, 205}, {208, 217}, {220, 221}, {228, 229}, {244, 245},
}};

constexpr std::array<bool, 256> make_kept_table() {
    std::array<bool, 256> table{};
    for (const auto& range : kKeptRanges)
        for (int code = range[0]; code <= range[1]; ++code) table[static_cast<std::size_t>(code)] = true;
    return table;
}

constexpr std::array<bool, 256> kKept = make_kept_table();

}  // namespace

bool is_kept_by_thinning(int code) { return code >= 0 && code < 256 && kKept[static_cast<std::size_t>(code)]; }

boost::shared_ptr<BasicImage> thin_binary_image(const Image& image) {
    const int w = image.width(), h = image.height();
    auto result = boost::make_shared<BasicImage>(h, w, IMAGE_BINARY, image.x_resolution(), image.y_resolution());
    if (w <= 0 || h <= 0) return result;
    // The grid: 0 background, 1 contour, 2 inner; a frame of 0 around the image.
    const std::size_t stride = static_cast<std::size_t>(w) + 2;
    std::vector<int> grid(stride * (static_cast<std::size_t>(h) + 2), 0);
    auto cell = [&](int x, int y) -> int& {
        return grid[static_cast<std::size_t>(y + 1) * stride + static_cast<std::size_t>(x + 1)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) cell(x, y) = image.get_pixel(x, y) == 1 ? 1 : 0;

    for (;;) {
        bool marked = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int& c = cell(x, y);
                if (c == 0) continue;
                const bool inner = cell(x, y - 1) && cell(x, y + 1) && cell(x - 1, y) && cell(x + 1, y);
                c = inner ? 2 : 1;
                marked = marked || inner;
            }
        if (!marked) break;
        bool deleted = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int& c = cell(x, y);
                if (c != 1) continue;
                // Neighbours from north-west clockwise: bits 1, 2, 4, .. 128.
                const int around[8] = {cell(x - 1, y - 1), cell(x, y - 1), cell(x + 1, y - 1), cell(x + 1, y),
                                       cell(x + 1, y + 1), cell(x, y + 1), cell(x - 1, y + 1), cell(x - 1, y)};
                int code = 0;
                bool beside_inner = false;
                for (int k = 0; k < 8; ++k) {
                    code |= around[k] != 0 ? 1 << k : 0;
                    beside_inner = beside_inner || around[k] == 2;
                }
                if (beside_inner && !kKept[static_cast<std::size_t>(code)]) {
                    c = 0;
                    deleted = true;
                }
            }
        if (!deleted) break;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (cell(x, y) != 0) result->set_pixel(x, y, 1);
    return result;
}

}  // namespace common
