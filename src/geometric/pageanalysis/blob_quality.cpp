/*
 * Scores a grey page between its text-like blobs: the result is the share of regular blobs among
 * all blobs a page analysis finds. The page is binarized here unless the caller brings a binary
 * image, then analysed with this object's thresholds, and several early exits turn thin evidence
 * into a score of 0.
 */
#include "geometric/pageanalysis/blob_quality.h"

#include "common/image/geometricexception.h"
#include "geometric/pageanalysis/dorv_pageanalysis.h"
#include "geometric/pageanalysis/dorv_pageanalysis_para.h"
#include "geometric/pageanalysis/page_analysis_para.h"
#include "geometric/pageanalysis/pageanalysis_messages.h"

namespace geometric {

namespace {

// Fewer regular blobs than this give no score.
const int kMinRegularBlobs = 4;
// The share of measured blobs that passed the disparity test must exceed this.
const double kMinTextShare = 0.1;

}  // namespace

// For the all-text method the disparity limit starts at 0 instead of the separator's default;
// set_min_fore_back_disparity can still replace it.
BlobQuality::BlobQuality(QualityAssessMethod method, AOIRegion region, BinarizationMethod, int downSampling)
    : QualityEvaluator(method, region, downSampling),
      compressionThreshold_(DorvPageanalysisPara::get_default_txtPicCompThreshold_()),
      minForeBackDisparity_(
          method == BLOB_QUALITY_ALL_TEXT ? 0 : TextPictureSeperatorPara::get_default_minGroundDisparity_()),
      binarizationMethod_(OMIN_BINARIZATION) {}

BlobQuality::BlobQuality() : BlobQuality(BLOB_QUALITY_ALL_TEXT, AOI_WHOLE_PAGE, OMIN_BINARIZATION, 1) {}

BlobQuality::~BlobQuality() = default;

double BlobQuality::calculate_global_quality_imp(const common::Image& page, const common::Image* binary) {
    const common::BasicImage& grey = dynamic_cast<const common::BasicImage&>(page);
    if (grey.image_type() != common::IMAGE_GRAY) throw Geometricexception(pageanalysis_messages::kQualityNeedsGrey);
    // Declared outside the branch because binary may point to it until the analysis has run.
    common::BasicImage binarized;
    if (binary == nullptr) {
        BinarizationEnginee engine(&grey, &binarized, binarizationMethod_);
        if (engine.perfomr_binarization() != 0) throw Geometricexception(pageanalysis_messages::kNotBinarized);
        binary = &binarized;
    }

    DorvPageanalysis analysis(&grey, binary, nullptr);
    // The analysis has its own parameter block, so the thresholds have to be written into it
    // before run_page_analysis.
    analysis.para_.textPictureSeperatorPara_.minGroundDisparity_ = minForeBackDisparity_;
    analysis.para_.txtPicCompThreshold_ = compressionThreshold_;
    if (useDocumentMargins_) analysis.setDocumentMargins(documentMargins_);
    analysis.para_.filterTextBlobs_ = false;
    analysis.para_.classifyByCompression_ = true;
    analysis.run_page_analysis();

    const int regular = analysis.textBlobFilter_.obtain_regular_text_number();
    const int irregular = analysis.textBlobFilter_.obtain_all_blob_size() - regular;
    // Also keeps a page without blobs away from the division below.
    if (regular < kMinRegularBlobs) return 0.0;
    if (qualityAssessMethod_ != BLOB_QUALITY_CONTRASTED_TEXT && qualityAssessMethod_ != BLOB_QUALITY_ALL_TEXT)
        return 0.0;
    // A share of exactly 0.1 scores 0, and the negated comparison sends a NaN share the same way.
    if (!(analysis.obtain_text_percentage_among_textlike_blobs() > kMinTextShare)) return 0.0;
    // With 30 regular and 10 irregular blobs the score is 30 / 40 = 0.75.
    return static_cast<double>(regular) / static_cast<double>(regular + irregular);
}

void BlobQuality::calculate_local_qualities_imp(const common::Image&, const common::Image*, int, int,
                                                std::vector<double>&) {}

// Matters only when no binary image is passed in, since only then does the scoring binarize the
// page.
void BlobQuality::set_binarization_method(BinarizationMethod method) { binarizationMethod_ = method; }

void BlobQuality::set_compression_threshold(double threshold) { compressionThreshold_ = threshold; }

void BlobQuality::set_min_fore_back_disparity(int disparity) { minForeBackDisparity_ = disparity; }

}  // namespace geometric
