/*
 * Turns a method number into a ready binarizer or an empty pointer, which callers must test before
 * they binarize a grey or colour page.
 */
#include "geometric/pageanalysis/second_generation/page_analysis_component_factory.h"

#include "geometric/binarization/omin_binarization.h"

namespace geometric_test {

PageAnalysisComponentFactory::PageAnalysisComponentFactory(PageAnalysisMethod method) {
    if (method >= PAGE_ANALYSIS_MULTI_SCALE_FIRST && method <= PAGE_ANALYSIS_MULTI_SCALE_LAST)
        binarization_.reset(new geometric::OminBinarization());
}

PageAnalysisComponentFactory::~PageAnalysisComponentFactory() = default;

}  // namespace geometric_test
