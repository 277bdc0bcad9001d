// Parameter records of the page analyses: the blob filter's selection thresholds, the older
// simple-analysis record that converts into them, the text/picture separator's size and
// contrast limits, and the whole page-analysis record (Sauvola, filter, separator).
//
// The a-priori analysis copies the blocks of a PageAnalysisPara into its sub-objects when it
// is built; the feature registration and the corrector tune the Sauvola block.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "geometric/binarization/sauvola_para.h"

namespace geometric {

struct SimplePageanalysisPara;

struct OVELIN_API TestBlobFilterPara {
    TestBlobFilterPara();
    TestBlobFilterPara(const TestBlobFilterPara&) = default;
    TestBlobFilterPara& operator=(const TestBlobFilterPara&) = default;
    // Takes the number, angle deviation, eccentricity and both area factors; useMedianArea_
    // becomes 1 for a median measure and 0 for the mean. minReferenceArea_ is kept.
    TestBlobFilterPara& operator=(const SimplePageanalysisPara& simple);

    std::int32_t minTextBlobNumber_;  // the horizontal selection needs more blobs than this
    std::int32_t minReferenceArea_;   // only blobs with more pixels enter the reference area
    float maxAngleDeviation_;         // slim blobs lie within 90 +- this many degrees
    double minEccentricity_;          // slim blobs are at least this eccentric
    float lowerAreaFactor_;           // area test bounds, times the reference area
    float upperAreaFactor_;
    std::int32_t useMedianArea_;  // non-zero: the reference is the median count, else the mean
};

struct OVELIN_API SimplePageanalysisPara {
    // 0 takes the mean pixel count as reference, any other value the median.
    enum MeasureType : std::int32_t { MEAN_MEASURE = 0, MEDIAN_MEASURE = 1 };

    SimplePageanalysisPara();
    SimplePageanalysisPara(MeasureType measure, float lower_area_factor, float upper_area_factor, double eccentricity,
                           float angle_deviation, int min_text_blob_number);
    SimplePageanalysisPara(const SimplePageanalysisPara&) = default;
    SimplePageanalysisPara& operator=(const SimplePageanalysisPara&) = default;

    float angleDeviation_;
    std::int32_t minTextBlobNumber_;
    double eccentricity_;
    float lowerAreaFactor_;
    float upperAreaFactor_;
    MeasureType measureType_;
};

struct OVELIN_API TextPictureSeperatorPara {
    TextPictureSeperatorPara();
    TextPictureSeperatorPara(const TextPictureSeperatorPara&) = default;
    TextPictureSeperatorPara& operator=(const TextPictureSeperatorPara&) = default;

    static int get_default_minGroundDisparity_();

    std::int32_t minBlobPixels_;       // a blob with fewer pixels is never text
    std::int32_t erosionSize_;         // erosion of the picture-candidate image, in x and in y
    std::int32_t reservedSize_;        // carried along; nothing reads it
    std::int32_t maxBlobHeight_;       // a text blob's maxY_ - minY_ stays below this
    std::int32_t maxBlobWidth_;        // a text blob's maxX_ - minX_ stays below this
    std::int32_t minGroundDisparity_;  // least background - foreground grey level of text
    std::int32_t groundWindowSize_;    // window of the fore/background statistics (radius size / 2)
    bool useOverallForeground_;        // foreground = all blob pixels (true) or its interior pixels
};

struct OVELIN_API PageAnalysisPara {
    PageAnalysisPara() = default;
    PageAnalysisPara(const PageAnalysisPara&) = default;
    PageAnalysisPara& operator=(const PageAnalysisPara&) = default;

    SauvolaPara sauvolaPara_;
    TestBlobFilterPara testBlobFilterPara_;
    TextPictureSeperatorPara textPictureSeperatorPara_;
};

}  // namespace geometric
