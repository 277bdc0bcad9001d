// BoundingCornerFactory: the three parts of one bounding-edge corner search (edge extractor,
// edge analyzer, corner estimator), assembled by method number. The bounding-edge
// registrations run them; factories are shared and not changed once built.
#pragma once

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "geometric/pagesides/boundingline_corners_estimators.h"
#include "geometric/pagesides/edge_analyzers.h"
#include "geometric/pagesides/edge_extractors.h"

namespace geometric_test {

class OVELIN_API BoundingCornerFactory {
public:
    // 1 Canny edges, Hough lines; 2 local-contrast binarization, Hough lines; 4 Canny edges,
    // large-blob sides; 5 local-contrast binarization, large-blob sides; each with the strict
    // estimator. Any other method: no parts.
    explicit BoundingCornerFactory(int method);
    BoundingCornerFactory(const BoundingCornerFactory&) = default;
    BoundingCornerFactory& operator=(const BoundingCornerFactory&) = default;
    ~BoundingCornerFactory();

    // All three parts are present.
    bool has_parts() const { return edgeExtractor_ && edgeAnalyzer_ && cornerEstimator_; }

    boost::shared_ptr<EdgeExtractor> edgeExtractor_;
    boost::shared_ptr<EdgeAnalyzer> edgeAnalyzer_;
    boost::shared_ptr<BoundinglineCornersEstimator> cornerEstimator_;
};

}  // namespace geometric_test
