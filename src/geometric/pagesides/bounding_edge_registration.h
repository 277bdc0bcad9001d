// BoundingEdgeRegistration: the corner search engine's methods 1, 2, 4 and 5 (and, without
// parts, every method it does not know): one corner factory's extractor, analyzer and
// estimator run on the working image behind the corner-search registration base.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pagesides/bounding_corner_factory.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/registration/corner_search_registration.h"
#include "geometric/registration/registration_output_type.h"

namespace geometric_test {

class OVELIN_API BoundingEdgeRegistration : public ProjectiveRegistration {
public:
    // Default parameters; the factory is shared (null acts as a factory without parts).
    explicit BoundingEdgeRegistration(const boost::shared_ptr<BoundingCornerFactory>& factory);
    BoundingEdgeRegistration(const BoundingEdgeRegistration&) = default;
    BoundingEdgeRegistration& operator=(const BoundingEdgeRegistration&) = default;
    ~BoundingEdgeRegistration() override;

    // 1 with the page's four corners written to corners; -1 with corners untouched when the
    // factory has no parts, the analyzer finds no page or the estimator rejects its corners.
    // image is grey; throws what the parts throw on another image.
    geometric::RegistrationOutputType implement_registration(
        const common::Image& image, std::vector<geometric::Geocoordinate<float>>& corners) override;

    const boost::shared_ptr<BoundingCornerFactory>& factory() const { return factory_; }

protected:
    boost::shared_ptr<BoundingCornerFactory> factory_;
};

}  // namespace geometric_test
