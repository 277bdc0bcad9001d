// Pageanalysis: base of the page analyses that look for the blobs of body text on a page.
//
// A concrete analysis is built on borrowed pages, run once (run_page_analysis fills the
// filter's regular list and usually ends with its horizontal selection), then queried: text
// images, the mean text box and the spatial resolution read from it, bottom points of the
// text boxes and slim-blob line pieces. The queries read only the blob lists and the page
// size stored at construction, never the pages; the blobs point into a component calculator
// held by the analysis, so the analysis must outlive every use of its blobs.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/pageanalysis/text_blob_filter.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/geoline_base_points.h"

namespace geometric {

class OVELIN_API Pageanalysis {
public:
    // Keeps both pages (not owned; output may be null) and stores the input's size in the
    // filter. Throws Geometricexception("the page to analyse is missing") for a null input.
    Pageanalysis(const common::Image* input, common::Image* output);
    Pageanalysis(const Pageanalysis&) = default;
    Pageanalysis& operator=(const Pageanalysis&) = default;
    virtual ~Pageanalysis();

    // True when enough text blobs were found.
    virtual bool run_page_analysis() = 0;

    // out becomes a white binary image of the page's size at 300 x 300 dpi with the regular
    // (normal), the irregular, or all blobs drawn black. Return 0.
    int obtain_normal_text_image(common::BasicImage& out) const;
    int obtain_irregular_text_image(common::BasicImage& out) const;
    int obtain_all_text_image(common::BasicImage& out) const;

    // Mean inclusive width and height of the regular boxes, in unsigned integer division;
    // 0 x 0 without regular blobs.
    void obtain_average_bounding_box(int& width, int& height) const;
    // The mean box height read as 22 pixels at 300 dpi: trunc(height / 22.0 x 300.0);
    // 0 without regular blobs.
    int obtain_spatial_resolution() const;

    // The filter's bottom-point queries; always true.
    bool obtain_regular_text_bottom_centers(std::vector<Geocoordinate<float>>& out) const;
    bool obtain_regular_text_bottom_left(const std::vector<Geocoordinate<float>>& points,
                                         std::vector<Geocoordinate<float>>& out) const;
    bool obtain_regular_text_bottom_right(const std::vector<Geocoordinate<float>>& points,
                                          std::vector<Geocoordinate<float>>& out, float gap) const;

    // The filter's vertical selection.
    TextBlobFilter::SlimBlobOutput run_slim_blob_searching(std::vector<GeolineBasePoints<float>>& lines,
                                                           std::vector<double>& eccentricities) const;

    const common::Image* input_;
    common::Image* output_;
    TextBlobFilter textBlobFilter_;

private:
    void draw_blobs(const std::list<TextBlob>& blobs, common::BasicImage& out) const;
};

}  // namespace geometric
