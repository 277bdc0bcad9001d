/*
 * Picks the concrete extractor, analyzer and estimator for a method number and leaves all three
 * pointers null for a number it does not know.
 */
#include "geometric/pagesides/bounding_corner_factory.h"

#include <boost/make_shared.hpp>

#include "geometric/pagesides/large_blob_corner_analyzer.h"

namespace geometric_test {

BoundingCornerFactory::BoundingCornerFactory(int method) {
    switch (method) {
        case 1:
        case 4: edgeExtractor_ = boost::make_shared<CannyEdgeExtractor>(); break;
        case 2:
        case 5: edgeExtractor_ = boost::make_shared<OTSUEdgeExtractor>(); break;
        default: return;
    }
    // Only 1, 2, 4 and 5 get this far, so the else branch means 4 or 5. A new case label has to
    // fit this split too.
    if (method <= 2) {
        edgeAnalyzer_ = boost::make_shared<HoughEdgeAnalyzer>();
    } else {
        edgeAnalyzer_ = boost::make_shared<LargeBlobCornerAnalyzer>();
    }
    cornerEstimator_ = boost::make_shared<StrictBoundinglineCornerEstimator>();
}

BoundingCornerFactory::~BoundingCornerFactory() = default;

}  // namespace geometric_test
