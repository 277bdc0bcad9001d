// FeatureRegistration: the corrector's feature stage, the second stage of the hybrid mode.
// Seeded with the edge stage's result (its sides, their property, both vanishing-point
// records, corners and result code), it analyses the page's text, chains the bottom centres
// of the characters into text lines and solves the two vanishing points from text lines,
// margin lines and slim blobs, keeping the edge stage's sides where the text agrees.
//
// This unit holds the stage's records and seeding, its page analysis, and the tests that
// weigh the text and blob lines against the edge stage's sides. W and H are the working
// image's width and height; the previous top (bottom, left, right) line is the bounding line
// the property names for that side; tol is trust_angle_tolerance.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pageanalysis/pageanalysis.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"
#include "geometric/primitives/geoline_base_points.h"
#include "geometric/registration/projective_registration.h"
#include "geometric/registration/projective_registration_para.h"
#include "geometric/registration/vanishing_point_output.h"
#include "geometric/textlines/feature_registration_para.h"

namespace hybrid {

class OVELIN_API FeatureRegistration : public geometric::ProjectiveRegistration {
public:
    // The working image is borrowed, as by every registration.
    explicit FeatureRegistration(const common::Image* image);
    // Copies take every field but the page analysis: a copy starts without one, and an
    // assignment drops the target's.
    FeatureRegistration(const FeatureRegistration& other);
    FeatureRegistration& operator=(const FeatureRegistration& other);
    ~FeatureRegistration() override;

    // The feature stage's run on the seeded result; answers the result (also in result_).
    // A trusted edge result whose four sides close well returns at once, as does every run
    // whose page analysis fails; otherwise the text lines, margin lines and blob lines
    // decide both vanishing-point records. Nothing is thrown: a page the analysis cannot
    // take ends the run with the current result.
    geometric::RegistrationOutputType run_registration() override;

    // Copies para into the registration parameters inside the feature parameters (the
    // corrector fills the base's para_ with the same record).
    void set_common_registration_para(const ProjectiveRegistrationPara& para);
    // Takes the previous stage's result code, bounding lines and their property, current
    // and secondary vanishing-point records, output size and corners, and clears the
    // four-boundaries flag. Parameters, page analysis, text extreme points and the trust
    // flag stay.
    void set_previous_registration_result(const geometric::ProjectiveRegistration& previous);

    FeatureRegistrationPara featureRegistrationPara_;
    // Owned, with the pages it reads; replaced only by execute_page_anlysis and
    // analyse_binarized_working_image. Null before the first analysis and after a failed one.
    std::unique_ptr<geometric::Pageanalysis> pageAnalysis_;
    // The text's extreme points, kept from run to run; (0, 0) until a clustering sets them.
    geometric::Geocoordinate<float> topTextPoint_;
    geometric::Geocoordinate<float> bottomTextPoint_;
    geometric::Geocoordinate<float> leftTextPoint_;
    geometric::Geocoordinate<float> rightTextPoint_;
    // 1 when this run started from exactly four bounding lines; cleared by each seeding.
    std::int32_t fourBoundaries_ = 0;
    // The edge stage's result is trusted; kept from run to run.
    bool previousResultTrusted_ = false;

protected:
    // The feature stage's corner search: the base's bounding-line corners until a
    // clustering has placed the text's extreme points; then the corners from the bounding
    // lines, the vanishing-point records and those points (projective with four trusted
    // sides, parallel without a found point, mixed otherwise). False when the estimator
    // fails or neither record has a flag. The stored extreme points do not move.
    bool perform_edge_corner_searching() override;

    // Groups the page analysis's eignpoints into merged point groups, one per text line,
    // and sets the text's extreme points from the merger (four-boundaries runs) or the
    // clustering. False, points unchanged, without an analysis, without two distinct
    // eignpoints or when fewer than two groups form.
    bool execute_eigen_clustering(std::vector<std::vector<geometric::Geocoordinate<float>>>& groups);
    // The searches of run_registration: text lines, margin lines and blob lines formed from
    // the groups or the page analysis, then searched as by the search_* members below.
    geometric::VanishingPointOutput perform_horizontal_vp_searching(
        std::vector<std::vector<geometric::Geocoordinate<float>>>& groups, bool& well_formed);
    geometric::VanishingPointOutput perform_vertical_vp_searching_via_margin_lines(
        std::vector<std::vector<geometric::Geocoordinate<float>>>& groups);
    geometric::VanishingPointOutput perform_vertical_vp_searching_via_blob_analysis(bool& uneven);

    // Replaces the page analysis: an a-priori analysis of a grey or colour working image
    // (its separator's Sauvola k and smoothing switch from the feature parameters), an area
    // analysis of a copy of a binary one (the area analysis dilates its page). When that
    // fails and the result is not 1 to 4, analyse_binarized_working_image. False, with no
    // analysis, when none succeeds; a page the analyses cannot take counts as a failure.
    bool execute_page_anlysis();
    // Replaces the page analysis by an area analysis of the working image binarized with a
    // default fast Sauvola binarization; the binary page lives as long as the analysis.
    // False, with no analysis, when it fails.
    bool analyse_binarized_working_image();

    // Whether the edge stage's top and bottom sides stand beside text lines: n point
    // groups, the angles of the chosen pair of text lines, their spacing, the height offset
    // of the first and last text line, and whether the text lines are well formed. False
    // when the current horizontal record is neither found nor parallel or a side is missing.
    bool is_previous_horizontal_detection_trustable(int n, float top_angle, float bottom_angle, float spacing,
                                                    float offset, bool well_formed) const;
    // Whether the edge stage's left and right sides stand beside the blob lines: n lines,
    // the angles of the chosen pair and their separation. False when the current vertical
    // record is neither found nor parallel or a side is missing.
    bool is_previous_vertical_detection_trustable(int n, float left_angle, float right_angle, float separation) const;

    // Append the edge stage's top and bottom (left and right) sides that agree with the
    // given angles to the solver's lines, with weight 1.0; true when the last line of the
    // list is a side the solver's consensus must hold (of two such sides, the longer top or
    // bottom and the shorter left or right one ends the list). False without sides of that
    // direction in the property.
    bool can_provide_hor_boundingline_indicator(std::vector<geometric::GeolineBase>& lines,
                                                std::vector<double>& weights, float top_angle,
                                                float bottom_angle) const;
    bool can_provide_ver_boundingline_indicator(std::vector<geometric::GeolineBase>& lines,
                                                std::vector<double>& weights, float left_angle, float right_angle,
                                                bool relaxed) const;

    // From the first (or a wider second) priority pair of text lines: their angles, upper
    // line first, and spacing at the left edge; true when they are parallel within the
    // horizontal angle disparity. False for no pairs, outputs unchanged.
    bool is_text_line_parallel(const std::vector<geometric::GeolineBase>& lines,
                               const std::vector<std::pair<int, int>>& pairs, float& top_angle, float& bottom_angle,
                               float& spacing) const;
    // From the first priority pair of blob lines: their angles (the left line first when
    // they diverge) and separation at the top edge; true when the page's vertical sides are
    // taken as parallel, which may set the current vertical record parallel. False for no
    // pairs, outputs unchanged.
    bool is_blob_line_parallel(const std::vector<geometric::GeolineBase>& lines,
                               const std::vector<std::pair<int, int>>& pairs, float& left_angle, float& right_angle,
                               float& separation);
    // True, setting the current vertical record parallel at their mean angle, when the
    // first uniform priority pair of margin lines is parallel within the vertical angle
    // disparity. False for fewer than two lines or a weight count that differs.
    bool is_margin_line_parallel(const std::vector<geometric::GeolineBase>& lines, const std::vector<double>& weights);

    // The bounding line named for a side (geometric::BoundingLineProperty::Side), or null.
    const geometric::BoundingLine* previous_line(int side) const;

    // The horizontal search on the text lines of n point groups (one line, one weight per
    // group, priority pairs best first; well_formed: the lines fit their groups closely).
    // Answers 0 (nothing: the caller clears the current horizontal flags), 1 (a vanishing
    // point, current record found), 2 (text lines parallel, current record parallel at
    // their mean angle), 3 (the edge stage's horizontal result stands; the current record
    // is not changed, except that a trusted parallel pair is kept in the secondary record
    // and a kept found record has its parallel flag cleared) or 4 (taken as parallel, with
    // the current record's parallel flag set). The edge stage's top and bottom sides may be
    // appended to lines and weights.
    geometric::VanishingPointOutput search_horizontal_vp_on_text_lines(std::vector<geometric::GeolineBase>& lines,
                                                                       std::vector<double>& weights,
                                                                       const std::vector<std::pair<int, int>>& pairs,
                                                                       int group_count, bool well_formed);
    // The vertical search on margin lines (formed: the creator formed at least two; a lone
    // line is still used), each with its weight and, per line, the points it was fitted to.
    // Answers 0 (nothing found; a lone line may still have added a side to the bounding
    // lines and set a found flag in either vertical record), 1 (the current vertical record
    // found, possibly as it was), 2 (margins parallel, current record parallel) or what
    // set_vp_property makes of the margin solver's answer. Two or more converging lines
    // give the missing left and right sides as margin lines (type 2).
    geometric::VanishingPointOutput search_vertical_vp_on_margin_lines(
        bool formed, const std::vector<std::vector<geometric::Geocoordinate<float>>>& margin_groups,
        std::vector<geometric::GeolineBase>& lines, std::vector<double>& weights);
    // The vertical search on blob lines; pass is the blob-line creator's answer (0 none, 1
    // first pass, 2 or 3 weaker passes, 10 a quarter of the lines' range without a line),
    // which also sets uneven. Answers 0 (nothing: the caller clears the current vertical
    // flags), 1 (found, possibly by taking the secondary record), 3 (the current vertical
    // record stands), 4 (the edge stage's parallel sides stand) or what set_vp_property
    // makes of the RANSAC solver's answer; a point stored from the solver has source 2.
    geometric::VanishingPointOutput search_vertical_vp_on_blob_lines(
        int pass, const std::vector<geometric::GeolineBasePoints<float>>& blob_lines, std::vector<double>& weights,
        const std::vector<std::pair<int, int>>& pairs, bool& uneven);
    // A solver's answer as flags of the current vertical record: 0 false; 1 found; 2
    // parallel; 3 and above 4 no change; 4 no change while the record is parallel, else both
    // flags cleared and outcome 0 (false). True otherwise.
    bool set_vp_property(geometric::VanishingPointOutput& outcome);

private:
    int working_width() const { return image_ != nullptr ? image_->width() : 0; }
    int working_height() const { return image_ != nullptr ? image_->height() : 0; }
    void release_page_analysis();
    // Runs the analysis made last; false when it fails or cannot take its page.
    bool run_page_analysis();

    // The pages the analysis reads and writes when they are not the working image.
    std::unique_ptr<common::BasicImage> analysisInput_;
    std::unique_ptr<common::BasicImage> analysisOutput_;
};

}  // namespace hybrid
