/*
 * Collects a connected region of pixels with similar angles, starting from a seed. The point list
 * doubles as the work queue: accepted pixels are appended and later have their own neighbours
 * examined. Each accepted pixel is marked in the used map and shifts the region angle that the
 * next candidates are compared with, so the visiting order influences the outcome.
 */
#include "geometric/lines/region_grow.h"

#include <cmath>

#include "geometric/lines/level_line_angles.h"

namespace geometric {

RegionGrow::RegionGrow(const ImageObject<double>& angles, const ImageObject<unsigned char>& used, double prec)
    : angles_(angles), used_(used), prec_(prec) {}

// x and y must lie inside the image, as a negative value would turn into a huge unsigned one.
bool RegionGrow::is_angle_aligned(int x, int y, double theta, double prec) const {
    return is_aligned_angle(angles_.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)), theta, prec);
}

int RegionGrow::perform_region_grow(int x, int y, BlobCoordinatesWrapper& region, double& region_angle) {
    const long width = static_cast<long>(angles_.width());
    const int height = static_cast<int>(angles_.height());
    const double* angles = angles_.data();
    unsigned char* used = used_.data();
    RegionPoint* points = region.points.data();

    region.count = 0;
    // A seed already taken gives -1 with an empty region, and region_angle is left unwritten.
    if (used[x + y * width] != 0) return -1;
    if (region.points.empty()) {
        region.points.resize(64);
        points = region.points.data();
    }

    const double seed_angle = angles[x + y * width];
    points[0] = RegionPoint{x, y};
    region.count = 1;
    used[x + y * width] = 1;
    region_angle = seed_angle;
    double sum_cos = std::cos(seed_angle);
    double sum_sin = std::sin(seed_angle);
    // A seed without an angle stays a region of one point and remains marked as used.
    if (seed_angle == kUndefinedAngle) return 0;

    const double prec = prec_;
    // region.count grows inside the loop, which ends once the last appended point has been
    // examined.
    for (int i = 0; i < region.count; ++i) {
        const int px = points[i].x;
        const int py = points[i].y;
        for (int nx = px - 1; nx <= px + 1; ++nx) {
            if (nx < 0 || nx >= width) continue;
            for (int ny = py - 1; ny <= py + 1; ++ny) {
                if (ny < 0 || ny >= height) continue;
                const long index = nx + ny * width;
                // The centre pixel is skipped here too, since it was marked when it was added.
                if (used[index] != 0 || !is_aligned_angle(angles[index], region_angle, prec)) continue;
                if (static_cast<std::size_t>(region.count) == region.points.size()) {
                    region.points.resize(2 * region.points.size());
                    // Resizing may move the storage, so the raw pointer must be fetched again.
                    points = region.points.data();
                }
                points[region.count++] = RegionPoint{nx, ny};
                used[index] = 1;
                sum_cos += std::cos(angles[index]);
                sum_sin += std::sin(angles[index]);
                // Summing cosines and sines averages angles across the wrap: 3.1 and -3.1 give
                // about pi, where a plain mean would give 0.
                region_angle = std::atan2(sum_sin, sum_cos);
            }
        }
    }
    return 0;
}

}  // namespace geometric
