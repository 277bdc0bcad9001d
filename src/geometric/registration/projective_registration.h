// ProjectiveRegistration: the frame every corrector stage runs in. A stage finds the page's
// bounding lines and its two vanishing points on the working image, classifies what it found
// as a RegistrationOutputType, and derives four corners from it: the crossings of the
// bounding lines (edge corners) or the virtual corners of the vanishing points.
//
// The corrector copies its parameters into the stage, runs it, and reads the result, the
// records, the lines, the corners and the output size it leaves here; the feature stage is
// seeded with the edge stage's. Corners run top-left, top-right, bottom-right, bottom-left,
// in working-image pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/primitives/bounding_line_property.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/vanishing_point_hor_ver_info.h"
#include "geometric/registration/projective_registration_para.h"
#include "geometric/registration/registration.h"
#include "geometric/registration/registration_output_type.h"

namespace geometric {

class OVELIN_API ProjectiveRegistration : public Registration {
public:
    explicit ProjectiveRegistration(const common::Image* image) : Registration(image) {}
    ProjectiveRegistration(const ProjectiveRegistration&) = default;
    ProjectiveRegistration& operator=(const ProjectiveRegistration&) = default;
    ~ProjectiveRegistration() override;

    // Looks at the working image and fills the records and lines below; answers the result
    // (also stored in result_). Rerunning overwrites what an earlier run left.
    virtual RegistrationOutputType run_registration() = 0;

    // Derives the corners: edge corners when para_.corner_type is set, virtual corners
    // otherwise. False, with corners_ emptied, when the derivation fails. Either derivation
    // may clear the found and parallel flags of a direction whose quadrilateral is
    // implausibly large or lopsided, and stores the output size of the corners it made.
    bool obtain_corners();

    // The result is 1 to 4: both pairs of opposite sides are known.
    bool has_distortion_detected() const;

    // Back to the records, lines, corners, output size and result of a registration that has
    // not run; the image and the parameters stay. A run starts with it, so that nothing of an
    // earlier page answers for the next.
    void clear_run_outputs();

    // The result the four flags of currentVanishingPoints_ stand for (hf, hp, vf, vp: found
    // and parallel of the horizontal, then the vertical record):
    // - two set: hf and vf 1; one found and the other direction parallel (or both flags of
    //   one direction) 4; hp and vp 2 when both directions are aligned with the image axes,
    //   3 otherwise; aligned means within para_'s angle disparity + 0.1 degrees of the axis;
    // - one set: 5 when it is a found flag, 6 when it is a parallel flag;
    // - none, three or four: -1.
    RegistrationOutputType calculate_result_from_flags() const;

    // Parameters, copied in by the corrector before each run.
    hybrid::ProjectiveRegistrationPara para_;
    // The vanishing points this run found, in working-image pixels.
    VanishingPointHorVerInfo currentVanishingPoints_;
    // Vanishing points a registration set aside (the edge stage's raw side crossings).
    VanishingPointHorVerInfo secondaryVanishingPoints_;
    std::vector<Geocoordinate<float>> corners_;
    // Which of boundingLines_ serves which side.
    BoundingLineProperty boundingLineProperty_;
    std::vector<BoundingLine> boundingLines_;
    RegistrationOutputType result_ = REGISTRATION_NOTHING_USABLE;
    // Size of the corrected page of corners_, written when corners are derived.
    std::int32_t outputWidth_ = 0;
    std::int32_t outputHeight_ = 0;

protected:
    // The bounding-line corners: false without bounding lines (or without an image).
    // Otherwise every side the property does not name gets a line along the image border,
    // appended to boundingLines_ and recorded in the property's side indices (left x = 0,
    // right x = W - 1, top y = 0, bottom y = H - 1, in that order), and corners_ becomes the
    // crossings left x top, top x right, right x bottom, bottom x left (a pair that does not
    // meet leaves (0, 0)). True.
    virtual bool perform_edge_corner_searching();

    // perform_edge_corner_searching, then the 40-degree corner check; then the output size
    // is stored and the size tests run: a corrected width more than maximum_dimension_ratio
    // away from the image's (its excess ratio, or its shortfall ratio over 1.5), or top and
    // bottom sides whose length ratio exceeds twice that, clear the vertical flags; the
    // height and the left and right sides likewise clear the horizontal flags. True when a
    // flag is still set. The corners do not change.
    bool otain_edge_corners();

    // transform_vp_2_vc, then the 23-degree corner check; the output size is stored and the
    // size tests (without the side ratios) run. Both pass: true. Every direction that had a
    // flag set failed: false. Otherwise the corners are derived once more from what is left
    // and that answer stands (the stored size stays that of the first corners).
    bool obtain_virtual_corners();

    // Virtual corners of the current records, on the working image's frame: neither point
    // found, the frame tilted to the parallel directions' boundary angles (false for a
    // negative result or result 2); result 4, the found point with the other direction's
    // angle; otherwise the found point or points. False when the calculator finds none.
    bool transform_vp_2_vc();

private:
    int image_width() const;
    int image_height() const;
};

}  // namespace geometric
