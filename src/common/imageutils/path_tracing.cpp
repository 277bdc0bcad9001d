// Tracers that follow a path through the black pixels of a grey image towards one side,
// stepping aside around white pixels, and judge whether it runs within 10 degrees of the
// start's row (horizontal tracers) or column (vertical ones). The four share one walk with the
// roles of rows and columns exchanged.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/image/image.h"
#include "common/imageutils/imageutils_internal.h"

namespace common {

using namespace imageutils_internal;

namespace {

constexpr unsigned char kBlack = 0;
constexpr unsigned char kWhite = 255;
constexpr double kDegreesPerRadian = 57.295779;

struct Walk {
    bool horizontal;     // steps along a row (columns change) or down a column
    int step;            // +1 or -1 along the walk
    int last;            // last position along the walk that may be entered
    int straight_start;  // the straight count before the first step
};

// Whether the point seen from the start lies within 10 degrees of the walk's direction:
// along / across is the tangent of the angle from the across axis.
bool within_ten_degrees(long long along, long long across) {
    if (across == 0) return true;
    const double angle =
        std::abs(std::atan(static_cast<double>(along) / static_cast<double>(across))) * kDegreesPerRadian;
    return angle > 80 && angle < 100;
}

int trace(const BasicImage& image, const Walk& walk, int min_points, int* y, int* x, int* side_steps, int* path,
          int path_capacity, int* straight) {
    require_grey(image);
    if (y == nullptr || x == nullptr || side_steps == nullptr || path == nullptr || straight == nullptr)
        throw geometric::Geometricexception(imageutils_messages::kTracerArgumentMissing);
    const int w = image.width(), h = image.height();
    if (*x < 0 || *x >= w || *y < 0 || *y >= h)
        throw geometric::Geometricexception(imageutils_messages::kStartOutsideImage);
    if (path_capacity < 1) throw geometric::Geometricexception(imageutils_messages::kNoRoomForPath);

    const int across_size = walk.horizontal ? h : w;
    auto pixel = [&](int along, int across) {
        return walk.horizontal ? image.row(across)[along] : image.row(along)[across];
    };
    const int start_along = walk.horizontal ? *x : *y;
    const int start_across = walk.horizontal ? *y : *x;
    auto record = [&](int n, int along, int across) {
        path[2 * n] = walk.horizontal ? along : across;
        path[2 * n + 1] = walk.horizontal ? across : along;
    };

    int turns = 0, straight_count = walk.straight_start, n = 0;
    int across = start_across;
    record(n++, start_along, across);
    for (int along = start_along + walk.step;
         n < path_capacity && (walk.step > 0 ? along <= walk.last : along >= walk.last); along += walk.step) {
        if (pixel(along, across) == kWhite) {
            if (across > 0 && pixel(along, across - 1) == kBlack) {
                --across;
            } else if (across + 1 < across_size && pixel(along, across + 1) == kBlack) {
                ++across;
            } else {
                break;
            }
            ++turns;
        } else if (turns == 0) {
            ++straight_count;
        }
        record(n++, along, across);
    }
    *side_steps = turns;
    *straight = straight_count;

    auto accept = [&](int k) {
        const int* end = path + 2 * (k - 1);
        const long long along = (walk.horizontal ? end[0] : end[1]) - start_along;
        const long long sideways = (walk.horizontal ? end[1] : end[0]) - start_across;
        if (!within_ten_degrees(along, sideways)) return false;
        *x = end[0];
        *y = end[1];
        return true;
    };
    if (walk.horizontal) {
        for (int k = n; k >= std::max(min_points, 1); --k)
            if (accept(k)) return k;
        return 0;
    }
    return n >= min_points && accept(n) ? n : 0;
}

}  // namespace

int BasicImage::trace_path_right(int min_points, int* y, int* x, int* side_steps, int* path, int path_capacity,
                                 int* straight) const {
    return trace(*this, Walk{true, 1, image_width - 1, 1}, min_points, y, x, side_steps, path, path_capacity, straight);
}

int BasicImage::trace_path_left(int min_points, int* y, int* x, int* side_steps, int* path, int path_capacity,
                                int limit_x, int* straight) const {
    return trace(*this, Walk{true, -1, std::max(limit_x, 0), 1}, min_points, y, x, side_steps, path, path_capacity,
                 straight);
}

int BasicImage::trace_path_down(int min_points, int* y, int* x, int* side_steps, int* path, int path_capacity,
                                int* straight) const {
    return trace(*this, Walk{false, 1, image_height - 2, 1}, min_points, y, x, side_steps, path, path_capacity,
                 straight);
}

int BasicImage::trace_path_up(int min_points, int* y, int* x, int* side_steps, int* path, int path_capacity,
                              int limit_y, int* straight) const {
    return trace(*this, Walk{false, -1, std::max(limit_y, 0), 0}, min_points, y, x, side_steps, path, path_capacity,
                 straight);
}

}  // namespace common
