/*
 * Extends the single-factory search to a list by swapping the inherited factory_ and running the
 * base search again. That member carries over between calls, so the outcome for one image decides
 * which factory the next image meets first.
 */
#include "geometric/pagesides/combined_bounding_edge_registration.h"

namespace geometric_test {

using geometric::Geocoordinate;
using geometric::RegistrationOutputType;

namespace {

// An empty list gives a null factory, which the base search answers as nothing usable.
boost::shared_ptr<BoundingCornerFactory> first_of(const CombinedBoundingEdgeRegistration::Factories& factories) {
    return factories.empty() ? boost::shared_ptr<BoundingCornerFactory>() : factories.front();
}

}  // namespace

CombinedBoundingEdgeRegistration::CombinedBoundingEdgeRegistration(const Factories& factories)
    : BoundingEdgeRegistration(first_of(factories)), factories_(factories) {}

CombinedBoundingEdgeRegistration::~CombinedBoundingEdgeRegistration() = default;

RegistrationOutputType CombinedBoundingEdgeRegistration::implement_registration(
    const common::Image& image, std::vector<Geocoordinate<float>>& corners) {
    if (BoundingEdgeRegistration::implement_registration(image, corners) == geometric::REGISTRATION_BOTH_CONVERGE) {
        return geometric::REGISTRATION_BOTH_CONVERGE;
    }
    // A copy, because factory_ is overwritten in the loop while the comparison still needs the
    // factory that ran first.
    const boost::shared_ptr<BoundingCornerFactory> tried = factory_;
    for (const boost::shared_ptr<BoundingCornerFactory>& factory : factories_) {
        if (factory == tried) continue;
        // Set before the run, so a success stays current. With A, B, C and B current the order is
        // B, A, C; if all fail, C leads next time.
        factory_ = factory;
        if (BoundingEdgeRegistration::implement_registration(image, corners) == geometric::REGISTRATION_BOTH_CONVERGE) {
            return geometric::REGISTRATION_BOTH_CONVERGE;
        }
    }
    return geometric::REGISTRATION_NOTHING_USABLE;
}

}  // namespace geometric_test
