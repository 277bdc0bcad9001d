// One segment of the line segment detector: its end points, the rectangle fitted to its
// region and the validation figures. Produced by LineSegmentGenerator, refined by the
// NFAEnhancer and the collinear merge, flattened into LineSegmentCApi by the flat functions.
#pragma once

#include <cmath>

namespace geometric {

struct LineSegmentRect {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double width = 0.0;  // rectangle width, at least 1.0
    double x = 0.0;      // centre of the region the rectangle was fitted to
    double y = 0.0;
    double theta = 0.0;  // rectangle angle in radians
    double prec = 0.0;   // angle tolerance in radians
    double p = 0.0;      // probability of a random pixel being aligned: prec / pi
    double length = 0.0;
    double log_nfa = 0.0;  // -log10(NFA)
};

static_assert(sizeof(LineSegmentRect) == 12 * sizeof(double), "LineSegmentRect: twelve doubles");

// Copies every field but length and log_nfa.
inline void copy_rectangle_geometry(const LineSegmentRect& from, LineSegmentRect& to) {
    const double length = to.length;
    const double log_nfa = to.log_nfa;
    to = from;
    to.length = length;
    to.log_nfa = log_nfa;
}

inline double point_distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

}  // namespace geometric
