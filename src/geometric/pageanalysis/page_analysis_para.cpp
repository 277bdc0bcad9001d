/*
 * Supplies the default limits for blob selection and text/picture separation, and converts the
 * simple-analysis record into filter settings.
 */
#include "geometric/pageanalysis/page_analysis_para.h"

namespace geometric {

TestBlobFilterPara::TestBlobFilterPara()
    : minTextBlobNumber_(10),
      minReferenceArea_(0),
      maxAngleDeviation_(20.0f),
      minEccentricity_(0.975),
      lowerAreaFactor_(0.3f),
      upperAreaFactor_(5.0f),
      useMedianArea_(0) {}

// Overwrites every filter setting except minReferenceArea_, so a value set earlier still applies.
// Assigning a default simple record also lowers the eccentricity limit from 0.975 to 0.95.
TestBlobFilterPara& TestBlobFilterPara::operator=(const SimplePageanalysisPara& simple) {
    minTextBlobNumber_ = simple.minTextBlobNumber_;
    maxAngleDeviation_ = simple.angleDeviation_;
    minEccentricity_ = simple.eccentricity_;
    lowerAreaFactor_ = simple.lowerAreaFactor_;
    upperAreaFactor_ = simple.upperAreaFactor_;
    // Tests against the mean, so an unlisted measure value selects the median.
    useMedianArea_ = simple.measureType_ != SimplePageanalysisPara::MEAN_MEASURE ? 1 : 0;
    return *this;
}

SimplePageanalysisPara::SimplePageanalysisPara()
    : angleDeviation_(20.0f),
      minTextBlobNumber_(10),
      eccentricity_(0.95),
      lowerAreaFactor_(0.3f),
      upperAreaFactor_(5.0f),
      measureType_(MEAN_MEASURE) {}

// The arguments come in a different order from the fields; the two area factors are adjacent
// floats, so swapping them would compile unnoticed.
SimplePageanalysisPara::SimplePageanalysisPara(MeasureType measure, float lower_area_factor, float upper_area_factor,
                                               double eccentricity, float angle_deviation, int min_text_blob_number)
    : angleDeviation_(angle_deviation),
      minTextBlobNumber_(min_text_blob_number),
      eccentricity_(eccentricity),
      lowerAreaFactor_(lower_area_factor),
      upperAreaFactor_(upper_area_factor),
      measureType_(measure) {}

TextPictureSeperatorPara::TextPictureSeperatorPara()
    : minBlobPixels_(5),
      erosionSize_(8),
      reservedSize_(5),
      maxBlobHeight_(128),
      maxBlobWidth_(128),
      minGroundDisparity_(get_default_minGroundDisparity_()),
      groundWindowSize_(5),
      useOverallForeground_(true) {}

// The separator's constructor takes its contrast limit from here, so changing this value changes
// the default of every new record.
int TextPictureSeperatorPara::get_default_minGroundDisparity_() { return 30; }

}  // namespace geometric
