// ResolutionEstimator: the size in pixels of a page's body-text characters, read from the
// histograms of its text blobs' heights and widths.
//
// The multi-scale binarization asks it for the window (through CharacterSizeEstimation). The
// text blobs of a down-sampled pyramid level are found by the second-generation
// ground-disparity analysis, redrawn and measured; the most convincing peak of each histogram
// gives a size, scaled back by 2 to the power of the level. Without a convincing peak the
// size falls back to one chosen by the page's larger side.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/binarization/character_size_estimation.h"

namespace geometric {

class Pageanalysis;

class OVELIN_API ResolutionEstimator : public CharacterSizeEstimation {
public:
    using EstimatedCharacter = geometric::EstimatedCharacter;
    using CharacterEstOutput = EstimatedCharacter::CharacterEstOutput;

    // The peak of one histogram.
    struct OVELIN_API CharacterInfo {
        CharacterInfo();
        bool scendersFound_;      // the body peak stands apart from smaller structures
        std::int32_t peakCount_;  // count of the body peak; both counts when two peaks merge
        std::int32_t bestPeakCount_;
        std::int32_t secondPeakCount_;  // 0 when there is none
        std::int32_t characterSize_;    // odd, full-resolution pixels
        std::int32_t totalCount_;       // blobs when the search starts; the main histogram's sum after
        std::int32_t dimension_;        // 0 heights, 1 widths
        std::int32_t level_;            // pyramid level: the scale is 2 to its power
    };

    // maxLevel: the number of levels of the caller's pyramid (its coarsest level). Sizes
    // from 15 to 205 pixels; a peak needs 5 percent of the blobs to count without a second
    // search.
    explicit ResolutionEstimator(int maxLevel);
    ResolutionEstimator(const ResolutionEstimator&) = default;
    ResolutionEstimator& operator=(const ResolutionEstimator&) = default;
    ~ResolutionEstimator() override;

    // Estimates on the coarsest level, then (after a failure) on the level below or the page
    // itself; a failed estimate sets the size by the page's larger side L: 25 below 2000, 35
    // below 2500, 45 below 3000, 55 below 4000, else 65. Writes the outcome to out. Throws
    // std::bad_cast when an image measured is not a BasicImage, Geometricexception when
    // levels holds more than 6 images, and whatever the analysis and binarization throw.
    CharacterEstOutput estimate_character_size(const common::Image& page,
                                               const std::vector<boost::shared_ptr<common::BasicImage>>& levels,
                                               EstimatedCharacter& out) override;
    // One estimate on an image of pyramid level 0 to 6 (Geometricexception otherwise). FAILED,
    // out untouched, when the image holds no text blob; else out gets the outcome and, unless
    // the estimate is weak and out already holds a size, the size.
    CharacterEstOutput estimate_character_size(const common::Image& image, int level, EstimatedCharacter& out);
    // The same estimate from the boxes of the analysis' regular blobs.
    CharacterEstOutput estimate_character_size(Pageanalysis* analysis, int level, EstimatedCharacter& out);

    std::int32_t minCharacterSize_;
    std::int32_t maxCharacterSize_;
    float minPeakShare_;
    std::int32_t maxLevel_;

private:
    // The text image's blob heights and widths (box sizes, in labelling order), optionally
    // after a 3 x 3 dilation; returns the number of blobs.
    int retrieve_blob_dimension_histogram(const common::Image& image, std::vector<int>& heights,
                                          std::vector<int>& widths, bool dilate) const;
    // Steps shared by the image and the analysis estimates, from the two dimension lists on.
    CharacterEstOutput estimate_from_dimensions(const std::vector<int>& heights, const std::vector<int>& widths,
                                                int level, EstimatedCharacter& out) const;
    void estimate_character_size_via_histogram(const std::vector<int>& dimensions, CharacterInfo& info, int minSize,
                                               int maxSize, bool bodyShift, bool smooth) const;
    // small counts the sizes 0 to lo - 1 (bin 0 then copies bin 1), main the sizes lo to hi;
    // larger ones are not counted. smooth averages each over three neighbouring bins.
    void create_inferring_histograms(const std::vector<int>& dimensions, int lo, int hi, std::vector<int>& small,
                                     std::vector<int>& main, bool smooth) const;
    int search_bodytext_peak_in_histogram(const std::vector<int>& histogram, int offset, bool bodyShift,
                                          CharacterInfo& info) const;
    void search_scenders_peak_in_histogram(const std::vector<int>& histogram, CharacterInfo& info) const;
    // The outcome of the heights and widths peaks, and the size it sets in out.
    CharacterEstOutput combine(const CharacterInfo& heights, const CharacterInfo& widths,
                               EstimatedCharacter& out) const;
    bool is_weak(const CharacterInfo& info) const;
    bool at_top_level(const CharacterInfo& info) const;
};

}  // namespace geometric
