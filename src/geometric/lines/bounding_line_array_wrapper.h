// BoundingLineArrayWrapper: the four-side boundary state of one page search of the
// second-generation corner detectors.
//
// Estimators (blob-contour boundaries, the line-segment corner detector, the blob-line
// classifier) put candidate sides into it; it judges whether one side, two crossing sides
// or four sides form a plausible page, clearing the side a failed check blames, keeps
// rejected four-side sets as candidate sets, and answers the registration's questions. The
// operational edge registration makes one per run and holds it by a boost::shared_ptr.
//
// Entries 0..3 of boundaries_ are the current left, top, right and bottom sides (indexed by
// BoundingLinePosition); a side is set when its position is not -1. Each candidate set
// appends four sides, four vertices and one score. A tentative change is undone by
// assigning a copy saved before it, which restores sides, vertices, scores, the weak-side
// count and the geometry flag.
#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/lines/bounding_line_array_wrapper_para.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geobox.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/point_bounding_line.h"
#include "geometric/primitives/vanishing_point_hor_ver_info.h"

namespace geometric_test {

class OVELIN_API BoundingLineArrayWrapper {
public:
    // The grey disparity of a side is sampled this many pixels across it.
    static constexpr int kGrayProfileOffset = 7;

    // The array of an earlier search, set by the user before a search; null by default.
    boost::shared_ptr<BoundingLineArrayWrapper> previousWrapper_;
    // Vertices of the current sides (0 left x top, 1 top x right, 2 right x bottom, 3 bottom
    // x left), then four per kept candidate set.
    std::vector<geometric::Geocoordinate<float>> vertices_;
    // The current left, top, right and bottom side, then kept candidate sets of four.
    std::vector<BoundingLine> boundaries_;
    std::int32_t width_;
    std::int32_t height_;
    BoundingLineArrayWrapperPara para_;
    // The grey image the sides were found on; not owned, read by the grey-level checks.
    const common::Image* image_;
    // Weak sides found by the last grey-level examination.
    float weakSideCount_;
    // Entry 0 the corner score of the current set, then one per kept candidate set.
    std::vector<double> scores_;
    // The last four-side test passed all its geometric checks.
    bool geometryPassed_;

    // Four cleared sides for an image of that size; image must outlive the array.
    BoundingLineArrayWrapper(int width, int height, const common::Image& image);
    // Copying takes everything but the previous array and the parameters: a copy starts with
    // neither, an assignment keeps the target's own.
    BoundingLineArrayWrapper(const BoundingLineArrayWrapper& other);
    BoundingLineArrayWrapper& operator=(const BoundingLineArrayWrapper& other);
    ~BoundingLineArrayWrapper();

    // --- Counting and validity of the current four sides.
    int calculate_valid_boundary_number() const;
    bool are_four_boundaries_valid() const;
    bool are_four_boundaries_invalid() const;
    bool is_valid(geometric::BoundingLinePosition position) const;
    bool is_empty(geometric::BoundingLinePosition position) const;
    bool is_left_or_right_boundary_missing() const;
    bool is_top_or_bottom_missing() const;
    // Direction 1: left and right both set; any other value: top and bottom both set.
    bool is_valid_boundary_pairs(geometric::Direction direction) const;
    // Top and bottom set while left and right are not both set.
    bool has_valid_boundary_pairs() const;
    // A vertical and a horizontal side are set.
    bool does_cross_boundary_exist() const;
    // The first unset position of the pair (left before right, top before bottom), or -1.
    geometric::BoundingLinePosition missing_left_or_right_pos() const;
    geometric::BoundingLinePosition missing_top_or_bottom_pos() const;
    // The right (bottom) entry when left (top) is set, else the left (top) entry.
    BoundingLine& missing_left_or_right_line();
    BoundingLine& missing_top_or_bottom_line();
    // The left (top) entry when it is set, else the right (bottom) entry.
    BoundingLine& valid_left_or_right_line();
    BoundingLine& valid_top_or_bottom_line();
    // The entry at that index of boundaries_, unchecked.
    BoundingLine& obtain_boundingline(int index);
    BoundingLine& obtain_boundingline(geometric::BoundingLinePosition position);
    // Of the pair (left and right for a non-zero direction, else top and bottom): the other
    // one when one is not set, else the one whose length truncated to an integer is greater;
    // the second of the pair on a tie.
    BoundingLine& superior_boundary(geometric::Direction direction);
    // Of the same pair, set or not: the shorter; the second on a tie.
    BoundingLine& inferior_boundary(geometric::Direction direction);
    // The two sides meeting at corner 0..3 (0 top and left, 1 top and right, 2 bottom and
    // right, 3 bottom and left); true when both are set. Another corner leaves the
    // pointers unchanged and answers false.
    bool obtain_cross_boundaries(int corner, BoundingLine*& horizontal, BoundingLine*& vertical);

    // --- Pair measures.
    // Folded angle difference of left and right (non-zero direction) or top and bottom.
    double boundary_pair_angle_disparity(geometric::Direction direction) const;
    // Mean distance of the left side's points to the right side's line (direction 1), or of
    // the top side's points to the bottom side's line; 0 when a side of the pair is not set.
    double boundary_pair_distance(geometric::Direction direction) const;
    // gaps becomes, per side, the smaller end-point gap at its two corners; all four are
    // infinite unless the four sides are set.
    void calculate_gap_distance(std::vector<double>& gaps) const;
    // gaps[position] <= maxClosingGap_, or below 0.3 of that side's length.
    bool is_boundary_closed_with_neighbors(const std::vector<double>& gaps,
                                           geometric::BoundingLinePosition position) const;
    // The differences of the interior angles at the two ends of the left side (vertices 0
    // and 3) and of the right side (1 and 2), in degrees.
    void calculate_interior_angle_disparity(double& left, double& right) const;
    // The smallest interior angle of the four vertices, in degrees.
    double min_angle() const;

    // --- Outputs.
    // Recomputes the four current vertices; a vertex whose lines are parallel keeps its value.
    void calculate_vertex();
    // Vertical record from left and right (found when the crossing lies outside [0, width] x
    // [0, height], parallel when they do not cross), horizontal record from top and bottom
    // (found when they cross, else parallel). Flags not named stay as they were.
    void obtain_vanishing_points(geometric::VanishingPointHorVerInfo& info) const;
    // Grows box (not reset first) by the end points of every set side.
    void obtain_bounding_box(geometric::Geobox<int>& box) const;
    // Extreme end-point coordinates; -1 (top, left) or 10000 (bottom, right) for a side
    // that is not set.
    int horizontal_top_most_y() const;
    int horizontal_bottom_most_y() const;
    int vertical_left_most_x() const;
    int vertical_right_most_x() const;
    // Exactly three sides set, none of the four entries of type 3, no weak side.
    bool can_be_trusted_as_previous_wrapper() const;

    // --- Readiness tests. Each check that fails clears the side it blames and answers false.
    // Exactly one side set, with grey evidence above minGrayDisparity_; the side then gets
    // type 3.
    bool is_single_boundary_ready();
    // A vertical and a horizontal side that cross steeply enough, stand far enough from
    // their opposite sides, close their corners and show grey evidence.
    bool is_cross_boundaries_ready();
    // All four sides, crossing steeply, closing their corners, top and bottom nearly
    // parallel, opposite sides apart, and grey evidence. A small polygon is kept as a
    // candidate set (which clears the current sides) when keep_small_as_candidate is set.
    bool is_four_boundaries_ready(bool keep_small_as_candidate, bool skip_parallel_tolerance);
    // At each corner whose sides are set (left-top, right-top, right-bottom, left-bottom):
    // a folded crossing angle below minCrossAngle_ clears the shorter side (the vertical on
    // a tie) and answers false.
    bool is_large_cross_boundary_angle();
    bool is_large_angle();
    // The quadrilateral of the four current vertices covers at least a tenth of the image.
    bool is_large_polygon() const;
    // Corner overshoot, corners 0..3 in order: a side running more than maxCornerOvershoot_
    // past its vertex clears the shorter side of that corner (the horizontal on a tie) and
    // answers false; an overshoot within it lowers scores_[0] to 100 - 100 d / maximum. A
    // corner whose two sides are not both set passes.
    bool is_correct_corners();
    // The same for one corner against its stored vertex.
    bool is_correct_corners(int corner);
    // At each corner whose sides are set, stores their crossing as the vertex and tests the
    // overshoot; the one-corner form is true when a side of that corner is not set.
    bool is_cross_boundary_corner_correct();
    bool is_cross_boundary_corner_correct(int corner);
    // Top and bottom nearly parallel (see is_small_horizontal_angle_disparity).
    bool check_four_angle_disparity();
    // Always true.
    bool check_cross_angles_disparity() const;
    // Top and bottom, then left and right, at least minPairDistanceRatio_ of the image height
    // (width) apart; a pair too close loses its shorter side (the bottom, the right on a tie)
    // and the answer is then whether a crossing pair remains.
    bool is_distant_boundary_pair();

    // --- Grey-level checks.
    // An unset side passes with disparity untouched; otherwise disparity is its grey
    // disparity and the answer whether it is positive.
    bool examine_gray_disparity(geometric::BoundingLinePosition position, int& disparity) const;
    // Counts the weak sides (|disparity| <= minGrayDisparity_, no evidence included) into
    // weakSideCount_. Without weak sides: true. Unless skip_parallel_tolerance, top and
    // bottom within 5 degrees and scores_[0] >= 70 let up to two weak sides stand when all
    // four are set, one otherwise: true. Else the weak sides are cleared: false.
    bool examine_gray_disparity(bool skip_parallel_tolerance);

    // --- State changes.
    // Back to four cleared sides and four zero vertices, dropping the candidate sets with
    // their scores; scores_[0] is kept.
    void clear();
    // Clears the four current sides, the weak-side count and the geometry flag.
    void clear_current_boundaries();
    // Appends the current sides, their vertices and scores_[0] as a candidate set, then
    // clears the current sides (their types stay).
    void keep_as_candidate_boundaries();

    // --- Updates and candidate sets (bounding_line_array_updates.cpp). A candidate set is
    // the four entries of boundaries_ from a start s (a multiple of 4, at least 4); its
    // vertices are vertices_[s..s+3] and its score scores_[s / 4].
    // Puts side into the slot of its position (0..3) and answers true; an occupied slot
    // decides by update_stragety_position_priority. Any other position: false, nothing changed.
    bool update_boundary(BoundingLine& side);
    // Tries side in its empty slot: with three sides set it stays only when the four pass
    // is_four_boundaries_ready(false, skip_parallel_tolerance), the answer; with two set it
    // stays when the crossing test passes, and the answer is false. Otherwise, or with the
    // slot occupied, nothing changes: false. A failed try restores the whole array.
    bool update_with_potential_boundary(BoundingLine& side, bool skip_parallel_tolerance);
    // With exactly three sides set, completes the fourth through the free ends of its two
    // neighbours when those have nearly equal lengths (ratio within [0.9, 1.1]), close on
    // the opposite side (gaps summing to at most 10 pixels), the new side lies within
    // maxHorizontalAngleDisparity_ of the opposite one and the four pass the four-side test.
    // Then the three sides are kept as a candidate set, the completed side (type 3) as a
    // further one, the current sides are cleared, and the answer is true.
    bool update_with_three_available_boundaries();
    // Copies the candidate set with the most set sides (the first on a tie) into the
    // current sides; nothing without candidate sets.
    void select_prominent_four_boundaries();
    // Fills slot from the candidates of its side (own, outermost first) or, when there are
    // none, from the innermost of at least two candidates of the opposite side, preferring
    // sides not of type 3. Both lists lose consecutive duplicates; own loses the type-3
    // entries passed over. position and the array are not read.
    void update_with_candiate_boundaries(BoundingLine& slot, geometric::BoundingLinePosition position,
                                         std::vector<BoundingLine>& own, std::vector<BoundingLine>& opposite);
    // Combines the candidate sets (with the previous array's sides, appended as a further set
    // with the vertices of their crossings and the previous array's score) into one side per
    // position and runs the four-side checks and the grey examination on them; with fewer
    // than three sets, takes the most complete set instead and answers false. Slots filled
    // stay filled whatever the answer.
    bool combine_multiple_candidate_boundaries();
    // Appends the start of every candidate set whose four sides are set; true when any.
    bool is_small_polygon_candiate_boundary_available(std::vector<int>& starts);
    // Takes the set of starts with the smallest vertex polygon (the first on a tie) as the
    // current sides, vertices and score. Nothing for an empty list.
    void replace_with_small_polygon_candiate_boundary(std::vector<int>& starts);
    // Clears each set side whose mean point lies within margin of its own image edge
    // (left, top) or beyond width - margin, height - margin (right, bottom).
    void remove_if_boundary_near_image_edge(int margin);

private:
    void initBoundingLineArray();
    bool check_interior_angle_disparity(double left, double right) const;
    // Top and bottom within maxHorizontalAngleDisparity_ (or not both set); otherwise the
    // shorter is cleared (the bottom on a tie) and the answer is false.
    bool is_small_horizontal_angle_disparity();
    // The same test for left and right, clearing nothing.
    bool is_small_vertical_angle_disparity() const;
    // The interior angle at vertex i in degrees.
    double interior_angle(int vertex) const;
    int grey_disparity(const BoundingLine& side) const;
};

}  // namespace geometric_test
