/*
 * Turns one blob contour into straight lines that carry both a fitted equation and the two ends of
 * the polyline segment they came from. extract simplifies the contour, then uses each long segment
 * twice: as a search corridor for the original contour points and as a hint for the axis of the
 * fit. The simplified polyline thus decides where a side runs, while the full contour decides its
 * exact slope and offset. Contours are read through a pointer held since construction, so they
 * must outlive the extractor.
 */
#include "geometric/pagesides/blob_contour_line_extractor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <utility>

#include <boost/geometry/algorithms/disjoint.hpp>
#include <boost/geometry/algorithms/simplify.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/geometry/strategies/strategies.hpp>

#include "geometric/primitives/line_fitting.h"

namespace geometric_test {

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using Point = geometric::Geocoordinate<int>;
using BoostPoint = bg::model::d2::point_xy<int>;
using Polyline = bg::model::linestring<BoostPoint>;
using IndexedPoint = std::pair<BoostPoint, std::size_t>;
using PointTree = bgi::rtree<IndexedPoint, bgi::quadratic<16>>;

// Distance of p to the segment s0-s1: perpendicular where p projects inside it, else to the
// nearer end.
double distance_to_segment(const Point& p, const BoostPoint& s0, const BoostPoint& s1) {
    const double dx = static_cast<double>(s1.x()) - s0.x();
    const double dy = static_cast<double>(s1.y()) - s0.y();
    const double px = static_cast<double>(p.x) - s0.x();
    const double py = static_cast<double>(p.y) - s0.y();
    const double squared = dx * dx + dy * dy;
    // t is the position of p's projection along the segment, 0 at s0 and 1 at s1. A segment of
    // zero length gets t = 0 and falls back to the distance to s0, which avoids dividing by zero.
    // For (0,0)-(10,0) and p = (13,4), t is 1.3, so the distance is taken to s1 and is 5.
    const double t = squared > 0.0 ? (px * dx + py * dy) / squared : 0.0;
    if (t <= 0.0) return std::sqrt(px * px + py * py);
    if (t >= 1.0) return std::sqrt((px - dx) * (px - dx) + (py - dy) * (py - dy));
    return std::fabs(px * dy - py * dx) / std::sqrt(squared);
}

// The line through the segment, deciding only the axis of the fit.
geometric::GeolineBase segment_line(const BoostPoint& s0, const BoostPoint& s1) {
    if (s0.x() == s1.x()) return geometric::GeolineBase(1.0, 0.0, -static_cast<double>(s0.x()));
    const double a = static_cast<double>(s0.y() - s1.y()) / static_cast<double>(s0.x() - s1.x());
    return geometric::GeolineBase(a, -1.0, s1.y() - s1.x() * a);
}

// y = a x + c from the moments, or the vertical line through the mean x.
geometric::GeolineBase regression(double mx, double my, double mxx, double mxy) {
    const double var = mxx - mx * mx;
    // Without spread in x the slope would be a division by almost zero, so the line x = mx is
    // returned instead.
    if (std::fabs(var) < FLT_EPSILON) return geometric::GeolineBase(1.0, 0.0, -mx);
    const double a = (mxy - mx * my) / var;
    return geometric::GeolineBase(a, -1.0, my - a * mx);
}

}  // namespace

BlobContourLineExtractor::BlobContourLineExtractor(const BlobBoundaryEstimator& estimator)
    : tolerance_(estimator.simplificationTolerance_),
      minSegmentFraction_(estimator.minSegmentFraction_),
      contours_(estimator.contours_),
      boxes_(estimator.boxes_),
      width_(estimator.width_),
      height_(estimator.height_) {}

bool BlobContourLineExtractor::extract(const BlobCandidate& candidate,
                                       std::vector<geometric::GeolineBasePoints<int>>& lines) const {
    const std::vector<Point>& contour = (*contours_)[candidate.blob_index];
    Polyline polyline;
    polyline.reserve(contour.size());
    for (const Point& p : contour) polyline.emplace_back(p.x, p.y);
    Polyline simplified;
    // The contour is handled as an open line, so no segment joins its last point back to its
    // first. Simplification keeps a subset of the input points, so segment ends are themselves
    // contour points.
    bg::simplify(polyline, simplified, static_cast<double>(tolerance_));

    // The product is truncated: a shorter side of 601 with a share of 0.25 gives 150, and a
    // segment must be longer than 150 to count.
    const double min_length = static_cast<int>(static_cast<float>(std::min(width_, height_)) * minSegmentFraction_);
    std::vector<IndexedPoint> indexed;
    indexed.reserve(contour.size());
    // The position k travels with the point so that a query result leads back to the entry in
    // contour.
    for (std::size_t k = 0; k < polyline.size(); ++k) indexed.emplace_back(polyline[k], k);
    const PointTree tree(indexed.begin(), indexed.end());

    const double tolerance = tolerance_;
    std::vector<IndexedPoint> found;
    std::vector<Point> near;
    for (std::size_t k = 1; k < simplified.size(); ++k) {
        const BoostPoint& s0 = simplified[k - 1];
        const BoostPoint& s1 = simplified[k];
        const double dx = static_cast<double>(s1.x()) - s0.x();
        const double dy = static_cast<double>(s1.y()) - s0.y();
        // This also drops segments of zero length, even with a minimum of 0, so the fit gets two
        // distinct ends.
        if (!(std::sqrt(dx * dx + dy * dy) > min_length)) continue;

        // The grown box is a coarse filter that the exact distance test below must follow. For a
        // segment (0,0)-(100,100) it contains (100,0), which lies about 71 pixels from the
        // segment.
        const bg::model::box<BoostPoint> around(BoostPoint(std::min(s0.x(), s1.x()) - tolerance_,
                                                           std::min(s0.y(), s1.y()) - tolerance_),
                                                BoostPoint(std::max(s0.x(), s1.x()) + tolerance_,
                                                           std::max(s0.y(), s1.y()) + tolerance_));
        found.clear();
        tree.query(bgi::intersects(around), std::back_inserter(found));
        near.clear();
        for (const IndexedPoint& value : found) {
            const Point& p = contour[value.second];
            if (distance_to_segment(p, s0, s1) < tolerance) near.push_back(p);
        }

        geometric::GeolineBasePoints<int> line;
        fit_line_least_squares(line, near, segment_line(s0, s1));
        // The fit can drift away from its segment when the nearby points bend or cluster, so both
        // ends are checked against it. Written as a negation, the test also rejects a distance
        // that is not a number.
        if (!(tolerance > line.distance_to_point(s0.x(), s0.y()) && tolerance > line.distance_to_point(s1.x(), s1.y())))
            continue;
        // Later averages over line.points therefore see two ends, not the points used for the fit.
        line.points = {Point(s0.x(), s0.y()), Point(s1.x(), s1.y())};
        lines.push_back(std::move(line));
    }
    return !lines.empty();
}

void BlobContourLineExtractor::fit_line_least_squares(geometric::GeolineBase& line, const std::vector<Point>& points,
                                                      const geometric::GeolineBase& initial) {
    std::vector<geometric::Geocoordinate<double>> moments_of(points.size());
    for (std::size_t k = 0; k < points.size(); ++k)
        moments_of[k] = {static_cast<double>(points[k].x), static_cast<double>(points[k].y)};
    double mx, my, mxy, mxx, myy;
    geometric::fit_line_to_points(moments_of, mx, my, mxy, mxx, myy);

    bool y_on_x = false;
    if (std::fabs(initial.b) > DBL_EPSILON) {
        const double angle = initial.angle();
        y_on_x = angle < 85.0 || angle > 95.0;
    }
    if (y_on_x) {
        line = regression(mx, my, mxx, mxy);
        return;
    }
    // Here x and y swap roles, giving x = a'y + c', which stays well defined for steep lines. It
    // is then solved for y: x = 0.05y + 10 becomes (20, -1, -200). When a' is nearly 0 that
    // inversion would divide by zero, so the vertical line through the mean x is used.
    const geometric::GeolineBase swapped = regression(my, mx, myy, mxy);
    if (std::fabs(swapped.a) >= FLT_EPSILON) {
        line = geometric::GeolineBase(swapped.b / -swapped.a, -1.0, swapped.c / -swapped.a);
    } else {
        line = geometric::GeolineBase(1.0, 0.0, -mx);
    }
}

}  // namespace geometric_test
