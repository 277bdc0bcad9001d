/*
 * One pass seeds both results with the first point and moves them only on strict inequality, which
 * keeps the earliest point on ties.
 */
#include "geometric/textlines/point_list_measures.h"

namespace geometric {

void obtain_leftmost_rightmost_points(const std::vector<Geocoordinate<float>>& points, Geocoordinate<float>& leftmost,
                                      Geocoordinate<float>& rightmost) {
    if (points.empty()) return;
    leftmost = rightmost = points.front();
    for (const Geocoordinate<float>& p : points) {
        if (p.x < leftmost.x) leftmost = p;
        if (p.x > rightmost.x) rightmost = p;
    }
}

}  // namespace geometric
