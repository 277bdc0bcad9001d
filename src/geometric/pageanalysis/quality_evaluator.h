// QualityEvaluator: base of the image quality scores, with the page preparation they share
// (grey conversion, down-sampling, the area of interest) and the document margins a host may
// set from the page's corners.
//
// The concrete score is BlobQuality; the host reaches it through the quality functions of
// the C interface.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base.h"

// The score an evaluator computes; only the blob scores 6 and 7 give one, every other value
// scores 0.0.
enum QualityAssessMethod : std::int32_t {
    BLOB_QUALITY_CONTRASTED_TEXT = 6,  // text blobs at least 30 grey levels darker than their ground
    BLOB_QUALITY_ALL_TEXT = 7,         // every blob not darker than its ground; the host functions' method
};

// The part of the page that is scored.
enum AOIRegion : std::int32_t {
    AOI_WHOLE_PAGE = 0,
    AOI_CENTRAL_PATCH = 1,  // the central quarter of the area (about half of each side)
};

namespace geometric {

class OVELIN_API QualityEvaluator {
public:
    // The int argument is not used: every evaluator works at down-sampling factor 1.
    QualityEvaluator(QualityAssessMethod method, AOIRegion region, int downSampling);
    QualityEvaluator(const QualityEvaluator&) = default;
    QualityEvaluator& operator=(const QualityEvaluator&) = default;
    virtual ~QualityEvaluator();

    // The score of the prepared page (preprocessing_quality_assessment), binary being its
    // binarization or null to let the score binarize it. Throws the text "BGRA to grey level
    // conversion nog implemented yet in common" (a const char*) for a four-byte page, and
    // whatever the score throws.
    double calculate_global_quality(const common::Image& page, const common::Image* binary);
    // Throws Geometricexception("not implemented yet").
    void calculate_local_qualities(const common::Image& page, const common::Image* binary, int columns, int rows,
                                   std::vector<double>& qualities);

    // The score of a prepared page (a grey BasicImage).
    virtual double calculate_global_quality_imp(const common::Image& page, const common::Image* binary) = 0;
    // Throws Geometricexception("not implemented yet").
    virtual void calculate_local_qualities_imp(const common::Image& page, const common::Image* binary, int columns,
                                               int rows, std::vector<double>& qualities);
    // The four sides left, right, top, bottom through the corners top-left, top-right,
    // bottom-right, bottom-left (the first four of corners) become the margins: a side
    // whose corners' x differ by at most FLT_EPSILON is (1, 0, -x), any other (slope, -1,
    // intercept). Throws Geometricexception("the document margins need four corners") for
    // fewer, leaving the margins as they were.
    virtual void createDocumentMarginsFromCorners(const std::vector<Geocoordinate<float>>& corners);
    // No margins: the whole page counts.
    virtual void resetDocumentMargins();

    QualityAssessMethod qualityAssessMethod_;
    AOIRegion aoiRegion_;
    std::int32_t downSamplingFactor_;
    bool useDocumentMargins_;
    std::vector<GeolineBase> documentMargins_;  // empty, or left, right, top, bottom

protected:
    // An owned grey copy of the page: colour converted by (299 R + 587 G + 114 B) / 1000,
    // binary as black 0 and white 255, reduced by downSamplingFactor_ and cut to the central
    // patch for AOI_CENTRAL_PATCH. Throws the four-byte text above, Geometricexception for a
    // page of no pixel type, and the image class's allocation texts.
    boost::shared_ptr<common::BasicImage> preprocessing_quality_assessment(const common::Image& page) const;
};

}  // namespace geometric
