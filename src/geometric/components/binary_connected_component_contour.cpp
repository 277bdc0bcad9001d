// The outer contour of a blob: Moore neighbour tracing on a grid as large as the blob's box
// plus a free one-cell frame.
#include <cstddef>
#include <vector>

#include "geometric/components/binary_connected_component.h"

namespace geometric {

namespace {

// Directions: up, up-right, right, down-right, down, down-left, left, up-left.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// Where the search starts after a move in each direction.
constexpr int kSearchAfter[8] = {7, 7, 1, 1, 3, 3, 5, 5};
constexpr std::size_t kReservedPoints = 10000;

}  // namespace

void BinaryConnectedComponent::get_boundary(std::vector<int>& xs, std::vector<int>& ys, bool keep_all) {
    bool has_runs = false;
    for (const BinaryConnectedComponent* e = this; e != nullptr && !has_runs; e = e->next)
        has_runs = !e->stroke.runs.empty();
    if (!has_runs) return;

    const Geobox<int> box = get_bounding_box();
    const std::ptrdiff_t grid_width = static_cast<std::ptrdiff_t>(box.maxX_) - box.minX_ + 3;
    const std::ptrdiff_t grid_height = static_cast<std::ptrdiff_t>(box.maxY_) - box.minY_ + 3;
    std::vector<int> grid(static_cast<std::size_t>(grid_width * grid_height), 0);
    for (const BinaryConnectedComponent* e = this; e != nullptr; e = e->next) {
        for (const BinaryStroke::RunAtRow& r : e->stroke.runs) {
            int* cells = grid.data() + (r.second - box.minY_ + 1) * grid_width - box.minX_ + 1;
            for (int x = r.first->first; x <= r.first->last; ++x) cells[x] = 1;
        }
    }

    Geocoordinate<int> start;
    get_top_point(start);
    const std::ptrdiff_t sx = start.x - box.minX_ + 1;
    const std::ptrdiff_t sy = start.y - box.minY_ + 1;
    std::vector<Geocoordinate<int>> contour;
    contour.reserve(kReservedPoints);
    contour.push_back(start);
    grid[static_cast<std::size_t>(sy * grid_width + sx)] = -1;

    std::ptrdiff_t cx = sx;
    std::ptrdiff_t cy = sy;
    int first_departure = -1;
    int d = 1;
    int returns = 0;
    bool closed = false;
    // A trace enters each cell from at most 8 directions; the bound only guards the loop.
    const std::size_t step_limit = 8 * grid.size() + 8;
    for (std::size_t step = 0; step < step_limit; ++step) {
        int found = -1;
        for (int k = 0; k < 8; ++k) {
            const int probe = (d + k) & 7;
            if (grid[static_cast<std::size_t>((cy + kDy[probe]) * grid_width + cx + kDx[probe])] != 0) {
                found = probe;
                break;
            }
        }
        if (found < 0) break;  // a lone pixel
        d = found;
        if (cx == sx && cy == sy) {
            if (first_departure < 0) {
                first_departure = d;
            } else if (first_departure == d) {
                closed = true;
                break;
            }
        }
        const std::ptrdiff_t nx = cx + kDx[d];
        const std::ptrdiff_t ny = cy + kDy[d];
        cx = nx;
        cy = ny;
        if (nx == sx && ny == sy) {
            ++returns;
        } else {
            grid[static_cast<std::size_t>(ny * grid_width + nx)] = -2;
            contour.emplace_back(static_cast<int>(nx - 1 + box.minX_), static_cast<int>(ny - 1 + box.minY_));
        }
        d = kSearchAfter[d];
    }
    if (closed && returns >= 2) contour.push_back(start);

    for (const Geocoordinate<int>& p : contour) {
        if (!keep_all && (p.x == 1 || p.y == 1)) continue;
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
}

}  // namespace geometric
