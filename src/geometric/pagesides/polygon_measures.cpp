/*
 * Rates how fully a contour fills its bounding box and how long its outline is relative to the
 * box's, using Boost.Geometry on a corrected copy of the points.
 */
#include "geometric/pagesides/polygon_measures.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/perimeter.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

namespace geometric {

namespace {

using Polygon = boost::geometry::model::polygon<boost::geometry::model::d2::point_xy<double>>;

// The correct call matters for the sign: Boost's default ring is clockwise, so (0,0), (10,0),
// (10,10), (0,10) would otherwise have area -100.
Polygon closed_polygon(const std::vector<Geocoordinate<int>>& points) {
    Polygon polygon;
    for (const Geocoordinate<int>& p : points) polygon.outer().emplace_back(p.x, p.y);
    boost::geometry::correct(polygon);
    return polygon;
}

// Widening before the product avoids int overflow, as with 50000 x 50000. Callers divide by this,
// so the box needs a nonzero area.
double box_area(const Geobox<int>& box) { return static_cast<double>(box.width()) * box.height(); }

}  // namespace

void calculate_polygon_inner_outer_ratio(const std::vector<Geocoordinate<int>>& points, const Geobox<int>& box,
                                         float& area, float& perimeter) {
    const Polygon polygon = closed_polygon(points);
    area = static_cast<float>(boost::geometry::area(polygon) / box_area(box));
    perimeter = static_cast<float>(boost::geometry::perimeter(polygon) / (2.0 * (box.width() + box.height())));
}

double calculate_polygon_thickness(const std::vector<Geocoordinate<int>>& points, const Geobox<int>& box) {
    return boost::geometry::area(closed_polygon(points)) / box_area(box);
}

}  // namespace geometric
