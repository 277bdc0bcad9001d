/*
 * Finds text blobs by area alone: the page is made binary if needed, dilated and split into
 * connected components, and components far from the mean area are set aside. The limits come from
 * the blobs of the page itself, so they follow its text size. Everything found ends in one
 * TextBlobCollector, with accepted blobs in textBlobs_ and the others in rejectedBlobs_.
 */
#include "geometric/pageanalysis/second_generation/area_pageanalysis.h"

#include <iterator>
#include <list>
#include <utility>

#include "geometric/components/connected_component_calculator.h"
#include "geometric/morphology/geo_morph_iterative_dilation.h"

namespace geometric_test {

// The factory is consulted only for pages that are not binary, so it may be null when all pages
// are.
AreaPageanalysis::AreaPageanalysis(boost::shared_ptr<PageAnalysisComponentFactory> factory)
    : dilationIterations_(2),
      minReferenceArea_(3),
      lowerAreaFactor_(0.3f),
      upperAreaFactor_(5.0f),
      factory_(std::move(factory)) {}

AreaPageanalysis::~AreaPageanalysis() = default;

boost::shared_ptr<TextBlobCollector> AreaPageanalysis::perform_page_analysis(const common::Image& page) {
    common::BasicImage binarized;
    const common::Image* work = &page;
    if (page.image_type() != common::IMAGE_BINARY) {
        common::BasicImage* grey = nullptr;
        // Without a binarization the result is a null pointer, not an empty collector, so callers
        // must test it.
        if (!fetch_binary_and_gray_image(dynamic_cast<const common::BasicImage&>(page), binarized, &grey))
            return boost::shared_ptr<TextBlobCollector>();
        work = &binarized;
    }
    if (dilationIterations_ > 0)
        geometric::GeoMorphIterativeDilation(dilationIterations_, true)
            .dilate_image_iterative(dynamic_cast<const common::BasicImage&>(*work));

    boost::shared_ptr<geometric::ConnectedComponentCalculator> calculator(
        new geometric::ConnectedComponentCalculator());
    // The collector shares ownership of the calculator, which therefore outlives this call.
    boost::shared_ptr<TextBlobCollector> collector(new TextBlobCollector(calculator));
    // The components must be formed before their blobs can be collected.
    calculator->formulate_connected_components(*work);
    calculator->calculate_feature_blobs(*work, collector->textBlobs_);
    classify_blobs_based_on_area_constrains(*collector);
    return collector;
}

void AreaPageanalysis::classify_blobs_based_on_area_constrains(TextBlobCollector& collector) const {
    float lower = 0.0f;
    float upper = 0.0f;
    // Both limits are fixed before any blob is moved, so rejections do not shift the mean.
    obtain_area_constrains_parameters(lower, upper, collector);
    filter_by_area_constrains(lower, upper, collector);
}

// Box maxima are inclusive, so at width 100 a blob touches the right edge at 99. These blobs are
// erased, not moved to rejectedBlobs_.
void AreaPageanalysis::remove_text_pixels_near_image_edges(int width, int height, TextBlobCollector& collector) const {
    collector.textBlobs_.remove_if([&](const geometric::TextBlob& blob) {
        return blob.box.minX_ == 0 || blob.box.maxX_ == width - 1 || blob.box.minY_ == 0 ||
               blob.box.maxY_ == height - 1;
    });
}

bool AreaPageanalysis::fetch_binary_and_gray_image(const common::BasicImage& page, common::BasicImage& binary,
                                                   common::BasicImage** grey) const {
    *grey = nullptr;
    if (page.image_type() == common::IMAGE_BINARY) {
        binary = page;
        return true;
    }
    if (!factory_ || !factory_->binarization_) return false;
    geometric::Binarization& binarizer = *factory_->binarization_;
    // The binarizer belongs to the shared factory, so input and output are set anew for each run;
    // the grey image is fetched only after the run.
    binarizer.input_ = &page;
    binarizer.output_ = &binary;
    binarizer.run_binarization();
    binarizer.obtain_grayscale_img(grey);
    return true;
}

void AreaPageanalysis::obtain_area_constrains_parameters(float& lower, float& upper,
                                                         const TextBlobCollector& collector) const {
    // A mean of 40 pixels gives limits of about 12 and 200, so blobs of 8 or 250 pixels are
    // rejected.
    const float mean = collector.obtain_text_area_mean(minReferenceArea_);
    lower = mean * lowerAreaFactor_;
    upper = mean * upperAreaFactor_;
}

void AreaPageanalysis::filter_by_area_constrains(float lower, float upper, TextBlobCollector& collector) const {
    std::list<geometric::TextBlob>& texts = collector.textBlobs_;
    for (auto it = texts.begin(); it != texts.end();) {
        const float pixels = static_cast<float>(it->pixel_count);
        if (pixels < lower || pixels > upper) {
            // Taken before the splice, which moves the node into the other list; stepping from it
            // afterwards would walk rejectedBlobs_. The blob is relinked without being copied.
            auto next = std::next(it);
            collector.rejectedBlobs_.splice(collector.rejectedBlobs_.end(), texts, it);
            it = next;
        } else {
            ++it;
        }
    }
}

}  // namespace geometric_test
