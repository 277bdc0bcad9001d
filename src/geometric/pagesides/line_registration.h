// LineRegistration: the corrector's edge stage. It runs the operational bounding-edge
// registration's chains directly on the working image, takes the four corners of the page
// they settle, and turns the sides left in the boundary array into the stage's vanishing
// points, bounding lines and side assignment, which seed the feature stage.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pagesides/operational_bounding_edge_registration.h"
#include "geometric/registration/projective_registration.h"
#include "geometric/registration/registration_output_type.h"

namespace geometric_test {

class OVELIN_API LineRegistration : public geometric::ProjectiveRegistration {
public:
    using Method = OperationalBoundingEdgeRegistration::Method;

    explicit LineRegistration(const common::Image* image)
        : LineRegistration(image, OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE_LINE) {}
    LineRegistration(const common::Image* image, Method method)
        : geometric::ProjectiveRegistration(image), method_(method) {}
    LineRegistration(const LineRegistration&) = default;
    LineRegistration& operator=(const LineRegistration&) = default;
    LineRegistration(LineRegistration&&) = default;
    LineRegistration& operator=(LineRegistration&&) = default;
    ~LineRegistration() override;

    // Starts from cleared records, lines, corners and output size, then runs the method's
    // chains on the working image (a grey BasicImage). 1 when they settled the page: corners_
    // holds its four corners and outputWidth_, outputHeight_ their corrected size. -1
    // otherwise (also without an image), corners_ empty; sides near the image edge (within 5
    // pixels) are dropped from what the chains kept. Either way the sides the chains kept
    // give currentVanishingPoints_, boundingLines_ and boundingLineProperty_. Throws what the
    // contour images throw for an image that is not a grey BasicImage.
    geometric::RegistrationOutputType run_registration() override;

    Method method_;

protected:
    // The corners come from the boundary search: nothing to do.
    bool perform_edge_corner_searching() override { return true; }
};

}  // namespace geometric_test
