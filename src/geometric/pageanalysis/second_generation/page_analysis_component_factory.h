// PageAnalysisComponentFactory: the binarizer a second-generation page analysis runs on grey
// and colour pages, chosen by PageAnalysisMethod.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "geometric/binarization/binarization.h"

// The binarizer of a second-generation page analysis: 1 to 5 each select the multi-scale
// binarization; any other value selects none.
enum PageAnalysisMethod : std::int32_t {
    PAGE_ANALYSIS_WITHOUT_BINARIZATION = 0,
    PAGE_ANALYSIS_MULTI_SCALE_FIRST = 1,
    PAGE_ANALYSIS_MULTI_SCALE_LAST = 5,
};

namespace geometric_test {

class OVELIN_API PageAnalysisComponentFactory {
public:
    // A new default multi-scale binarization (no images) for methods 1 to 5, none otherwise.
    explicit PageAnalysisComponentFactory(PageAnalysisMethod method);
    // Copies share the binarizer.
    PageAnalysisComponentFactory(const PageAnalysisComponentFactory&) = default;
    PageAnalysisComponentFactory& operator=(const PageAnalysisComponentFactory&) = default;
    ~PageAnalysisComponentFactory();

    boost::shared_ptr<geometric::Binarization> binarization_;  // empty when the method selects none
};

}  // namespace geometric_test
