// ConnectedCompnentClassifier: picks the components of a binarized grey page that look like
// characters: not too small, smaller than the size limits, clear of solid black and clearly
// darker than the paper around them.
//
// The last step of the text/picture separation of the a-priori page analysis.
#pragma once

#include <cstdint>
#include <list>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/components/text_blob.h"
#include "geometric/pageanalysis/page_analysis_para.h"

namespace geometric {

class BinaryConnectedComponent;
class ConnectedComponentCalculator;

class OVELIN_API ConnectedCompnentClassifier {
public:
    // Takes the pixel, size and disparity limits of the record.
    explicit ConnectedCompnentClassifier(const TextPictureSeperatorPara& para);
    ConnectedCompnentClassifier(const ConnectedCompnentClassifier&) = default;
    ConnectedCompnentClassifier& operator=(const ConnectedCompnentClassifier&) = default;

    // Appends to texts, in the calculator's blob order, every blob of the calculator (which
    // holds the components of binary) with at least minBlobPixels_ pixels, a box with
    // maxY_ - minY_ < maxBlobHeight_ and maxX_ - minX_ < maxBlobWidth_, no pixel on solid
    // black and a ground disparity of at least minGroundDisparity_. solid, dilated (the 3 x 3
    // dilation of binary) and binary are binary pages and grey a grey page, all of one size;
    // throws Geometricexception("the classification pages differ in type or size") otherwise.
    void identify_text_connected_components(ConnectedComponentCalculator* calculator, const common::Image& solid,
                                            const common::Image& dilated, const common::Image& binary,
                                            const common::Image& grey, std::list<TextBlob>& texts);

    std::int32_t minBlobPixels_;
    std::int32_t maxBlobHeight_;
    std::int32_t maxBlobWidth_;
    std::int32_t minGroundDisparity_;

private:
    // A pixel of the blob is black in solid.
    bool find_picture_blob_via_thick_stick(const common::Image& solid, BinaryConnectedComponent* component);
    // The mean local background at the blob's contour (white pixels of dilated on the border
    // of the 5 x 5 window) minus the blob's mean grey level is below minGroundDisparity_.
    bool find_picture_blob_via_ground_disparity(const common::Image& binary, const common::Image& dilated,
                                                const common::Image& grey, BinaryConnectedComponent* component);
};

}  // namespace geometric
