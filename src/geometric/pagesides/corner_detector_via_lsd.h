// CornerDetectorViaLsd: a page's corners from the straight segments of the line segment
// detector, the last chain of the operational bounding-edge registration.
//
// The segments are split into a dominant horizontal and a dominant vertical family by the
// peaks of their angle histogram; each family gives a vanishing point by RANSAC, the
// extreme segment ends inside a 5-pixel margin give four anchors, and the mixed anchor-point
// corner calculator places the four corners into the boundary array. When the array's
// previous array holds three trusted sides, the segments are first offered as its fourth.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/pagesides/blob_boundary_estimator.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base_points.h"
#include "geometric/registration/vanishing_point_output.h"
#include "geometric/segments/line_segment_rect.h"

namespace geometric_test {

class OVELIN_API CornerDetectorViaLsd {
public:
    // One segment, by its index in segments_ and lines_.
    struct LineSegmentIndex {
        int index;
    };

    static constexpr int kAngleBins = 180;

    // Keeps the array and its image (neither owned; both must outlive the detector) and runs
    // the line segment detector on that image at once. An image that is not grey, or smaller
    // than 2 x 2, has no segments. Throws std::bad_alloc.
    explicit CornerDetectorViaLsd(BoundingLineArrayWrapper& wrapper);
    // Copies hold segments of their own.
    CornerDetectorViaLsd(const CornerDetectorViaLsd&) = default;
    CornerDetectorViaLsd& operator=(const CornerDetectorViaLsd&) = default;
    ~CornerDetectorViaLsd() = default;

    // 0 when the corners were placed into the array's first four vertices, or when the
    // trusted previous array's missing side was completed from a segment (the array then
    // holds four sides and their vertices). -1 when the segments give no vanishing point of
    // either family, or the corners cannot be drawn from what they give: both families
    // parallel (no vanishing point found), a pair of sides that does not meet, or no segment
    // inside the margin to anchor the sides. The vertices are left as they were then.
    BlobBoundaryEstimator::BlobLineEstimationStatus pick_up_boundaries();

    // The lines of the segments (ends truncated to whole pixels), their angle histogram,
    // the dominant angles and the two candidate lists: a segment within 10 degrees of the
    // horizontal angle is horizontal, else within 21 degrees of the vertical angle vertical.
    void search_boundary_candidates();
    // The vanishing point of the direction's list (0 horizontal, 1 vertical) by RANSAC with
    // the default constraints; with restrict_to_inliers the list keeps only the inliers.
    geometric::VanishingPointOutput search_vanishing_point_on_lsd_lines(geometric::Direction direction,
                                                                        geometric::Geocoordinate<double>& point,
                                                                        bool restrict_to_inliers);
    // The direction's list ordered by segment length, longest first (stable).
    void sort_candidates_by_length(geometric::Direction direction);

    // A 180-bin histogram smoothed by a centred moving average of 21 bins, bins outside
    // [0, 179] counting as 0.
    static std::vector<float> smooth_histogram(const std::vector<float>& histogram);
    // The first maximum bin extended over the run of equal bins that follows it; the middle
    // of that run, truncated.
    static int histogram_peak(const std::vector<float>& histogram);
    // The dominant horizontal and vertical angles of a smoothed histogram: the peak, then the
    // peak of the bins more than 21 degrees from it (one more when that second peak lies
    // within 44 degrees of the first); the peak within [45, 135] is the vertical one.
    static void find_dominant_angles(std::vector<float> histogram, int& horizontal, int& vertical);
    // |p - q|, replaced by 180 minus it when it exceeds 90.
    static int folded_angle_difference(int p, int q);
    // Whether point lies on the page's side of line, the page side named by side (left,
    // right, top, bottom): the sign of a x + b y + c, read with the line's angle for the
    // left and right sides.
    static bool is_on_page_side(const geometric::GeolineBase& line, const geometric::Geocoordinate<int>& point,
                                geometric::BoundingLinePosition side);

    const common::Image* image_;
    BoundingLineArrayWrapper* wrapper_;
    std::vector<LineSegmentIndex> horizontalCandidates_;
    std::vector<LineSegmentIndex> verticalCandidates_;
    // One line per segment, its points the segment's two ends.
    std::vector<geometric::GeolineBasePoints<int>> lines_;
    // The detector's segments, in input pixels.
    std::vector<geometric::LineSegmentRect> segments_;
    int width_;
    int height_;
    int margin_;
    // The inner box: segment ends on or inside it may anchor a side.
    int innerLeft_;
    int innerRight_;
    int innerTop_;
    int innerBottom_;

protected:
    void generate_line_segements();
    // Left, right, top and bottom anchors: the extreme ends of the candidate segments inside
    // the inner box (and on the page side of the previous array's top or left side, which
    // seeds them); a coordinate 0 means unset.
    void generate_anchor_points(geometric::Geocoordinate<int>& left, geometric::Geocoordinate<int>& right,
                                geometric::Geocoordinate<int>& top, geometric::Geocoordinate<int>& bottom);
    void help_fun_generate_anchor_points(const std::vector<LineSegmentIndex>& list, geometric::Geocoordinate<int>& left,
                                         geometric::Geocoordinate<int>& right, geometric::Geocoordinate<int>& top,
                                         geometric::Geocoordinate<int>& bottom,
                                         const geometric::GeolineBasePoints<int>* seed,
                                         geometric::BoundingLinePosition side);
    // The corners from the vanishing points (each used when its status is 1) and the
    // anchors, into the array's first four vertices; false, with the vertices untouched,
    // when no corners could be drawn.
    bool generate_boundary_corners_based_on_vps(const geometric::Geocoordinate<double>& horizontal_point,
                                                const geometric::Geocoordinate<double>& vertical_point,
                                                const geometric::VanishingPointOutput& horizontal_status,
                                                const geometric::VanishingPointOutput& vertical_status);

private:
    // Completes the one side the trusted previous array lacks from the longest fitting
    // segment; true when the array took one and scores above 50.
    bool complete_missing_side();
    std::vector<LineSegmentIndex>& candidates(geometric::Direction direction);
};

}  // namespace geometric_test
