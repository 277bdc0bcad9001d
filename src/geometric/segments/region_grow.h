// Region growing of the line segment detector: from a seed pixel, the 8-connected pixels
// whose level-line angle stays within a tolerance of the region's running mean angle.
//
// Grown pixels are marked in the used-pixel image, so no pixel joins two regions.
#pragma once

#include <vector>

#include "geometric/segments/image_object.h"

namespace geometric {

struct RegionPoint {
    int x;
    int y;
};

// The pixels of one region; region growing enlarges the vector when a region outgrows it.
struct BlobCoordinatesWrapper {
    BlobCoordinatesWrapper() = default;
    explicit BlobCoordinatesWrapper(std::size_t capacity) : points(capacity), count(0) {}
    std::vector<RegionPoint> points;
    int count = 0;
};

class RegionGrow {
public:
    // used: 0 not used, 1 used; written through its data pointer.
    RegionGrow(const ImageObject<double>& angles, const ImageObject<unsigned char>& used, double prec);

    // Grows a region from (x, y): 0 on success, with the region's mean angle in region_angle;
    // -1 with an empty region when (x, y) is already used. The seed is marked used even when
    // its angle is undefined (the region then holds the seed alone). A region of fewer than
    // angle_from pixels leaves region_angle as it was unless its seed is undefined.
    int perform_region_grow(int x, int y, BlobCoordinatesWrapper& region, double& region_angle, int angle_from = 0);

    // True when the pixel's angle is defined and within prec of theta.
    bool is_angle_aligned(int x, int y, double theta, double prec) const;

private:
    ImageObject<double> angles_;
    ImageObject<unsigned char> used_;
    double prec_;
};

}  // namespace geometric
