// Maps of how long the near-horizontal and near-vertical paths through an image's black
// pixels are: from every black start pixel a path is traced, then refined by tracing back and
// forth while each accepted trace turns aside fewer times, and its pixels are painted darker
// the longer it is.
#include <algorithm>
#include <vector>

#include "common/image/image.h"
#include "common/image/image_messages.h"
#include "common/imageutils/imageutils_internal.h"

namespace common {

using namespace imageutils_internal;

namespace {

// Level of a path of a + k points at entry k: 255 - step, 255 - 2 step, .. by repeated
// subtraction (step = 256 / (b - a + 1)), truncated, and a last entry 0.
std::vector<unsigned char> path_level_table(int a, int b) {
    const long long n = static_cast<long long>(b) - a + 1;
    std::vector<unsigned char> table;
    const double step = 256.0 / static_cast<double>(n);
    double v = 255.0 - step;
    for (long long k = 0; k + 1 < n; ++k) {
        table.push_back(static_cast<unsigned char>(v));
        v -= step;
    }
    table.push_back(0);
    return table;
}

void paint_map(const BasicImage& image, Image& output, int a, int b, bool horizontal) {
    if (image.image_type() != IMAGE_BINARY && image.image_type() != IMAGE_GRAY)
        throw geometric::Geometricexception(imageutils_messages::kNotBinaryOrGrey);
    if (static_cast<long long>(b) < static_cast<long long>(a) - 1)
        throw geometric::Geometricexception(imageutils_messages::kPathLengthsCrossed);
    BasicImage* target = dynamic_cast<BasicImage*>(&output);
    if (target == nullptr) throw image_messages::kSwapNeedsBasicImages;

    const int w = image.width(), h = image.height();
    BasicImage work;
    if (image.image_type() == IMAGE_BINARY) work.assign_gray_from_binary(image);
    else work.assign(image);
    const std::vector<unsigned char> levels = path_level_table(a, b);
    auto level_of = [&](long long length) {
        const long long k = length - a;
        return k >= 0 && k < static_cast<long long>(levels.size()) ? levels[static_cast<std::size_t>(k)]
                                                                   : levels.back();
    };
    BasicImage map(h, w, IMAGE_GRAY, image.x_resolution(), image.y_resolution());
    map.fill_white();
    auto paint = [&](const std::vector<int>& points, int count, unsigned char level) {
        for (int i = 0; i < count; ++i) {
            unsigned char& pixel = map.row(points[2 * i + 1])[points[2 * i]];
            pixel = std::min(pixel, level);
        }
    };

    const int extent = horizontal ? w : h;
    const int capacity = 2 * extent;
    std::vector<int> trace_points(2 * static_cast<std::size_t>(capacity)), best(trace_points.size());
    const int across_count = horizontal ? h : w;
    // Starts at the last a positions along a line are not taken.
    const int starts = static_cast<int>(std::min<long long>(extent, static_cast<long long>(extent) - a));
    for (int across = 0; across < across_count; ++across)
        for (int start = 0; start < starts; ++start) {
            const int x0 = horizontal ? start : across, y0 = horizontal ? across : start;
            if (work.row(y0)[x0] != 0) continue;
            int best_count = 0, best_turns = extent, x = x0, y = y0;
            bool found = false, forward = true;
            for (;;) {
                int turns = 0, straight = 0, n;
                if (horizontal)
                    n = forward ? work.trace_path_right(a, &y, &x, &turns, trace_points.data(), capacity, &straight)
                                : work.trace_path_left(a, &y, &x, &turns, trace_points.data(), capacity, x0, &straight);
                else
                    n = forward ? work.trace_path_down(a, &y, &x, &turns, trace_points.data(), capacity, &straight)
                                : work.trace_path_up(a, &y, &x, &turns, trace_points.data(), capacity, y0, &straight);
                if (straight >= a) paint(trace_points, straight, level_of(straight));
                if (!(n > 0 && turns < best_turns && turns < n / 3)) break;
                std::copy(trace_points.begin(), trace_points.begin() + 2 * n, best.begin());
                best_count = n;
                best_turns = turns;
                found = true;
                forward = !forward;
            }
            if (found) paint(best, best_count, level_of(best_count));
        }
    target->swap(map);
}

}  // namespace

void BasicImage::horizontal_path_length_map(Image& output, int minimum_length, int maximum_length) const {
    paint_map(*this, output, minimum_length, maximum_length, true);
}

void BasicImage::vertical_path_length_map(Image& output, int minimum_length, int maximum_length) const {
    paint_map(*this, output, minimum_length, maximum_length, false);
}

}  // namespace common
