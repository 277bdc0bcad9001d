// TextBlobFilter: the two text lists of a page analysis and the selections made on them.
//
// The regular list holds the blobs taken as body text, the irregular list those set aside by
// the area test (or by a classification). The horizontal selection, the common end of the
// page analyses, drops blobs at the page border and keeps the blobs of body-text size; the
// vertical selection turns slim near-vertical blobs into line pieces for the vertical
// vanishing point; the bottom-point queries feed the text lines of the feature stage.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/components/text_blob.h"
#include "geometric/pageanalysis/page_analysis_para.h"
#include "geometric/primitives/geobox.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base_points.h"

namespace geometric {

class OVELIN_API TextBlobFilter {
public:
    // Result of the vertical selection: which pass produced the line pieces.
    enum SlimBlobOutput : std::int32_t {
        NO_SLIM_BLOB_LINES = 0,      // fewer than 2 line pieces after all passes
        FIRST_PASS_SLIM_BLOBS = 1,   // the first pass gave more than 2
        SECOND_PASS_SLIM_BLOBS = 2,  // the second pass (eccentricity lowered by 0.04) gave more than 5
        THIRD_PASS_SLIM_BLOBS = 3,   // the third pass, over the irregular list, ended with at least 2
    };

    // Default parameters, empty lists, size 0 x 0.
    TextBlobFilter();
    TextBlobFilter(const TextBlobFilter&) = default;
    TextBlobFilter& operator=(const TextBlobFilter&) = default;

    // Empties both lists (before an analysis fills them anew).
    void clear_blobs();

    // Removes the regular blobs touching the page border, then moves every regular blob whose
    // pixel count lies outside [reference x lowerAreaFactor_, reference x upperAreaFactor_]
    // to the irregular list, which is emptied first. The reference is the mean (or, with
    // useMedianArea_, the median) pixel count of the blobs above minReferenceArea_; with no
    // such blob there is no reference and every blob stays. True when more than
    // minTextBlobNumber_ blobs stay regular (compared as unsigned).
    bool select_blob_for_horizontal_vp();

    // Line pieces through slim near-vertical blobs, appended to lines with their
    // eccentricities: pass 1 over the regular list; when it leaves 2 entries or fewer, both
    // vectors are emptied and pass 2 runs with the eccentricity limit lowered by 0.04; when
    // that gives 5 or fewer, pass 3 adds those of the irregular list at the first limit.
    SlimBlobOutput select_blob_for_vertical_vp(std::vector<GeolineBasePoints<float>>& lines,
                                               std::vector<double>& eccentricities) const;

    // Reference areas over the regular blobs with more than minReferenceArea_ pixels: the
    // float mean (NaN when there is none) and the element at index n / 2 after ordering
    // (the upper middle; 0 when there is none).
    float obtain_text_area_mean() const;
    int obtain_text_area_median() const;

    // Appends ((minX_ + maxX_) / 2, maxY_) of every regular box, in list order.
    void obtain_regular_text_bottom_centers(std::vector<Geocoordinate<float>>& out) const;
    // out gets one entry per point: (minX_, maxY_) of the first regular box holding the point,
    // or (0, 0).
    void obtain_regular_text_bottom_left(const std::vector<Geocoordinate<float>>& points,
                                         std::vector<Geocoordinate<float>>& out) const;
    // out gets one entry per point: (0, 0) when no regular box holds it; otherwise the text is
    // followed to the right through the irregular blobs on the found box's rows, in windows
    // of gap + 0.5 (truncated) columns from the box's right side, while a window has a hit,
    // and the entry is (maxX_, maxY_) of the rightmost hit, or of the found box without one.
    // A gap below 0.5 gives a window that cannot advance: the search is then its first window.
    void obtain_regular_text_bottom_right(const std::vector<Geocoordinate<float>>& points,
                                          std::vector<Geocoordinate<float>>& out, float gap) const;

    int obtain_regular_text_number() const;
    // Regular plus irregular blobs.
    int obtain_all_blob_size() const;

    TestBlobFilterPara testBlobFilterPara_;
    std::list<TextBlob> regularTextBlobs_;
    std::list<TextBlob> irregularTextBlobs_;
    std::int32_t width_;  // of the analysed page
    std::int32_t height_;

private:
    void filter_by_proximity();
    // Both bounds inclusive; a NaN bound keeps every blob.
    void filter_by_area(float lower, float upper);
    // The box touches the page's first or last column or row.
    bool near_the_border(const Geobox<int>& box) const;
    // Pixel counts of the regular blobs above minReferenceArea_, in list order.
    std::vector<std::uint32_t> reference_counts() const;
    // The first regular blob whose box holds the point (compared in float), or null.
    const TextBlob* regular_blob_holding(const Geocoordinate<float>& point) const;
};

}  // namespace geometric
