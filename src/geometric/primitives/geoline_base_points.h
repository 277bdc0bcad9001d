// A line together with the points it was made from: GeolineBasePoints<T>, T = int or float.
//
// The second-generation side detectors keep their sides as integer point lines; slim-blob
// lines of the feature stage use float points. Points 0 and 1 are the end points where a
// caller needs them.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

template <typename T>
class OVELIN_API GeolineBasePoints : public GeolineBase {
public:
    std::vector<Geocoordinate<T>> points;

    GeolineBasePoints() = default;
    GeolineBasePoints(const GeolineBase& line) : GeolineBase(line) {}
    GeolineBasePoints(const GeolineBasePoints&) = default;
    GeolineBasePoints& operator=(const GeolineBasePoints&) = default;
    ~GeolineBasePoints() = default;

    // Zero coefficients and no points (the list keeps its capacity).
    void clear() {
        GeolineBase::clear();
        points.clear();
    }

    // The line through p1 and p2, which become the point list. Vertical (1, 0, -p1.x) when
    // p1.x - p2.x is 0 (int) or within FLT_EPSILON of 0 (float); else (slope, -1,
    // p2.y - p2.x * slope) with the slope dy / dx in double. Integer differences are taken in
    // 64 bits, so that end points anywhere in int32 give their own line.
    void use_two_points(const Geocoordinate<T>& p1, const Geocoordinate<T>& p2) {
        using Difference = std::conditional_t<std::is_floating_point_v<T>, T, std::int64_t>;
        const Difference dx = static_cast<Difference>(p1.x) - static_cast<Difference>(p2.x);
        const Difference dy = static_cast<Difference>(p1.y) - static_cast<Difference>(p2.y);
        bool vertical;
        if constexpr (std::is_floating_point_v<T>) {
            vertical = std::fabs(dx) <= FLT_EPSILON;
        } else {
            vertical = dx == 0;
        }
        if (vertical) {
            a = 1.0;
            b = 0.0;
            c = -static_cast<double>(p1.x);
        } else {
            const double slope = static_cast<double>(dy) / static_cast<double>(dx);
            a = slope;
            b = -1.0;
            c = static_cast<double>(p2.y) - static_cast<double>(p2.x) * slope;
        }
        points.clear();
        points.push_back(p1);
        points.push_back(p2);
    }

    // The line through p at angle degrees: (tan(angle * pi / 180), -1, p.y - p.x * a); the
    // point list becomes [p].
    void use_angle_and_point(double angle, const Geocoordinate<T>& p) {
        a = std::tan(angle * 3.141592653589793 / 180.0);
        b = -1.0;
        c = static_cast<double>(p.y) - static_cast<double>(p.x) * a;
        points.clear();
        points.push_back(p);
    }

    // Length of the polyline through the points in order; 0 with fewer than two.
    double length() const {
        double total = 0.0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double dx = static_cast<double>(points[i].x) - static_cast<double>(points[i - 1].x);
            const double dy = static_cast<double>(points[i].y) - static_cast<double>(points[i - 1].y);
            total += std::sqrt(dx * dx + dy * dy);
        }
        return total;
    }

    // Mean coordinate, truncated toward zero; 0 for an empty list.
    int average_x_coordinate() const { return average_of(&Geocoordinate<T>::x); }
    int average_y_coordinate() const { return average_of(&Geocoordinate<T>::y); }

    // Points 0 and 1; the list must hold them.
    const Geocoordinate<T>& first_point() const { return points[0]; }
    const Geocoordinate<T>& second_point() const { return points[1]; }

    // Mean distance of the points to line, in double; NaN with no points.
    double distance_between_linesegment_and_line(const GeolineBase& line) const {
        double sum = 0.0;
        for (const Geocoordinate<T>& p : points) {
            sum += line.distance_to_point(static_cast<double>(p.x), static_cast<double>(p.y));
        }
        return sum / static_cast<double>(points.size());
    }

private:
    int average_of(T Geocoordinate<T>::*coordinate) const {
        if (points.empty()) return 0;
        std::int64_t sum = 0;
        for (const Geocoordinate<T>& p : points) sum += static_cast<std::int64_t>(p.*coordinate);
        return static_cast<int>(sum / static_cast<std::int64_t>(points.size()));
    }
};

}  // namespace geometric
