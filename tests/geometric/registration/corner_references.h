// Plain references for the corner tests: crossings of lines given by two points, written
// from their directions rather than from line coefficients, and a corner-list comparison.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "geometric/primitives/geocoordinate.h"

namespace corner_references {

using Corner = geometric::Geocoordinate<float>;

// The crossing of the line through p and q with the line through r and s.
template <typename A, typename B, typename C, typename D>
Corner cross(A p, B q, C r, D s) {
    const double d1x = double(q.x) - p.x, d1y = double(q.y) - p.y, d2x = double(s.x) - r.x, d2y = double(s.y) - r.y;
    const double t = ((double(r.x) - p.x) * d2y - (double(r.y) - p.y) * d2x) / (d1x * d2y - d1y * d2x);
    return Corner(static_cast<float>(p.x + t * d1x), static_cast<float>(p.y + t * d1y));
}

// The rectangle from (x, y) spanning w x h pixels, top-left first: its corrected page is
// (w + 1) x (h + 1) and its area w * h.
inline std::vector<Corner> rectangle(float x, float y, float w, float h) {
    return {Corner(x, y), Corner(x + w, y), Corner(x + w, y + h), Corner(x, y + h)};
}

inline void expect_corners(const std::vector<Corner>& got, const std::vector<Corner>& expected,
                           float tolerance = 2e-3f) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, tolerance) << "corner " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, tolerance) << "corner " << i;
    }
}

}  // namespace corner_references
