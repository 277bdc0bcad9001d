// CombinedBoundingEdgeRegistration: the corner search engine's method 3, several corner
// factories tried in turn. The factory of the last search is tried first, so a run of similar
// photos keeps to the factory that served them.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "geometric/pagesides/bounding_edge_registration.h"

namespace geometric_test {

class OVELIN_API CombinedBoundingEdgeRegistration : public BoundingEdgeRegistration {
public:
    using Factories = std::vector<boost::shared_ptr<BoundingCornerFactory>>;

    // The first factory of the list is the current one; an empty list finds nothing.
    explicit CombinedBoundingEdgeRegistration(const Factories& factories);
    CombinedBoundingEdgeRegistration(const CombinedBoundingEdgeRegistration&) = default;
    CombinedBoundingEdgeRegistration& operator=(const CombinedBoundingEdgeRegistration&) = default;
    ~CombinedBoundingEdgeRegistration() override;

    // The current factory first, then every other factory of the list in list order, until
    // one answers 1 (answered, with its corners). The last factory tried stays current. -1
    // when all failed.
    geometric::RegistrationOutputType implement_registration(
        const common::Image& image, std::vector<geometric::Geocoordinate<float>>& corners) override;

    const Factories& factories() const { return factories_; }

private:
    Factories factories_;
};

}  // namespace geometric_test
