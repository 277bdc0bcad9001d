// BlobQuality: the image quality score as the share of text blobs that two flat grey levels
// (ink and paper) describe well, from 0 to 1.
//
// The page is binarized (unless a binarization is given), its blobs are sorted by the
// ground-disparity page analysis with the compression split, and the score is regular /
// (regular + irregular) blobs; 0 when the page offers too little text to judge.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/binarization/binarization_enginee.h"
#include "geometric/pageanalysis/quality_evaluator.h"

namespace geometric {

class OVELIN_API BlobQuality : public QualityEvaluator {
public:
    // Compression threshold 0.55, minimum disparity 0 for method 7 and 30 otherwise, the
    // multi-scale binarization. The binarization argument and the int are not used.
    BlobQuality(QualityAssessMethod method, AOIRegion region, BinarizationMethod binarization, int downSampling);
    // Method 7, the whole page.
    BlobQuality();
    BlobQuality(const BlobQuality&) = default;
    BlobQuality& operator=(const BlobQuality&) = default;
    ~BlobQuality() override;

    // page is a grey BasicImage (std::bad_cast for another implementation,
    // Geometricexception for another type), binary its binarization or null. 0.0 with fewer
    // than 4 regular blobs, for a method other than 6 and 7, or when at most a tenth of the
    // blobs measured passed the disparity test; else regular / (regular + irregular).
    // Throws Geometricexception("the page could not be binarized") when the binarization
    // method is not one of 0 to 4, and whatever the binarization and the analysis throw.
    double calculate_global_quality_imp(const common::Image& page, const common::Image* binary) override;
    // Does nothing.
    void calculate_local_qualities_imp(const common::Image& page, const common::Image* binary, int columns, int rows,
                                       std::vector<double>& qualities) override;

    void set_binarization_method(BinarizationMethod method);
    void set_compression_threshold(double threshold);
    void set_min_fore_back_disparity(int disparity);

protected:
    double compressionThreshold_;
    std::int32_t minForeBackDisparity_;
    BinarizationMethod binarizationMethod_;
};

}  // namespace geometric
