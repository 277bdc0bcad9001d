/*
 * Sets defaults that admit blobs from 5 pixels and 30 levels of contrast, and leave the area
 * classification off.
 */
#include "geometric/pageanalysis/second_generation/quen_page_analysis_para.h"

namespace geometric_test {

QuenPageAnalysisPara::QuenPageAnalysisPara()
    : erosionSize_(8),
      minBlobPixels_(5),
      maxBlobHeight_(128),
      maxBlobWidth_(128),
      groundWindowSize_(5),
      useOverallForeground_(true),
      minGroundDisparity_(30),
      classifyByArea_(false) {}

}  // namespace geometric_test
