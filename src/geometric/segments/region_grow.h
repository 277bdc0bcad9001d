// Region growing of the line segment detector: from a seed pixel, the 8-connected pixels
// whose level-line angle stays within a tolerance of the region's running mean angle.
//
// Grown pixels are marked in the used-pixel image, so no pixel joins two regions.
#pragma once

#include <vector>

#include "geometric/segments/angle_field.h"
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

// A region's mean angle known to within bound, on the circle (bound 0: the exact angle).
struct BoundedAngle {
    double value = 0.0;
    double bound = 0.0;
};

class RegionGrow {
public:
    // used: 0 not used, 1 used; written through its data pointer. With a field, the angles
    // are the field's: grow_region reads their roundings wherever they decide, and the
    // angles themselves (formed on demand, angles their store) elsewhere.
    RegionGrow(const ImageObject<double>& angles, const ImageObject<unsigned char>& used, double prec,
               AngleField* field = nullptr);

    // Grows a region from (x, y): 0 on success, with the region's mean angle in region_angle;
    // -1 with an empty region when (x, y) is already used. The seed is marked used even when
    // its angle is undefined (the region then holds the seed alone). A region of fewer than
    // angle_from pixels leaves region_angle as it was unless its seed is undefined.
    int perform_region_grow(int x, int y, BlobCoordinatesWrapper& region, double& region_angle, int angle_from = 0);

    // perform_region_grow with the sums of sines and cosines formed from approximations
    // whose error is bounded, the library's sines and cosines taken only when a test falls
    // within that bound: the same code, region and used marks, and the mean angle within
    // region_angle.bound of perform_region_grow's (exactly it when the bound is 0).
    int grow_region(int x, int y, BlobCoordinatesWrapper& region, BoundedAngle& region_angle, int angle_from = 0);

    // True when the pixel's angle is defined and within prec of theta.
    bool is_angle_aligned(int x, int y, double theta, double prec) const;

    // Each pixel that joins a region has its element of companion (of the angles' size)
    // fetched into the cache, for a stage that reads them next.
    void fetch_with_pixels(const ImageObject<double>& companion) { companion_ = companion.data(); }

private:
    // The growth reading the pixels' angles from values, each within input_error of its
    // angle (0 for the angles themselves).
    template <typename Angle, typename Result, typename Values>
    int grow(int x, int y, BlobCoordinatesWrapper& region, Result& region_angle, int angle_from, Values values,
             double input_error);

    ImageObject<double> angles_;
    AngleField* field_;
    ImageObject<unsigned char> used_;
    double prec_;
    const double* companion_ = nullptr;
};

// The mean angle perform_region_grow gives a region of at least one pixel that it grew (at
// least angle_from pixels, from a defined seed): the seed's angle for the seed alone, else
// atan2 of the sums of the pixels' cosines and sines, added in the region's order.
double exact_region_angle(const BlobCoordinatesWrapper& region, const ImageObject<double>& angles,
                          AngleField* field = nullptr);

}  // namespace geometric
