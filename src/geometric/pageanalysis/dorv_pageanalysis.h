// DorvPageanalysis: the text blobs of a page told by the contrast to their ground and, among
// them, the clean ones told by how cheaply two flat levels code their grey pixels.
//
// The page analysis behind the quality score. A blob is classified when it lies inside the
// document margins (when set), is neither too small nor too large, touches no solid black or
// large picture region and has been measured against its ground; it is text when its ground
// is at least minGroundDisparity_ brighter than it, and text that two flat levels describe
// well goes to the regular list, the rest to the irregular list.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pageanalysis/dorv_pageanalysis_para.h"
#include "geometric/pageanalysis/pageanalysis.h"
#include "geometric/primitives/geoline_base.h"

namespace geometric {

class BinaryConnectedComponent;
class ConnectedComponentCalculator;

class OVELIN_API DorvPageanalysis : public Pageanalysis {
public:
    // binary (the analysed page, a binary BasicImage when the analysis runs) and grey (its
    // grey levels, a grey image of the same size) are borrowed; output may be null and is
    // never written. Throws Geometricexception("the page to analyse is missing") when binary
    // is null.
    DorvPageanalysis(const common::Image* grey, const common::Image* binary, common::Image* output);
    // Copies share the calculator, and so the components of the blobs.
    DorvPageanalysis(const DorvPageanalysis&) = default;
    DorvPageanalysis& operator=(const DorvPageanalysis&) = default;
    ~DorvPageanalysis() override;

    // Empties both lists and the counter, labels the binary page in a new calculator and
    // classifies its blobs; runs the horizontal selection when filterTextBlobs_ is set.
    // True. Throws std::bad_cast when the binary page is not a BasicImage, and
    // Geometricexception when it is not binary or the grey page is missing, not grey or of
    // another size, in every case before anything changes.
    bool run_page_analysis() override;

    // The first four lines, in the order left, right, top, bottom, bound the document; only
    // blobs whose box centre lies inside count from then on. Throws
    // Geometricexception("the document margins need four lines") for fewer, leaving the
    // margins as they were.
    void setDocumentMargins(const std::vector<GeolineBase>& lines);

    // (regular + irregular blobs) / textLikeBlobNumber_: the share of the blobs that passed
    // the disparity test among those measured; 0.0 when none was measured.
    double obtain_text_percentage_among_textlike_blobs() const;

    DorvPageanalysisPara para_;
    const common::Image* grey_;
    boost::shared_ptr<ConnectedComponentCalculator> calculator_;  // made by each run; owns the blobs' components
    std::int32_t textLikeBlobNumber_;                             // blobs measured against their ground in the last run
    GeolineBase documentMargins_[4];                              // left, right, top, bottom
    bool useDocumentMargins_;

protected:
    // Sorts the calculator's blobs into the lists (picture: solid black and picture regions;
    // dilated: the 3 x 3 dilation of the binary page), counting the blobs measured.
    void blob_classification(const common::Image& picture, const common::Image& dilated);
    // The centre of the blob's box lies outside one of the four margins; on a line is inside.
    bool blobIsOutsideDocumentMargins(BinaryConnectedComponent* component) const;
    // ORs into picture the irregular blobs of an area analysis (three dilations) of a copy of
    // the binary page: the blobs far larger than the page's mean blob.
    void enhancePotentialPicImg(common::BasicImage& picture) const;
};

}  // namespace geometric
