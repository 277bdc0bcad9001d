// Parameters of the Hough transform that finds a page's bounding lines in edge points.
//
// Held by the transform and carried, with its defaults, inside the corner search parameters.
#pragma once

#include "api/ovelin_export.h"

namespace geometric {

struct OVELIN_API HoughTransformPara {
    // Angle resolution in degrees: the accumulator has trunc(180 / angle_step) angle columns.
    float angle_step = 1.0f;
    float reserved = 1.0f;
    // Non-zero: the accumulator is smoothed along rho after voting.
    int smoothing = 1;
    // Least length of a segment, as a share of the reference length.
    float min_segment_ratio = 0.2f;
    // Half-width, in angle columns, of the partner search of a horizontal line (and its angle
    // tolerance in degrees); the same for a vertical line, which also bounds the search for
    // the perpendicular line.
    int horizontal_angle_range = 17;
    int vertical_angle_range = 37;
    // Least distance of a partner, as a share of the image height (horizontal lines) or width.
    float min_partner_distance_ratio = 0.25f;
    // Weight of the normalised distance against the normalised votes when choosing a partner.
    float distance_weight = 0.3f;
    // Vote threshold of partner candidates, as a share of the line's own votes.
    float partner_vote_ratio = 0.3f;
    // Number of vote thresholds tried, each half the previous.
    int vote_threshold_tries = 2;
    // Half-width in pixels of the point band around a chosen line.
    int band_half_width = 20;
    // Four lines succeed only when their segments cover this share of the image perimeter.
    float perimeter_coverage = 0.3f;
};

}  // namespace geometric
