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
#include "geometric/registration/projective_registration.h"
#include "geometric/registration/projective_registration_para.h"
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

private:
    void release_page_analysis();
    // Runs the analysis made last; false when it fails or cannot take its page.
    bool run_page_analysis();

    // The pages the analysis reads and writes when they are not the working image.
    std::unique_ptr<common::BasicImage> analysisInput_;
    std::unique_ptr<common::BasicImage> analysisOutput_;
};

}  // namespace hybrid
