// The image quality functions: a BlobQuality behind an opaque handle, scoring host records.
// Every exception stops here and becomes a score of 0.
#include <vector>

#include "api/image_c_api_transformer.h"
#include "api/ovelin.h"
#include "api/without_exceptions.h"
#include "common/image/image.h"
#include "geometric/pageanalysis/blob_quality.h"
#include "geometric/primitives/control_points.h"
#include "geometric/primitives/geocoordinate.h"

namespace {

using geometric::BlobQuality;

// The score of the record with the evaluator's margins as they are; 0 for a record without
// pixels.
double score(BlobQuality& evaluator, const ImageCApi& record) {
    if (!ovelin::holds_pixels(&record)) return 0.0;
    common::BasicImage page;
    ovelin::ImageCApiTransformer::transform_c_api_image_to_image(record, page);
    return evaluator.calculate_global_quality(page, nullptr);
}

}  // namespace

extern "C" {

OVELIN_API void* create_image_quality_evaluator(void) {
    return ovelin::without_exceptions(static_cast<void*>(nullptr), [] {
        return static_cast<void*>(new BlobQuality(BLOB_QUALITY_ALL_TEXT, AOI_WHOLE_PAGE, OMIN_BINARIZATION, 1));
    });
}

OVELIN_API void destroy_image_quality_evaluator(void* evaluator) { delete static_cast<BlobQuality*>(evaluator); }

OVELIN_API double evaluate_image_quality(void* evaluator, const ImageCApi* page) {
    return evaluate_image_quality_given_corners(evaluator, page, nullptr);
}

OVELIN_API double evaluate_image_quality_given_corners(void* evaluator, const ImageCApi* page,
                                                       const ControlPointCorners* corners) {
    if (evaluator == nullptr || page == nullptr) return 0.0;
    BlobQuality& quality = *static_cast<BlobQuality*>(evaluator);
    return ovelin::without_exceptions(0.0, [&] {
        if (corners == nullptr) {
            quality.resetDocumentMargins();
        } else {
            std::vector<geometric::Geocoordinate<float>> points;
            geometric::ControlPointsTransformer<float>::transform(*corners, points);
            quality.createDocumentMarginsFromCorners(points);
        }
        return score(quality, *page);
    });
}
}
