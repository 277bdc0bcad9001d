/*
 * Reduces four side lines and their page box to ratios of like quantities, so that images of
 * different sizes can be held against the same limits. Both methods take the corner gaps and the
 * segment sum from BoundingLinesOperator, which needs the property's side indices to be filled for
 * these same lines.
 */
#include "geometric/lines/bounding_line_closure_evaluator.h"

#include "geometric/lines/bounding_lines_operator.h"

namespace geometric {

double BoundingLineClosureEvaluator::calculateUnclosedRatio(const std::vector<BoundingLine>& lines,
                                                            const BoundingLineProperty& property) {
    const float gaps = BoundingLinesOperator::obtainUnclosedDistance(lines, property);
    unclosedRatio_ = gaps / static_cast<float>(BoundingLinesOperator::obtainSegmentLenSum(lines));
    return unclosedRatio_;
}

void BoundingLineClosureEvaluator::evaluateBoundingLines(int image_width, int image_height, int box_width,
                                                         int box_height, const std::vector<BoundingLine>& lines,
                                                         const BoundingLineProperty& property) {
    const float segments = static_cast<float>(BoundingLinesOperator::obtainSegmentLenSum(lines));
    unclosedRatio_ = BoundingLinesOperator::obtainUnclosedDistance(lines, property) / segments;
    // Widening one factor first keeps the product in 64 bits: 50000 by 50000 pixels gives
    // 2500000000, beyond a 32-bit int.
    const float image_area = static_cast<float>(static_cast<std::int64_t>(image_width) * image_height);
    areaRatio_ = static_cast<float>(box_width) * static_cast<float>(box_height) / image_area;
    const float perimeter = static_cast<float>(2 * (static_cast<std::int64_t>(image_width) + image_height));
    perimeterRatio_ = segments / perimeter;
    // Both comparisons are strict, so a horizontal disparity of exactly 2 degrees already fails
    // the default limit.
    nearParallel_ = static_cast<double>(horizontalAngleLimit_) > property.horizontalAngleDisparity_ &&
                    static_cast<double>(verticalAngleLimit_) > property.verticalAngleDisparity_;
}

}  // namespace geometric
