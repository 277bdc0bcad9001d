/*
 * Labels the connected components of a binary image, passes over the small ones and returns the
 * contours and boxes of the rest as parallel vectors. Results are appended, so a caller that wants
 * the blobs of one image alone starts with empty vectors.
 */
#include "geometric/pagesides/analysis_blob_extractor.h"

#include <memory>

#include "geometric/components/connected_component_calculator.h"

namespace geometric_test {

int AnalysisBlobExtractor::extract_analysis_blobs(const common::Image& image,
                                                  std::vector<std::vector<geometric::Geocoordinate<int>>>& contours,
                                                  std::vector<geometric::Geobox<int>>& boxes) {
    const common::BasicImage& binary = dynamic_cast<const common::BasicImage&>(image);
    const float width = static_cast<float>(binary.width());
    const float height = static_cast<float>(binary.height());
    const float min_area = height * (width * areaFraction_);
    const float min_width = width * widthFraction_;
    const float min_height = height * heightFraction_;

    const auto calculator = std::make_unique<geometric::ConnectedComponentCalculator>();
    calculator->formulate_connected_components(binary);
    std::vector<int> xs, ys;
    for (geometric::BinaryConnectedComponentIterator blob = calculator->begin(); blob != calculator->end(); ++blob) {
        const geometric::Geobox<int> box = blob->get_bounding_box();
        // A blob is dropped only when all three measures fall short. On a 1000 x 800 image the
        // limits are 80000, 50 and 40, so a 60 x 5 bar stays because of its width.
        if (static_cast<float>(box.width() * box.height()) < min_area && static_cast<float>(box.width()) < min_width &&
            static_cast<float>(box.height()) < min_height) {
            continue;
        }
        xs.clear();
        ys.clear();
        blob->get_boundary(xs, ys, true);
        std::vector<geometric::Geocoordinate<int>> contour(xs.size());
        for (std::size_t k = 0; k < xs.size(); ++k) contour[k] = geometric::Geocoordinate<int>(xs[k], ys[k]);
        // Contour and box are appended together, which keeps the indexes of both vectors in step.
        contours.push_back(std::move(contour));
        boxes.push_back(box);
    }
    return 0;
}

}  // namespace geometric_test
