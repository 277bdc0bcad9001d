// hybrid::EdgeRegistration: the first-generation edge stage. The page's four bounding lines
// come from the bounding-line creator (Hough transform over the large blobs of an edge map
// and of a local-contrast binarization); the two pairs of opposite lines give the
// horizontal and vertical vanishing points, the pair of results is classified, and the
// corners are the crossings of the lines. A page it cannot classify still gets the raw
// crossings of its line pairs set aside as secondary vanishing points.
//
// The corrector makes it its edge stage when edge_registration_type is 0; the corner search
// engine's method 0 runs it through a temporary corrector.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/primitives/bounding_line.h"
#include "geometric/registration/corner_search_para.h"
#include "geometric/registration/projective_registration.h"
#include "geometric/registration/registration_output_type.h"

namespace hybrid {

class OVELIN_API EdgeRegistration : public geometric::ProjectiveRegistration {
public:
    explicit EdgeRegistration(const common::Image* image) : geometric::ProjectiveRegistration(image) {}
    EdgeRegistration(const EdgeRegistration&) = default;
    EdgeRegistration& operator=(const EdgeRegistration&) = default;
    ~EdgeRegistration() override;

    // Starts from cleared records (current and secondary), lines, corners and output size,
    // then finds the bounding lines on the working image (a grey BasicImage) and classifies
    // them (getResultsFromBoundingBox). A result of 1 to 4 derives the corners
    // (obtain_corners) and is then recomputed from the flags the derivation left, or -1 when
    // it failed. -1, 5 and 6 set the raw crossings aside (set_aside_raw_vanishing_points).
    // The answer is also stored in result_. Without an image: -1. Throws std::bad_cast when
    // the image is not a BasicImage, Geometricexception when it is not grey.
    geometric::RegistrationOutputType run_registration() override;

    geometric::CornerSearchPara cornerSearchPara_;

protected:
    // The vanishing points of the two pairs of boundingLines_ named by the property (the
    // solver counting a pair as parallel within para_'s angle disparities), their angle
    // disparities written to the property, and the flags and result they stand for:
    //
    //   horizontal \ vertical | none   found       parallel            other
    //   none                  | -1     V found, 5  V parallel, 6       -1
    //   found                 | H, 5   both, 1     H found, V par, 4   H found, -1
    //   parallel              | H, 6   H par, V, 4 both parallel, 2/3  H parallel, -1
    //   other                 | -1     -1          -1                  -1
    //
    // A parallel record takes the mean angle of its lines as its boundary angle. Both
    // parallel give 2 when the horizontal angle is below 0.2 or above 179.8 degrees and the
    // vertical one within [89.6, 90.4], else 3 (fixed, whatever the parameters).
    geometric::RegistrationOutputType getResultsFromBoundingBox();

    // The raw crossings into secondaryVanishingPoints_ (each record's found flag telling
    // whether its pair met): of the candidates' top and bottom and left and right lines when
    // there are four candidates; otherwise of the top and bottom lines when exactly one
    // vertical flag is set, the horizontal record has not exactly one and the property lists
    // two horizontal lines; otherwise of the left and right lines when the property lists
    // two vertical lines and the vertical record has not exactly one flag set.
    void set_aside_raw_vanishing_points(std::vector<geometric::BoundingLine>& candidates);
};

}  // namespace hybrid
