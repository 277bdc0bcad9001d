// FeatureRegistrationPara: the parameter record of the corrector's feature stage: its own
// searches' parameters, the page analysis it runs, and the tolerances of the tests that
// weigh the text against the edge stage's sides.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "geometric/pageanalysis/page_analysis_para.h"
#include "geometric/textlines/hybrid_projective_para.h"

namespace hybrid {

struct OVELIN_API FeatureRegistrationPara {
    geometric::HybridProjectivePara hybridProjectivePara_;
    // Only the Sauvola k and smoothing switch are used: they tune the a-priori analysis.
    geometric::PageAnalysisPara pageAnalysisPara_;
    // Degrees; the trust tests and the boundary indicators.
    float trust_angle_tolerance = 1.1f;
    // Degrees; a single margin line against the edge stage's side.
    float margin_angle_tolerance = 4.0f;
    // Above this many point groups the horizontal trust test takes its strict branch.
    std::int32_t many_text_lines = 50;
    // At or below this many point groups it skips its size checks.
    float few_text_lines = 10.0f;
    // Shares of the image height (horizontal) or width (vertical) in the trust tests.
    float spacing_fraction = 0.35f;
    float offset_fraction = 0.5f;
    // Up to this many blob lines the vertical trust test takes its size branch.
    std::int32_t few_blob_lines = 20;
    // Degrees.
    std::int32_t vertical_disparity_limit = 7;

    FeatureRegistrationPara() = default;
    FeatureRegistrationPara(const FeatureRegistrationPara&) = default;
    FeatureRegistrationPara& operator=(const FeatureRegistrationPara&) = default;
};

}  // namespace hybrid
