// TextLine: the straight line of one text line's eignpoints, fitted with one pass of
// outlier rejection that is lenient above the line and strict below it (descenders and
// stray blobs fall below a text line's baseline), with the rating the feature stage weighs
// text lines by.
//
// TextLineCreator fits one per eignpoint group; the line carries nothing from one group to
// the next.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "geometric/lines/line_weightor.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/textlines/eignpoint_line_fitting.h"

namespace geometric {

class OVELIN_API TextLine : public EignpointLine {
public:
    using EignpointLine::EignpointLine;
    TextLine() = default;
    TextLine(const TextLine&) = default;
    TextLine& operator=(const TextLine&) = default;

    // The adaptive fit (tolerance 0.01 degree) to every point; the points split by the sign
    // of a x + b y + c into an upper (>= 0) and a lower side, in their order; the inliers of
    // select_text_line_inliers with factor 1; the line becomes the adaptive fit to the
    // inliers. rating: value the sample deviation of the inliers' distances from the line
    // (calculate_point_line_distance_deviation, so that rounding noise counts as 0),
    // point_count their number, angle the line's angle, position their mean y.
    // An empty cluster (or one whose inliers vanish) leaves the line at the first fit and
    // gives no inliers and a zero rating (with the first fit's angle).
    void formulate_single_text_line(const std::vector<Geocoordinate<float>>& cluster,
                                    std::vector<Geocoordinate<float>>& inliers, LineWeightor& rating);

    // inliers is replaced by the upper points nearer to this line than 3 f dev + mean + eps
    // and then the lower points nearer than mean_l + f dev + eps (f = factor), with (mean,
    // dev) the upper side's distance statistics when it holds two or more points, else the
    // lower side's; mean_l is the lower side's mean when it holds two or more points, else
    // mean. eps is FLT_EPSILON (at least one float step) when dev is at most FLT_EPSILON,
    // else 0, so that points at exactly the mean distance stay. With at most one
    // upper point and no lower point, the upper point is the inlier.
    void select_text_line_inliers(const std::vector<Geocoordinate<float>>& upper,
                                  const std::vector<Geocoordinate<float>>& lower, int factor,
                                  std::vector<Geocoordinate<float>>& inliers) const;
};

}  // namespace geometric
