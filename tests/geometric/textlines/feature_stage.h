// The feature stage with its protected steps in reach, and the edge stage's sides it is
// seeded with, for the tests of the feature registration.
#pragma once

#include <cmath>
#include <vector>

#include "geometric/lines/bounding_lines_operator.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/bounding_line_property.h"
#include "geometric/registration/size_only_image.h"
#include "geometric/textlines/feature_registration.h"

namespace textlines_test {

using geometric::BoundingLine;
using geometric::BoundingLineProperty;
using geometric::GeolineBase;

// Its run reports the seeded result.
class Stage : public hybrid::FeatureRegistration {
public:
    using FeatureRegistration::FeatureRegistration;
    geometric::RegistrationOutputType run_registration() override { return result_; }
    using FeatureRegistration::analyse_binarized_working_image;
    using FeatureRegistration::can_provide_hor_boundingline_indicator;
    using FeatureRegistration::can_provide_ver_boundingline_indicator;
    using FeatureRegistration::execute_page_anlysis;
    using FeatureRegistration::is_blob_line_parallel;
    using FeatureRegistration::is_margin_line_parallel;
    using FeatureRegistration::is_previous_horizontal_detection_trustable;
    using FeatureRegistration::is_previous_vertical_detection_trustable;
    using FeatureRegistration::is_text_line_parallel;
    using FeatureRegistration::search_horizontal_vp_on_text_lines;
    using FeatureRegistration::search_vertical_vp_on_blob_lines;
    using FeatureRegistration::search_vertical_vp_on_margin_lines;
    using FeatureRegistration::set_vp_property;
};

// A line through (x, y) at angle degrees; near 90 written as x = ... .
inline GeolineBase line_at(double angle, double x, double y) {
    if (std::fabs(angle - 90.0) < 1e-9) return GeolineBase(1.0, 0.0, -x);
    const double slope = std::tan(angle * M_PI / 180.0);
    return GeolineBase(slope, -1.0, y - slope * x);
}

inline BoundingLine side(geometric::BoundingLinePosition position, const GeolineBase& line, int length,
                         bool continuous = true) {
    BoundingLine b(position, line);
    b.segmentLength_ = length;
    b.continuous_ = continuous;
    return b;
}

// A 1000 x 800 working image whose edge stage left the sides given.
class SideFixture {
public:
    SideFixture() : image_(1000, 800), stage_(&image_) {}

    // Each side serves the side of its position, as the edge stage records them.
    void set_sides(const std::vector<BoundingLine>& sides) {
        stage_.boundingLines_ = sides;
        stage_.boundingLineProperty_ = BoundingLineProperty();
        geometric::BoundingLinesOperator::initializeBoundingLineProperty(stage_.boundingLines_,
                                                                         stage_.boundingLineProperty_);
    }

    size_only::SizeOnlyImage image_;
    Stage stage_;
};

}  // namespace textlines_test
