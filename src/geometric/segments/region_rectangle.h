// From a grown region to a rectangle: the rectangle fit weighted by gradient magnitude and
// the density refinement that regrows or trims a region too sparse for its rectangle.
//
// Steps of LineSegmentGenerator::generate_line_segments between region growing and the
// NFA validation.
#pragma once

#include "geometric/segments/image_object.h"
#include "geometric/segments/line_segment_rect.h"
#include "geometric/segments/region_grow.h"

namespace geometric {

// Fits the rectangle of a region of at least one pixel: centre weighted by magnitude, axis
// of the smaller inertia turned by pi when it lies more than prec from region_angle, end
// points and width from the pixel extents (width at least 1.0); prec and p = prec / pi.
// length and log_nfa are left as they were.
void region_to_rectangle(const BlobCoordinatesWrapper& region, const ImageObject<double>& magnitudes,
                         double region_angle, double prec, LineSegmentRect& rect);

// The same rectangle from a region grown by RegionGrow::grow_region over angles (the
// field's, when given): the axis is turned by the test against the bounded angle where the
// bound decides it, else against exact_region_angle.
void region_to_rectangle(const BlobCoordinatesWrapper& region, const ImageObject<double>& magnitudes,
                         const BoundedAngle& region_angle, const ImageObject<double>& angles, double prec,
                         LineSegmentRect& rect, AngleField* field = nullptr);

// The angles are the field's when one is given (angles their store).
struct RegionRefinementInput {
    const ImageObject<double>* angles;
    const ImageObject<double>* magnitudes;
    const ImageObject<unsigned char>* used;
    double density_th;
    AngleField* field = nullptr;
};

// Makes the region dense enough for its rectangle. Returns 1 when it already was, 2 after
// regrowing from the seed with a tolerance from the angle spread near the seed, 3 after
// trimming by a shrinking radius around the seed, -1 when fewer than 2 pixels remain. The
// region, its angle, the rectangle and the used marks change in place; the angle is only
// written (by the regrowth), never read.
int refine_region(const RegionRefinementInput& input, BlobCoordinatesWrapper& region, double& region_angle,
                  LineSegmentRect& rect);

}  // namespace geometric
