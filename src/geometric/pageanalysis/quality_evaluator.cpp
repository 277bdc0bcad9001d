/*
 * Prepares a page for scoring and holds the document margins as line equations.
 * calculate_global_quality makes its own grey copy through preprocessing_quality_assessment, then
 * passes it to the score that a derived class supplies in calculate_global_quality_imp. The
 * margins and useDocumentMargins_ are set and cleared together, and the preparation does not read
 * them, so applying them is left to the score.
 */
#include "geometric/pageanalysis/quality_evaluator.h"

#include <cfloat>
#include <cmath>

#include "common/image/geometricexception.h"
#include "common/image/image_messages.h"
#include "common/image/image_operator.h"
#include "geometric/filters/image_integer_down_sampling.h"
#include "geometric/pageanalysis/pageanalysis_messages.h"

namespace geometric {

namespace {

// Share of the page's area the central patch covers.
const double kCentralPatchArea = 0.25;

// The values index the corners vector directly, so callers must list the corners clockwise from
// the top left.
enum Corner { TOP_LEFT = 0, TOP_RIGHT = 1, BOTTOM_RIGHT = 2, BOTTOM_LEFT = 3 };

// The line through p and q, in double: vertical (1, 0, -p.x) when their x differ by at most
// FLT_EPSILON, else (slope, -1, intercept).
GeolineBase side_through(const Geocoordinate<float>& p, const Geocoordinate<float>& q) {
    const double dx = static_cast<double>(p.x) - static_cast<double>(q.x);
    // A steep side would divide by a difference of zero or nearly zero below, so it becomes x =
    // p.x instead.
    if (std::fabs(dx) <= FLT_EPSILON) return GeolineBase(1.0, 0.0, -static_cast<double>(p.x));
    const double slope = (static_cast<double>(p.y) - static_cast<double>(q.y)) / dx;
    // Points (0, 10) and (100, 20) give slope 0.1 and intercept 10, that is 0.1 x - y + 10 = 0.
    return GeolineBase(slope, -1.0, static_cast<double>(q.y) - static_cast<double>(q.x) * slope);
}

}  // namespace

// The preparation reduces the page only if the public downSamplingFactor_ is later set to 2 or
// more.
QualityEvaluator::QualityEvaluator(QualityAssessMethod method, AOIRegion region, int)
    : qualityAssessMethod_(method), aoiRegion_(region), downSamplingFactor_(1), useDocumentMargins_(false) {}

QualityEvaluator::~QualityEvaluator() = default;

double QualityEvaluator::calculate_global_quality(const common::Image& page, const common::Image* binary) {
    const boost::shared_ptr<common::BasicImage> prepared = preprocessing_quality_assessment(page);
    // prepared owns the grey copy until the score returns; binary is passed on as given.
    return calculate_global_quality_imp(*prepared, binary);
}

void QualityEvaluator::calculate_local_qualities(const common::Image&, const common::Image*, int, int,
                                                 std::vector<double>&) {
    throw Geometricexception(pageanalysis_messages::kLocalQualitiesNotServed);
}

void QualityEvaluator::calculate_local_qualities_imp(const common::Image&, const common::Image*, int, int,
                                                     std::vector<double>&) {
    throw Geometricexception(pageanalysis_messages::kLocalQualitiesNotServed);
}

void QualityEvaluator::createDocumentMarginsFromCorners(const std::vector<Geocoordinate<float>>& corners) {
    // Checked before the assignment, so a short list leaves both the old margins and the flag in
    // place.
    if (corners.size() < 4) throw Geometricexception(pageanalysis_messages::kMarginsNeedFourCorners);
    documentMargins_ = {side_through(corners[TOP_LEFT], corners[BOTTOM_LEFT]),
                        side_through(corners[TOP_RIGHT], corners[BOTTOM_RIGHT]),
                        side_through(corners[TOP_LEFT], corners[TOP_RIGHT]),
                        side_through(corners[BOTTOM_RIGHT], corners[BOTTOM_LEFT])};
    useDocumentMargins_ = true;
}

void QualityEvaluator::resetDocumentMargins() {
    useDocumentMargins_ = false;
    documentMargins_.clear();
}

boost::shared_ptr<common::BasicImage> QualityEvaluator::preprocessing_quality_assessment(
    const common::Image& page) const {
    // The type is checked before the copy is made, so a refused page costs no allocation.
    switch (page.image_type()) {
        case common::IMAGE_FOUR_BYTES: throw common::image_messages::kFourByteToGreyNotServed;
        case common::IMAGE_BINARY:
        case common::IMAGE_GRAY:
        case common::IMAGE_RGB: break;
        default: throw Geometricexception(common::image_messages::kNotBinaryGreyOrColour);
    }
    // The conversions and reductions below work in place, hence on a copy and not on the caller's
    // page.
    boost::shared_ptr<common::BasicImage> copy(new common::BasicImage(page));
    if (copy->image_type() == common::IMAGE_RGB) copy->convert_rgb_to_gray(true);
    if (copy->image_type() == common::IMAGE_BINARY) copy->convert_binary_to_gray();

    if (downSamplingFactor_ == 2) {
        ImageIntegerDownSampling::DownSampling2(*copy);
    } else if (downSamplingFactor_ > 2) {
        ImageIntegerDownSampling::DownSamplingCombined(*copy, *copy, downSamplingFactor_);
    }

    // The cut comes last, so the patch is a share of the reduced page; a 1000 x 800 page gives
    // about 500 x 400.
    if (aoiRegion_ != AOI_CENTRAL_PATCH) return copy;
    boost::shared_ptr<common::BasicImage> patch(new common::BasicImage());
    ImageOperator::fetch_image_patch_central(*copy, kCentralPatchArea, *patch);
    return patch;
}

}  // namespace geometric
