// Points of the image plane: Geocoordinate<T> (int, float or double) and the plain pair
// Coordinate.
//
// x grows to the right and y downwards, in pixels. Every geometric stage (components,
// lines, registration, correction) passes its points in these value types.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

template <typename T>
class OVELIN_API Geocoordinate {
public:
    T x;
    T y;

    Geocoordinate() : x(0), y(0) {}
    Geocoordinate(T x_value, T y_value) : x(x_value), y(y_value) {}
    // Both coordinates set to value.
    explicit Geocoordinate(T value) : x(value), y(value) {}
    Geocoordinate(const Geocoordinate&) = default;
    Geocoordinate& operator=(const Geocoordinate&) = default;
    ~Geocoordinate() = default;

    void set(T x_value, T y_value) {
        x = x_value;
        y = y_value;
    }

    // Exact comparison of both coordinates.
    bool operator==(const Geocoordinate& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Geocoordinate& other) const { return x != other.x || y != other.y; }

    // The first nearest point of points: its index and distance. Differences and squares in
    // float, their sum and root in double, the distance stored as float. An empty list leaves
    // distance and index unchanged.
    void nearest_distance(const std::vector<Geocoordinate<float>>& points, float& distance, int& index) const {
        nearest_of(points, false, distance, index);
    }

    // As nearest_distance, but a point exactly equal to this one counts as 1e10 away.
    void nearest_distance_exclude_itself(const std::vector<Geocoordinate<float>>& points, float& distance,
                                         int& index) const {
        nearest_of(points, true, distance, index);
    }

    // The nearest point whose index is not in excluded; index refers to the caller's list.
    // excluded is sorted ascending in place and must hold distinct indices of the list. When
    // every point is excluded, distance is 10000 and index is left unchanged.
    void nearest_distance_with_selected_points(const std::vector<Geocoordinate<float>>& points, float& distance,
                                               int& index, std::vector<int>& excluded) const {
        std::sort(excluded.begin(), excluded.end());
        std::vector<Geocoordinate<float>> remaining;
        remaining.reserve(points.size());
        auto skip = excluded.begin();
        for (std::size_t i = 0; i < points.size(); ++i) {
            while (skip != excluded.end() && *skip < static_cast<int>(i)) ++skip;
            if (skip != excluded.end() && *skip == static_cast<int>(i)) continue;
            remaining.push_back(points[i]);
        }
        if (remaining.empty()) {
            distance = 10000.0f;
            return;
        }
        int found = 0;
        nearest_of(remaining, false, distance, found);
        for (int e : excluded) {
            if (e <= found) ++found;
        }
        index = found;
    }

private:
    void nearest_of(const std::vector<Geocoordinate<float>>& points, bool exclude_itself, float& distance,
                    int& index) const {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Geocoordinate<float>& q = points[i];
            float d;
            if (exclude_itself && static_cast<float>(x) == q.x && static_cast<float>(y) == q.y) {
                d = 1e10f;
            } else {
                const float dx = static_cast<float>(x) - q.x;
                const float dy = static_cast<float>(y) - q.y;
                const float dx2 = dx * dx;
                const float dy2 = dy * dy;
                d = static_cast<float>(std::sqrt(static_cast<double>(dx2) + static_cast<double>(dy2)));
            }
            if (i == 0 || d < distance) {
                distance = d;
                index = static_cast<int>(i);
            }
        }
    }
};

// Two 32-bit values; nothing in the library reads them.
class OVELIN_API Coordinate {
public:
    std::int32_t x = 0;
    std::int32_t y = 0;

    Coordinate() = default;
    Coordinate(const Coordinate&) = default;
    Coordinate(Coordinate&&) = default;
    Coordinate& operator=(const Coordinate&) = default;
    Coordinate& operator=(Coordinate&&) = default;
};

}  // namespace geometric
