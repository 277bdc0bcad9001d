// PageAnalysis: base of the second-generation page analyses, which hand their result back as
// a shared TextBlobCollector instead of keeping it in the analysis object.
#pragma once

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pageanalysis/second_generation/text_blob_collector.h"

namespace geometric_test {

class OVELIN_API PageAnalysis {
public:
    PageAnalysis() = default;
    PageAnalysis(const PageAnalysis&) = default;
    PageAnalysis& operator=(const PageAnalysis&) = default;
    virtual ~PageAnalysis();

    // The text blobs of the page.
    virtual boost::shared_ptr<TextBlobCollector> perform_page_analysis(const common::Image& page) = 0;
};

}  // namespace geometric_test
