// The line segment detector: straight segments of an 8-bit grey image, found as regions
// of aligned level-line angles, fitted with rectangles and validated a contrario.
//
// Pipeline: optional Gaussian down-sampling, 2 x 2 gradient, pseudo-ordering of pixels by
// gradient magnitude, region growing, rectangle fit, density refinement, NFA validation
// and improvement, collinear merging, rescaling to input pixels. Wrapped by the flat
// functions lsd_create, search_for_line_segments, clean_lines and destroy_lsd.
#pragma once

#include <memory>
#include <vector>

#include "api/ovelin_export.h"
#include "common/image/kernel_path.h"
#include "geometric/segments/image_object.h"
#include "geometric/segments/line_segment_rect.h"

namespace geometric {

// The working images and lists of a detection, kept by a detector from one call to the next
// so that pages of one size reuse them (about 27 bytes per working pixel, for the largest
// page so far, and the segment lists of the longest result, until the detector is
// destroyed). Every call overwrites what it reads, so the buffers carry no results. A copy
// starts without buffers; assignment keeps the target's.
class OVELIN_API DetectionBuffers {
public:
    struct Store;

    DetectionBuffers();
    DetectionBuffers(const DetectionBuffers& other);
    DetectionBuffers& operator=(const DetectionBuffers& other);
    ~DetectionBuffers();

    Store& store();

private:
    std::unique_ptr<Store> store_;
};

class OVELIN_API LineSegmentGenerator {
public:
    LineSegmentGenerator();

    // Appends the segments of image to segments and returns 0; the merge stage and the
    // rescaling then act on every record of the vector, so pass an empty one. End points are
    // whole numbers in working pixels before the rescaling divides them (and the width) by
    // scale. An image (or working image) smaller than 2 x 2, or a scale that is not
    // positive, yields nothing and leaves the vector as it was. Throws std::bad_alloc. Not
    // for two threads at once on one detector (its working buffers are shared by its calls).
    int generate_line_segments(const ImageObject<unsigned char>& image, std::vector<LineSegmentRect>& segments);

    double scale;        // 1.0 exactly: no down-sampling
    double sigma_scale;  // sigma = sigma_scale / scale when scale < 1, else sigma_scale
    double quant;        // bound on the gradient quantization error
    double ang_th;       // angle tolerance in degrees
    double log_eps;      // detection threshold on -log10(NFA)
    double density_th;   // minimal density of region pixels in their rectangle
    int n_bins;          // bins of the pseudo-ordering
    bool merge_enabled;
    double merge_angle_tolerance;  // degrees
    bool merge_nfa_check;
    double merge_log_eps;
    double min_length;  // shorter segments are dropped by the merge stage
    double merge_gap;   // largest end-point gap the merge bridges
    // The kernels of the gradient, the down-sampling and the stages after them (the fastest
    // path's tests read the angles rounded to single precision and form the library's angle
    // only where they must); both paths give the same segments.
    common::KernelPath kernel_path;

private:
    DetectionBuffers buffers_;
};

}  // namespace geometric
