// The multi-scale binarization (method 1): a Sauvola-type threshold at several scales of an
// image pyramid, each with the same window in its own pixels, so that coarse scales see
// large print that the window would split at full resolution.
//
// Blobs found at a scale that fit its size range are painted with the scale into a scale
// map; unpainted places take the scale of the nearest painted blob; every page pixel is then
// thresholded with the threshold its scale computed for it. Used by the quality evaluator,
// the corrector's binarized output and the page analyses.
#pragma once

#include <boost/shared_ptr.hpp>
#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "common/image/kernel_path.h"
#include "geometric/binarization/binarization.h"
#include "geometric/binarization/character_size_estimation.h"
#include "geometric/binarization/image_matrix.h"
#include "geometric/binarization/omin_para.h"
#include "geometric/filters/image_pyramid.h"

namespace geometric {

class OVELIN_API OminBinarization : public Binarization {
public:
    // One threshold map per scale visited, finest first.
    using ThresholdMaps = std::vector<boost::shared_ptr<Image<unsigned char>>>;

    // The window of the first scale and the smallest blob height (in pixels of the first
    // scale) that coarser scales keep.
    struct ScaleWindow {
        int window;
        int minimumSize;
    };

    // Throws Geometricexception("the output image is empty") when output is null.
    OminBinarization(const common::Image* input, common::BasicImage* output);
    // No images; the caller sets input_ and output_ before running.
    OminBinarization();
    // Copies share the pyramid.
    OminBinarization(const OminBinarization&);
    OminBinarization& operator=(const OminBinarization&);
    ~OminBinarization() override;

    // Binarizes the grey page into output_ (zero-filled binary of the page's size); the
    // page's first and last rows and columns stay white. A page whose larger side is at most
    // smallPageSide_ sets firstScale_ to 0, and the object keeps that for later runs. With
    // estimateCharacterSize_ the window comes from the library's character-size estimation
    // of the page and its pyramid; a failed or weak estimate adds 2 to lastScale_ (kept for
    // later runs). True. Throws Geometricexception when grey is not grey, when output_ is not
    // a binary image of its size, when firstScale_ lies outside 0 to
    // OminPara::kCoarsestScale, and whatever the estimation throws.
    bool run_binarization_imp(common::Image* grey) override;

    // The character size the window comes from: 35 unless an estimate replaced it.
    int obtain_rough_character_size() const;

    // win = characterSize / 2^firstScale, made odd by adding 1, at least 1; minimumSize =
    // trunc(1.5 win).
    static ScaleWindow scale_window(int characterSize, int firstScale);

    OminPara ominPara_;

protected:
    // The steps of a run, in the order the run takes them.
    void adjust_parameters_from_inputs(common::Image* grey);
    bool create_image_pyramid(common::Image* grey);
    void estimate_window_size(const common::Image& grey);
    void adjust_parameters_from_estimated_character();
    void multi_scale_binarization(const common::Image& grey);

    // The image of scale s: the page for 0, else pyramid level s, made (and kept in the
    // pyramid) from the level before when the pyramid does not reach that far.
    const common::Image& chose_current_scale_img(const common::Image& grey, int scale);
    // Resets binary to the scale image's size and fills thresholds: T = trunc(m k 0.0078 d +
    // (1 - k) m), held to 0 to 255, where the pixel is at most brightLimit_ and m / (d + 1e-10)
    // is below flatnessLimit_, else 1; a pixel below its T is black. The window travels in
    // the matrices; window and flag are not read.
    void perform_sauvola_binarization(const common::Image& scaleImage, const Image<double>& mean,
                                      const Image<double>& deviation, Image<unsigned char>& thresholds,
                                      common::BasicImage& binary, int window, double k, bool flag);
    // Map bytes where the first threshold map holds 1 become 255 (no statistical threshold).
    void initialize_scale_denotion_maps(common::Image& map, const ThresholdMaps& thresholds);
    // Paints the blobs of binary that fit scale s into map with the value s + 1, enlarged to
    // the map's scale, and erases from binary those too low for s. True when some blob had
    // more pixels than the scale's maximum.
    bool analyze_binary_image(common::Image& binary, common::Image& map, int scale, int minimumSize);
    // The map's frame becomes 255; every 0 reached from a painted byte through 0 bytes takes
    // the value the breadth-first wave (eight neighbours) brings first. 255 never spreads.
    void propagate_image(common::Image& map);
    // The map's first and last rows and columns copy their inner neighbours.
    void post_process_scale_boundary(common::Image& map);
    // Bytes still 0 take the first scale.
    void post_process_scale_empty_pixels(common::Image& map);
    // Sets the black bits of output_ for the rows and columns inside the page's frame: a
    // pixel is black when its grey value is below the threshold its scale in the map holds
    // for it; 255 leaves it white.
    void create_binary_image_from_scale(const common::Image& grey, const common::Image& map,
                                        const ThresholdMaps& thresholds);

    boost::shared_ptr<ImagePyramid> pyramid_;
    EstimatedCharacter estimatedCharacter_;
};

// Sets bit x (most significant bit first) of the binary row `bits` where grey[x] <
// thresholds[x], for x < width; the other bits are kept. Both kernel paths set the same bits.
void mark_below_thresholds(const unsigned char* grey, const unsigned char* thresholds, int width, unsigned char* bits,
                           common::KernelPath path = common::KernelPath::fastest);

}  // namespace geometric
