/*
 * Forms the page's side lines in two independent ways. The blob route scales the thresholds to the
 * image, tries the edge image first and falls back to the binarized image, replacing or merging
 * what the first pass left behind. The other route runs a complete operational registration, takes
 * the four sides it settled on and scales them back to image pixels. The blob route can leave
 * partial results in its output lists on failure, while the registration route writes lines only
 * once all four sides have converted.
 */
#include "geometric/pagesides/bounding_line_creator.h"

#include <algorithm>

#include "geometric/lines/bounding_line_closure_evaluator.h"
#include "geometric/lines/bounding_lines_merger.h"
#include "geometric/lines/bounding_lines_operator.h"
#include "geometric/lines/hough_transform.h"
#include "geometric/pagesides/boundary_conversion.h"
#include "geometric/pagesides/corner_preprocessing.h"
#include "geometric/pagesides/large_blob_extractor.h"
#include "geometric/pagesides/operational_bounding_edge_registration.h"
#include "geometric/primitives/bounding_line_property.h"
#include "geometric/registration/image_downsampling_rate_calculator.h"

namespace geometric {

namespace {

constexpr double kClosedRatio = 0.2;

}  // namespace

// After this call the fraction fields hold pixel amounts in spite of their names: an areaFraction_
// of 0.1 on a 1000 x 800 image becomes 80000. Converting a record twice would scale it twice, so
// callers pass the unconverted one.
CornerSearchPara BoundingLineCreator::convert_to_pixels(const CornerSearchPara& para, int width, int height) {
    CornerSearchPara converted = para;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const int shorter = std::min(width, height);
    const float m = static_cast<float>(shorter);
    converted.areaFraction_ = w * para.areaFraction_ * h;
    converted.coveredAreaFraction_ = w * para.coveredAreaFraction_ * h;
    converted.minBlobWidth_ = m * para.minBlobWidth_;
    converted.minBlobHeight_ = m * para.minBlobHeight_;
    converted.minBlobSize_ = std::max(m * para.minBlobSize_, 3.0f);
    // The replacement is always odd and about half the shorter side: a window of 101 on a shorter
    // side of 60 becomes 2 * 15 + 1 = 31. A window equal to the shorter side is kept.
    if (para.binarizationWindow_ > shorter) converted.binarizationWindow_ = std::max(3, 2 * (shorter / 4) + 1);
    return converted;
}

bool BoundingLineCreator::formulate_bounding_lines(const CornerSearchPara& para, const common::Image& image,
                                                   std::vector<BoundingLine>& lines,
                                                   std::vector<BoundingLine>& candidates) {
    const common::BasicImage& grey = dynamic_cast<const common::BasicImage&>(image);
    const int width = grey.width();
    const int height = grey.height();
    const CornerSearchPara converted = convert_to_pixels(para, width, height);

    common::BasicImage edges;
    bool strong_smoothing = false;
    CornerPreprocessing::perform_edge_detection(grey, edges, strong_smoothing, 1);
    HoughTransform hough(width, height);
    LargeBlobExtractor extractor(converted);
    std::vector<int> xs, ys;
    bool horizontal = false;
    extractor.obtain_large_blob(edges, xs, ys, true, false);
    if (hough.get_bounding_lines(xs, ys, lines, candidates, horizontal)) return true;

    common::BasicImage binary;
    CornerPreprocessing::perform_adaptive_binarization(grey, binary, converted.binarizationWindow_);
    // The coordinate lists are reused, so the edge image's pixels are emptied out before those of
    // the binarized image go in.
    xs.clear();
    ys.clear();
    extractor.obtain_large_blob(binary, xs, ys, true, false);
    // Kept apart from lines and candidates so that the first pass's partial sides survive until it
    // is decided whether the new ones replace or join them.
    std::vector<BoundingLine> found, partial;
    if (hough.get_bounding_lines(xs, ys, found, partial, horizontal)) {
        if (strong_smoothing) {
            lines = found;
            return true;
        }
        BoundingLineProperty property;
        BoundingLinesOperator::initializeBoundingLineProperty(found, property);
        BoundingLineClosureEvaluator closure;
        // The property has to be built from the same found list first, since the evaluator reads
        // both. The comparison is strict: a ratio of exactly 0.2 goes to the merge.
        if (closure.calculateUnclosedRatio(found, property) < kClosedRatio) {
            lines = found;
        } else {
            BoundingLinesMerger::merge_bounding_lines(lines, found);
        }
        return true;
    }
    BoundingLinesMerger::merge_bounding_lines(lines, found);
    // Two incomplete sets can complete each other, for example left and top from the edge image
    // with right and bottom from the binarization.
    if (lines.size() == 4) return true;
    BoundingLinesMerger::merge_bounding_lines(candidates, partial);
    return false;
}

bool BoundingLineCreator::formulate_bounding_lines_via_edge_simplification(const CornerSearchPara&,
                                                                           const common::Image& image,
                                                                           std::vector<BoundingLine>& lines,
                                                                           std::vector<BoundingLine>&) {
    geometric_test::OperationalBoundingEdgeRegistration registration;
    std::vector<Geocoordinate<float>> corners;
    if (registration.run_projective_registration(image, corners) != REGISTRATION_BOTH_CONVERGE) return false;
    // Borrowed from the local registration, which must outlive every use of array below.
    const geometric_test::BoundingLineArrayWrapper* array = registration.boundaryArray_.get();
    if (array == nullptr) return false;
    // The sides were found on the working image: back to image pixels, as the corners were.
    const int rate =
        ImageDownsamplingRateCalculator::calculate_downsampling_rate(image,
                                                                     registration.para_.maximum_working_dimension);
    // Filled apart from lines so that a failure at a later side leaves the caller's list alone.
    std::vector<BoundingLine> sides(4);
    for (int k = 0; k < 4; ++k) {
        geometric_test::BoundingLine side = array->boundaries_[k];
        if (side.is_empty()) return false;
        // Scaling x and y in ax + by + c = 0 changes only c. At rate 4 the line x - 25 = 0 becomes
        // x - 100 = 0, and its point (25, 10) becomes (100, 40). This works on a copy of the side
        // and comes before the conversion, so the segment length is in image pixels too.
        if (rate > 1) {
            side.line_.c *= rate;
            for (Geocoordinate<int>& p : side.line_.points) p = Geocoordinate<int>(p.x * rate, p.y * rate);
        }
        if (!convert_boundary_to_bounding_line(side, sides[k])) return false;
    }
    lines.swap(sides);
    return true;
}

}  // namespace geometric
