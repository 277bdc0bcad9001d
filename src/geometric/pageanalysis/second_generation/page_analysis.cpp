/*
 * Gives the abstract base its virtual destructor, so analyses can be deleted through it.
 */
#include "geometric/pageanalysis/second_generation/page_analysis.h"

namespace geometric_test {

PageAnalysis::~PageAnalysis() = default;

}  // namespace geometric_test
