// OperationalBoundingEdgeRegistration: the four sides of a page from up to three chains
// tried in a fixed order: the contours of the large blobs of a local-contrast binarization
// (binary chain), the same on a Canny edge map (edge chain), and the line segments (line
// chain). Each chain fills a fresh boundary array, seeded with the array the earlier chain
// kept; the first that settles the page gives the corners, the vertices of its sides.
//
// The corner search engine runs it through run_projective_registration; the corrector's
// line registration runs it on the working image through the entry without pre- and
// post-processing and then reads the array it kept.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/pagesides/blob_boundary_estimator.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/registration/corner_search_registration.h"
#include "geometric/registration/registration_output_type.h"

namespace geometric_test {

class OVELIN_API OperationalBoundingEdgeRegistration : public ProjectiveRegistration {
public:
    // The chains tried, in order; any other value tries none.
    enum Method : std::int32_t {
        METHOD_BINARY = 0,
        METHOD_EDGE = 1,
        METHOD_LINE = 2,
        METHOD_BINARY_EDGE = 3,
        METHOD_BINARY_EDGE_LINE = 4,
    };

    // Codes of the chain that ran last: the binary and edge codes have the blob boundary
    // estimator's final state added.
    static constexpr int kBinaryChainCode = 100;
    static constexpr int kEdgeChainCode = 200;
    static constexpr int kLineChainCode = 300;

    OperationalBoundingEdgeRegistration() : OperationalBoundingEdgeRegistration(METHOD_BINARY_EDGE_LINE) {}
    explicit OperationalBoundingEdgeRegistration(Method method) : method_(method) {}
    // Copies share the kept array.
    OperationalBoundingEdgeRegistration(const OperationalBoundingEdgeRegistration&) = default;
    OperationalBoundingEdgeRegistration& operator=(const OperationalBoundingEdgeRegistration&) = default;
    ~OperationalBoundingEdgeRegistration() override;

    // Diagnostics no operation reads: the code of the chain that ran last, and the corner
    // score of the array of the last binary or edge chain that settled the page.
    int chainCode_ = 0;
    double score_ = 0.0;
    Method method_;
    // The array of the last chain that produced at least one side (or settled the page);
    // null before a run and when no chain of the run produced anything.
    boost::shared_ptr<BoundingLineArrayWrapper> boundaryArray_;

protected:
    // Drops the kept array, then runs the method's chains on image (a grey BasicImage) until
    // one answers 1; 1, with corners replaced by the four vertices (top-left, top-right,
    // bottom-right, bottom-left), or -1 with corners untouched. Throws std::bad_cast when
    // image is not a BasicImage and Geometricexception when it is not grey (binary and edge
    // chains).
    geometric::RegistrationOutputType implement_registration(
        const common::Image& image, std::vector<geometric::Geocoordinate<float>>& corners) override;

    // Each chain answers 1 when it settled the page and -1 otherwise. A blob chain that fails
    // keeps its array when it set a side; the line chain keeps the earlier array then.
    geometric::RegistrationOutputType implement_binary(const common::Image& image,
                                                       std::vector<geometric::Geocoordinate<float>>& corners);
    geometric::RegistrationOutputType implement_edge(const common::Image& image,
                                                     std::vector<geometric::Geocoordinate<float>>& corners);
    geometric::RegistrationOutputType implement_line(const common::Image& image,
                                                     std::vector<geometric::Geocoordinate<float>>& corners);

    // The boundary estimation on the analysis blobs of a contour image: -1 without blobs,
    // else the estimator's status, its final state added to chainCode_. previous is not
    // read.
    BlobBoundaryEstimator::BlobLineEstimationStatus iterative_estimate_boundaries_from_large_blobs(
        const common::Image& contour_image, BoundingLineArrayWrapper& array, BoundingLineArrayWrapper* previous);

private:
    BlobBoundaryEstimator::BlobLineEstimationStatus estimate_boundaries_from_large_blobs(
        const common::Image& contour_image, BoundingLineArrayWrapper& array, BoundingLineArrayWrapper* previous);
    geometric::RegistrationOutputType implement_blob_chain(const common::Image& image,
                                                           std::vector<geometric::Geocoordinate<float>>& corners,
                                                           bool edge);
};

}  // namespace geometric_test
