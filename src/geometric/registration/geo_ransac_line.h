// GeoRansacLine: a straight line found robustly by the RANSAC driver, with the parameters
// of that search. The vanishing-point solvers fill the parameters from their own block,
// fit the dual points of their candidate lines and read the line back.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

// The parameters of one RANSAC line search.
struct OVELIN_API RansacLinePara {
    // Agreement distance: an entry closer than this to a line votes for it.
    double delta_ = 0.0;
    // Desired probability of drawing at least one outlier-free subset.
    double probability_ = 0.0;
    // Take the first subsets from givenPairs_.
    bool useGivenPairs_ = false;
    // Index pairs into the data.
    std::vector<std::pair<std::int32_t, std::int32_t>> givenPairs_;
    // Carried along; no search reads it.
    std::int32_t count_ = 10;
};

class OVELIN_API GeoRansacLine : public GeolineBase {
public:
    RansacLinePara ransac_;

    GeoRansacLine() = default;
    GeoRansacLine(const GeoRansacLine&) = default;
    GeoRansacLine(GeoRansacLine&&) = default;
    GeoRansacLine& operator=(const GeoRansacLine&) = default;
    GeoRansacLine& operator=(GeoRansacLine&&) = default;
    ~GeoRansacLine() = default;

    // Fits a line to points with the record's delta, probability and pairs. True when a
    // line was found: it becomes this line and inliers holds the indices of its consensus
    // set, ascending. False leaves the line unchanged.
    bool perform_ransac_fitting(const std::vector<Geocoordinate<double>>& points, std::vector<int>& inliers);
};

}  // namespace geometric
