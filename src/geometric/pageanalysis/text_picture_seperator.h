// TextPictureSeperator: the text blobs of a grey page, told apart from pictures.
//
// The page is binarized with the fast Sauvola method and despeckled; its solid-black areas
// (eroded by 8 in x and y) mark pictures; every component is then judged by size, contact
// with solid black and contrast to its surroundings. Used by the a-priori page analysis,
// whose feature-stage caller tunes sauvolaPara_ between construction and run.
#pragma once

#include <list>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/binarization/sauvola_para.h"
#include "geometric/components/text_blob.h"
#include "geometric/pageanalysis/page_analysis_para.h"

namespace geometric {

class ConnectedComponentCalculator;

class OVELIN_API TextPictureSeperator {
public:
    TextPictureSeperator();
    // Copies share the calculator.
    TextPictureSeperator(const TextPictureSeperator&) = default;
    TextPictureSeperator& operator=(const TextPictureSeperator&) = default;
    ~TextPictureSeperator();

    // Appends the text blobs of the page to texts; always true. A colour page is read through
    // its weighted grey conversion; other non-grey pages throw
    // Geometricexception("the text/picture separation needs a grey page"). The page is
    // labelled in the shared calculator while that holds no page yet, so that copies made
    // before see its components; a calculator that holds one is replaced by a new one, so
    // that the blobs of an earlier call stay valid while any separator sharing its calculator
    // lives. Exceptions of the binarization (a page smaller than the Sauvola window) pass
    // through.
    bool perform_text_picture_seperation(const common::Image& page, std::list<TextBlob>& texts);

    TextPictureSeperatorPara textPictureSeperatorPara_;
    SauvolaPara sauvolaPara_;
    boost::shared_ptr<ConnectedComponentCalculator> calculator_;
};

}  // namespace geometric
