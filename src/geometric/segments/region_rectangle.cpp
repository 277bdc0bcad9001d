/*
 * Fits an oriented rectangle to a grown region and, where the region fills it too thinly, tightens
 * the region and fits again. Both region_to_rectangle overloads share one fit and differ in how
 * they choose the axis direction. refine_region expects a rectangle already fitted to the region;
 * it regrows from the seed with a tolerance measured nearby, then trims by distance. Points, used
 * marks and rectangle change in step, and points[0] must be the seed throughout.
 */
#include "geometric/segments/region_rectangle.h"

#include <cmath>

#include "geometric/segments/level_line_angles.h"

namespace geometric {
namespace {

// Pixels per unit of rectangle area: 30 pixels in a rectangle 20 long and 2 wide give 30 / 40 =
// 0.75.
double density_of(const BlobCoordinatesWrapper& region, const LineSegmentRect& rect) {
    return static_cast<double>(region.count) / (point_distance(rect.x1, rect.y1, rect.x2, rect.y2) * rect.width);
}

// Trims pixels farther than a shrinking radius from the seed until the rectangle is dense.
int reduce_region_radius(const RegionRefinementInput& input, BlobCoordinatesWrapper& region, double region_angle,
                         LineSegmentRect& rect) {
    unsigned char* used = input.used->data();
    const long width = static_cast<long>(input.used->width());
    const double seed_x = region.points[0].x;
    const double seed_y = region.points[0].y;
    // Starts at the farther end of the rectangle: ends 8 and 12 away give 12, so the first pass
    // keeps pixels within 9, the next within 6.75.
    double radius =
        std::max(point_distance(seed_x, seed_y, rect.x1, rect.y1), point_distance(seed_x, seed_y, rect.x2, rect.y2));
    for (;;) {
        radius *= 0.75;
        for (int i = 0; i < region.count; ++i) {
            const RegionPoint point = region.points[i];
            if (point_distance(seed_x, seed_y, point.x, point.y) > radius) {
                // A dropped pixel becomes free for later regions to claim.
                used[point.x + point.y * width] = 0;
                // The last point fills the gap and is tested in its turn through --i. This gives
                // up the growth order, but the seed, at distance 0, stays first.
                region.points[i] = region.points[region.count - 1];
                --region.count;
                --i;
            }
        }
        // The seed alone gives no rectangle; it keeps its used mark, and rect still holds the
        // previous fit.
        if (region.count < 2) return -1;
        region_to_rectangle(region, *input.magnitudes, region_angle, rect.prec, rect);
        if (density_of(region, rect) >= input.density_th) return 3;
    }
}

// The rectangle of region_to_rectangle; turned(theta) tells whether the axis theta lies
// more than prec from the region's angle.
template <typename Turned>
void fit_rectangle(const BlobCoordinatesWrapper& region, const ImageObject<double>& magnitudes, double prec,
                   LineSegmentRect& rect, Turned&& turned) {
    const double* weights = magnitudes.data();
    const long width = static_cast<long>(magnitudes.width());
    const RegionPoint* points = region.points.data();

    // The region's magnitudes are cold; fetch them a few pixels ahead.
    constexpr int kLookahead = 32;
    for (int i = 0; i < kLookahead && i < region.count; ++i)
        prefetch_element(weights, points[i].x + points[i].y * width);
    double sum = 0.0, sum_x = 0.0, sum_y = 0.0;
    for (int i = 0; i < region.count; ++i) {
        if (i + kLookahead < region.count) {
            prefetch_element(weights, points[i + kLookahead].x + points[i + kLookahead].y * width);
        }
        const double w = weights[points[i].x + points[i].y * width];
        sum_x += points[i].x * w;
        sum_y += points[i].y * w;
        sum += w;
    }
    // The magnitudes must have a positive sum, or the centre is not a number.
    const double cx = sum_x / sum;
    const double cy = sum_y / sum;

    // Second moments about the weighted centre. Pixels (0,0) and (2,0) of weight 1 give ixx = 0,
    // iyy = 2, ixy = 0: no spread in y, a horizontal axis.
    double ixx = 0.0, iyy = 0.0, ixy = 0.0;
    for (int i = 0; i < region.count; ++i) {
        const double w = weights[points[i].x + points[i].y * width];
        const double ddx = points[i].x - cx;
        const double ddy = points[i].y - cy;
        ixx += ddy * ddy * w;
        iyy += ddx * ddx * w;
        ixy -= ddx * ddy * w;
    }
    double theta = principal_axis_angle(ixx, iyy, ixy);
    // An axis fits its own opposite equally well; the half turn makes the direction from end 1 to
    // end 2 agree with the region's angle.
    if (turned(theta)) theta += kPi;

    const double dx = std::cos(theta);
    const double dy = std::sin(theta);
    // Extents along and across the axis, measured from the centre; starting at 0 is sound because
    // a weighted mean lies between the extremes.
    double l_min = 0.0, l_max = 0.0, w_min = 0.0, w_max = 0.0;
    for (int i = 0; i < region.count; ++i) {
        const double ddx = points[i].x - cx;
        const double ddy = points[i].y - cy;
        const double l = ddx * dx + ddy * dy;
        const double w = -ddx * dy + ddy * dx;
        if (l > l_max) l_max = l;
        if (l < l_min) l_min = l;
        if (w > w_max) w_max = w;
        if (w < w_min) w_min = w;
    }

    rect.x1 = cx + l_min * dx;
    rect.y1 = cy + l_min * dy;
    rect.x2 = cx + l_max * dx;
    rect.y2 = cy + l_max * dy;
    rect.width = w_max - w_min;
    // A perfectly straight row has zero width, which would make the density divide by zero.
    if (rect.width < 1.0) rect.width = 1.0;
    rect.x = cx;
    rect.y = cy;
    rect.theta = theta;
    rect.prec = prec;
    // The chance that a uniformly random direction falls within prec either way: prec = pi / 8
    // gives 0.125.
    rect.p = prec / kPi;
}

}  // namespace

void region_to_rectangle(const BlobCoordinatesWrapper& region, const ImageObject<double>& magnitudes,
                         double region_angle, double prec, LineSegmentRect& rect) {
    fit_rectangle(region, magnitudes, prec, rect,
                  [&](double theta) { return angle_difference(theta, region_angle) > prec; });
}

// Chooses the same direction as the exact mean angle would, but pays for that angle only when the
// bound leaves the choice open. The points must still be in growth order, since the exact sums are
// added in that order.
void region_to_rectangle(const BlobCoordinatesWrapper& region, const ImageObject<double>& magnitudes,
                         const BoundedAngle& region_angle, const ImageObject<double>& angles, double prec,
                         LineSegmentRect& rect, AngleField* field) {
    fit_rectangle(region, magnitudes, prec, rect, [&](double theta) {
        // Two angles within the bound on the circle give differences within it, and within
        // 1e-11 more when they lie across the turn (the difference's fold subtracts
        // kFullTurn, not 2 pi): away from the fold, a difference farther than that from prec
        // decides.
        if (region_angle.bound > 0.0) {
            const double margin = region_angle.bound + 1e-10;
            const double d = angle_difference(theta, region_angle.value);
            // Stays well short of the fold at pi; an infinite bound also fails here and goes to
            // the exact angle.
            if (prec + margin < 2.5) {
                if (d - margin > prec) return true;
                if (d + margin <= prec) return false;
            }
            return angle_difference(theta, exact_region_angle(region, angles, field)) > prec;
        }
        return angle_difference(theta, region_angle.value) > prec;
    });
}

// Returns 1 when the region is dense enough as it stands, 2 after regrowing, 3 after trimming, and
// -1 when fewer than two pixels remain. From the regrowth on, region, region_angle and the used
// marks are replaced.
int refine_region(const RegionRefinementInput& input, BlobCoordinatesWrapper& region, double& region_angle,
                  LineSegmentRect& rect) {
    if (density_of(region, rect) >= input.density_th) return 1;

    unsigned char* used = input.used->data();
    const ExactAngles angles{input.angles->data(), input.field};
    const long width = static_cast<long>(input.angles->width());
    const RegionPoint seed = region.points[0];
    const double seed_angle = angles(seed.x + seed.y * width);

    // Tolerance from the spread of the angles near the seed.
    double sum = 0.0, sum_squares = 0.0;
    int n = 0;
    for (int i = 0; i < region.count; ++i) {
        const RegionPoint point = region.points[i];
        // Every mark is cleared, the seed's included, because growth refuses a seed already used.
        used[point.x + point.y * width] = 0;
        // The seed itself passes, as a fitted width is at least 1, so n is not zero below.
        if (point_distance(seed.x, seed.y, point.x, point.y) < rect.width) {
            const double d = signed_angle_difference(angles(point.x + point.y * width), seed_angle);
            sum += d;
            sum_squares += d * d;
            ++n;
        }
    }
    const double mean = sum / n;
    // Twice the standard deviation of the differences from the seed: 0, 0.1 and 0.2 have mean 0.1
    // and variance 0.00667, so tau is about 0.163.
    const double tau = 2.0 * std::sqrt(sum_squares / n - mean * mean);

    RegionGrow regrow(*input.angles, *input.used, tau, input.field);
    regrow.perform_region_grow(seed.x, seed.y, region, region_angle);
    if (region.count < 2) return -1;
    // tau governs the growth alone; the rectangle keeps its earlier prec, and p with it.
    region_to_rectangle(region, *input.magnitudes, region_angle, rect.prec, rect);
    if (density_of(region, rect) >= input.density_th) return 2;

    return reduce_region_radius(input, region, region_angle, rect);
}

}  // namespace geometric
