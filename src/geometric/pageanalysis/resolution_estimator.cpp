/*
 * Estimates the body-text character size by building one histogram of blob heights and one of
 * widths, choosing a body peak in each and letting combine weigh the two. The pyramid overload
 * picks the level and the fallback, while the image and analysis overloads collect dimensions and
 * meet in estimate_from_dimensions. Bins count pixels of the measured level; a size is scaled to
 * the full page once its peak is chosen. A CharacterInfo carries the findings for one histogram,
 * and its body peak must be known before scenders are sought. Because out lives across a retry, a
 * size from the first level can survive a weak second estimate.
 */
#include "geometric/pageanalysis/resolution_estimator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>

#include "common/image/geometricexception.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/morphology/geo_morphological.h"
#include "geometric/pageanalysis/pageanalysis.h"
#include "geometric/pageanalysis/pageanalysis_messages.h"
#include "geometric/pageanalysis/second_generation/page_analysis_component_factory.h"
#include "geometric/pageanalysis/second_generation/quen_page_analysis.h"

namespace geometric {

namespace {

// Pixels per side of level k relative to the page.
constexpr int kScales[7] = {1, 2, 4, 8, 16, 32, 64};
// Also the last valid index of kScales, so the two must change together.
constexpr int kCoarsestLevel = 6;

// Besides giving the scale, this is the range check for levels: the estimates call it first so
// that a bad level throws before any work.
int scale_of(int level) {
    if (level < 0 || level > kCoarsestLevel) throw Geometricexception(pageanalysis_messages::kPyramidLevelOutOfRange);
    return kScales[level];
}

// An even size goes up by one, so 24 becomes 25 while 25 stays.
int made_odd(int size) { return size % 2 == 0 ? size + 1 : size; }

// The size a failed estimate falls back to, by the page's larger side.
int fallback_size(int larger_side) {
    if (larger_side < 2000) return 25;
    if (larger_side < 2500) return 35;
    if (larger_side < 3000) return 45;
    if (larger_side < 4000) return 55;
    return 65;
}

int sum_of(const std::vector<int>& histogram) { return std::accumulate(histogram.begin(), histogram.end(), 0); }

// Count-weighted mean size of two peaks, in integers, made odd.
int merged_size(const ResolutionEstimator::CharacterInfo& a, const ResolutionEstimator::CharacterInfo& b) {
    // Sizes 21 and 41 with counts 30 and 10 give 1040 / 40 = 26, made odd as 27. At least one
    // count must be positive, which holds in combine because both peaks were found.
    return made_odd((a.characterSize_ * a.peakCount_ + b.characterSize_ * b.peakCount_) /
                    (a.peakCount_ + b.peakCount_));
}

ResolutionEstimator::CharacterEstOutput dimension_outcome(const ResolutionEstimator::CharacterInfo& info) {
    return info.dimension_ == 1 ? EstimatedCharacter::FROM_WIDTHS : EstimatedCharacter::FROM_HEIGHTS;
}

}  // namespace

// The caller owns the result and sees it only through the base interface. level_count becomes
// maxLevel_, so it should equal the number of levels later passed to the estimate.
std::unique_ptr<CharacterSizeEstimation> make_character_size_estimation(int level_count) {
    return std::unique_ptr<CharacterSizeEstimation>(new ResolutionEstimator(level_count));
}

// The default scendersFound_ of false doubles as the mark of a histogram without a body peak,
// because the search then returns early and combine reads only this flag to rule the dimension
// out.
ResolutionEstimator::CharacterInfo::CharacterInfo()
    : scendersFound_(false),
      peakCount_(0),
      bestPeakCount_(0),
      secondPeakCount_(0),
      characterSize_(0),
      totalCount_(0),
      dimension_(0),
      level_(0) {}

// maxLevel_ decides which level counts as the coarsest. A weak result there is reported as FAILED,
// which makes the pyramid overload try a finer level; below it the same result is accepted as
// WEAK.
ResolutionEstimator::ResolutionEstimator(int maxLevel)
    : minCharacterSize_(15), maxCharacterSize_(205), minPeakShare_(0.05f), maxLevel_(maxLevel) {}

ResolutionEstimator::~ResolutionEstimator() = default;

ResolutionEstimator::CharacterEstOutput ResolutionEstimator::estimate_character_size(
    const common::Image& page, const std::vector<boost::shared_ptr<common::BasicImage>>& levels,
    EstimatedCharacter& out) {
    const int n = static_cast<int>(levels.size());
    if (n > kCoarsestLevel) throw Geometricexception(pageanalysis_messages::kPyramidTooDeep);
    CharacterEstOutput outcome;
    if (n == 0) {
        outcome = estimate_character_size(page, 0, out);
    } else {
        // levels[k - 1] holds pyramid level k, and the page itself is level 0, so the coarsest
        // image has level n.
        outcome = estimate_character_size(*levels[static_cast<std::size_t>(n - 1)], n, out);
        if (outcome == EstimatedCharacter::FAILED) {
            // Only one finer level is tried: with three levels, level 3 and then level 2, never
            // level 1 or the page. out is not reset in between, so a size stored by the failed
            // attempt is kept if this one is weak.
            outcome = n >= 2 ? estimate_character_size(*levels[static_cast<std::size_t>(n - 2)], n - 1, out)
                             : estimate_character_size(page, 0, out);
        }
    }
    out.outcome_ = outcome;
    // Overwrites whatever size a failed attempt left in out. The full page is measured here, not a
    // level, so a 2480 x 3508 page gets 55.
    if (outcome == EstimatedCharacter::FAILED)
        out.characterSize_ = fallback_size(std::max(page.width(), page.height()));
    return outcome;
}

ResolutionEstimator::CharacterEstOutput ResolutionEstimator::estimate_character_size(const common::Image& image,
                                                                                     int level,
                                                                                     EstimatedCharacter& out) {
    // Called for its range check alone.
    scale_of(level);
    const boost::shared_ptr<geometric_test::PageAnalysisComponentFactory> factory(
        new geometric_test::PageAnalysisComponentFactory(PAGE_ANALYSIS_MULTI_SCALE_FIRST));
    geometric_test::QuenPageAnalysis analysis(factory);
    const boost::shared_ptr<geometric_test::TextBlobCollector> collector = analysis.perform_page_analysis(image);
    common::BasicImage text;
    collector->obtain_text_image(text, image.width(), image.height());
    std::vector<int> heights, widths;
    // Returning here keeps out untouched and spares the later steps an empty list.
    if (retrieve_blob_dimension_histogram(text, heights, widths, false) == 0) return EstimatedCharacter::FAILED;
    return estimate_from_dimensions(heights, widths, level, out);
}

// Runs no analysis of its own: it reads the regular blobs the given analysis already holds, so
// that analysis must have been performed before, on an image of the stated level.
ResolutionEstimator::CharacterEstOutput ResolutionEstimator::estimate_character_size(Pageanalysis* analysis, int level,
                                                                                     EstimatedCharacter& out) {
    scale_of(level);
    if (analysis == nullptr) throw Geometricexception(pageanalysis_messages::kAnalysisMissing);
    const std::list<TextBlob>& blobs = analysis->textBlobFilter_.regularTextBlobs_;
    if (blobs.empty()) return EstimatedCharacter::FAILED;
    std::vector<int> heights, widths;
    for (const TextBlob& blob : blobs) {
        heights.push_back(blob.box.height());
        widths.push_back(blob.box.width());
    }
    return estimate_from_dimensions(heights, widths, level, out);
}

int ResolutionEstimator::retrieve_blob_dimension_histogram(const common::Image& image, std::vector<int>& heights,
                                                           std::vector<int>& widths, bool dilate) const {
    common::BasicImage dilated;
    // measured points either at the caller's image or at the local dilated copy, and both
    // calculator calls must get that same image, since the second reads the components formed by
    // the first.
    const common::Image* measured = &image;
    if (dilate) {
        GeoMorphological::dilate_xy(image, dilated);
        measured = &dilated;
    }
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(*measured);
    heights.clear();
    widths.clear();
    calculator.calculate_blob_dimensions(*measured, heights, widths);
    return static_cast<int>(heights.size());
}

// Treats heights and widths as two independent samples with the same size limits; which height
// belongs to which width plays no part. totalCount_ starts as the number of blobs, including those
// too small or too large for the main histogram, so that a peak's share is taken of all blobs.
ResolutionEstimator::CharacterEstOutput ResolutionEstimator::estimate_from_dimensions(const std::vector<int>& heights,
                                                                                      const std::vector<int>& widths,
                                                                                      int level,
                                                                                      EstimatedCharacter& out) const {
    CharacterInfo height_info;
    height_info.totalCount_ = static_cast<int>(heights.size());
    height_info.dimension_ = 0;
    height_info.level_ = level;
    estimate_character_size_via_histogram(heights, height_info, minCharacterSize_, maxCharacterSize_, false, false);
    CharacterInfo width_info;
    width_info.totalCount_ = static_cast<int>(widths.size());
    width_info.dimension_ = 1;
    width_info.level_ = level;
    estimate_character_size_via_histogram(widths, width_info, minCharacterSize_, maxCharacterSize_, false, false);
    out.outcome_ = combine(height_info, width_info, out);
    return out.outcome_;
}

// Finds the body peak among plausible sizes, then looks below it for smaller structures that
// confirm it. A thin peak leads to a second search among smaller sizes. Without a body peak, info
// keeps scendersFound_ false and its size 0.
void ResolutionEstimator::estimate_character_size_via_histogram(const std::vector<int>& dimensions, CharacterInfo& info,
                                                                int minSize, int maxSize, bool bodyShift,
                                                                bool smooth) const {
    const int scale = scale_of(info.level_);
    // The limits are scaled down to the level: at level 2, 15 to 205 become bins 3 to 51. The
    // floor of 2 guarantees that the small histogram has the bins 0 and 1 that its set-up reads.
    const int lo = std::max(minSize / scale, 2);
    const int hi = maxSize / scale;
    std::vector<int> small, main;
    create_inferring_histograms(dimensions, lo, hi, small, main, smooth);

    // Saved because totalCount_ is replaced below by the sum of the main histogram, which is_weak
    // needs, while the thin-peak test needs the share of all blobs.
    const int blobs = info.totalCount_;
    const int peak = search_bodytext_peak_in_histogram(main, lo, bodyShift, info);
    if (peak == 0) return;
    info.totalCount_ = sum_of(main);

    // small ends at lo - 1 and main starts at lo, so joined they make the bin index equal to the
    // size. The body peak is the last bin, and the scender search skips the last bin, so the peak
    // cannot confirm itself.
    std::vector<int> extended = small;  // sizes 0 to the peak
    extended.insert(extended.end(), main.begin(), main.begin() + (peak - lo + 1));
    search_scenders_peak_in_histogram(extended, info);

    // With 400 blobs a peak of 15 is thin (0.0375) and one of 20 is not (0.05). blobs cannot be
    // zero here, since a peak was found.
    const bool thin_peak = static_cast<float>(info.peakCount_) / static_cast<float>(blobs) < minPeakShare_;
    // The coarsest level of a pyramid is left out of the second search, but level 0 is always
    // allowed it.
    if ((info.level_ != maxLevel_ || info.level_ == 0) && info.scendersFound_ && thin_peak) {
        CharacterInfo candidate = info;
        // The second search starts at half the minimum size: 7 at level 0, 3 at level 1, 1 at
        // level 2 and 0 from level 3 on. Passing half as the offset keeps the reported positions
        // equal to sizes.
        const int half = std::max(static_cast<int>(minSize * 0.5 / scale), 0);
        const std::vector<int> sub(extended.begin() + half, extended.end());
        candidate.totalCount_ = sum_of(sub);
        const int second_peak = search_bodytext_peak_in_histogram(sub, half, bodyShift, candidate);
        if (second_peak > 0) {
            search_scenders_peak_in_histogram(std::vector<int>(extended.begin(), extended.begin() + second_peak + 1),
                                              candidate);
            // The smaller peak wins only if it has scenders of its own and either reaches the
            // minimum share or has more than five times the count of the first. Work is done on a
            // copy so that a rejected candidate leaves info intact.
            if (candidate.scendersFound_ &&
                (static_cast<float>(candidate.peakCount_) / static_cast<float>(blobs) >= minPeakShare_ ||
                 static_cast<float>(candidate.peakCount_) / static_cast<float>(info.peakCount_) > 5.0f))
                info = candidate;
        }
    }
}

void ResolutionEstimator::create_inferring_histograms(const std::vector<int>& dimensions, int lo, int hi,
                                                      std::vector<int>& small, std::vector<int>& main,
                                                      bool smooth) const {
    small.assign(static_cast<std::size_t>(lo), 0);
    // When the scaled maximum falls below lo, the main histogram is empty rather than given a
    // negative length.
    main.assign(static_cast<std::size_t>(std::max(hi - lo + 1, 0)), 0);
    for (const int d : dimensions) {
        if (d < 0) continue;
        if (d < lo) {
            ++small[static_cast<std::size_t>(d)];
        } else if (d <= hi) {
            ++main[static_cast<std::size_t>(d - lo)];
        }
    }
    // Sizes of 0 are overwritten. With bins 0 and 1 equal, bin 1 cannot be a strict peak in the
    // scender search, so specks of one pixel do not pass for smaller structures.
    small[0] = small[1];
    if (!smooth) return;

    // Three-bin means in integers, in place from left to right; the two histograms meet at
    // their ends.
    const int main_size = static_cast<int>(main.size());
    // Each mean uses the left neighbour already averaged: 0, 9, 0, 9 becomes 0, 3, 4, 9 before the
    // ends are treated.
    if (main_size >= 3)
        for (int i = 1; i <= main_size - 2; ++i) main[i] = (main[i - 1] + main[i] + main[i + 1]) / 3;
    if (main_size >= 2) {
        main[0] = (main[0] + main[1] + small.back()) / 3;
        main[main_size - 1] = (main[main_size - 2] + 2 * main[main_size - 1]) / 3;
    }
    const int small_size = static_cast<int>(small.size());
    if (small_size >= 3)
        for (int i = 1; i <= small_size - 2; ++i) small[i] = (small[i - 1] + small[i] + small[i + 1]) / 3;
    small[0] = (small[1] + 2 * small[0]) / 3;
    small[small_size - 1] = (small[small_size - 2] + (main.empty() ? 0 : main[0]) + small[small_size - 1]) / 3;
}

// Picks the cheapest local maximum and keeps the runner-up. Returns its size in level pixels, or 0
// for none, which cannot be a real result because the first and last bins are never candidates. On
// success it fills the counts and the full-resolution size in info; on failure info is unchanged.
int ResolutionEstimator::search_bodytext_peak_in_histogram(const std::vector<int>& h, int offset, bool bodyShift,
                                                           CharacterInfo& info) const {
    const int size = static_cast<int>(h.size());
    if (size < 3) return 0;
    double best_cost = DBL_MAX, second_cost = DBL_MAX;
    int best = 0, second = 0;
    bool has_best = false;
    for (int i = 1; i <= size - 2; ++i) {
        const int c = h[i];
        // Equal neighbours are allowed, so a flat top yields a candidate for each of its inner
        // bins.
        if (c <= 0 || c < h[i - 1] || c < h[i + 1]) continue;
        int dl = c - h[i - 1];
        int dr = c - h[i + 1];
        // On a flat top the drop is measured one bin further out; if that bin is no lower either,
        // the whole count stands in for the drop.
        if (dl == 0 && i > 1) dl = h[i - 2] < c ? c - h[i - 2] : c;
        if (dr == 0 && i < size - 2) dr = h[i + 2] < c ? c - h[i + 2] : c;
        const int s = offset + i;
        // Tall, broad peaks at small sizes are cheap: the counts of three bins divide, while the
        // size enters through logarithms. Counts 2, 10, 4 around size 20 have drops 8 and 6 and
        // cost (ln 29 + 1 + ln 27) / 17, about 0.45. The added ones keep the logarithms and the
        // divisor positive.
        const double cost =
            (std::log(static_cast<double>(dl + 1 + s)) + 1.0 + std::log(static_cast<double>(dr + 1 + s))) /
            static_cast<double>(c + h[i + 1] + h[i - 1] + 1);
        if (cost < best_cost) {
            // The dethroned best becomes the runner-up, since it was cheaper than every candidate
            // before it.
            if (has_best) {
                second = best;
                second_cost = best_cost;
            }
            best = s;
            best_cost = cost;
            has_best = true;
        } else if (cost < second_cost) {
            second = s;
            second_cost = cost;
        }
    }
    if (!has_best) return 0;

    const int scale = scale_of(info.level_);
    const int best_count = h[best - offset];
    info.peakCount_ = info.bestPeakCount_ = best_count;
    if (second > 0) {
        const int second_count = h[second - offset];
        info.secondPeakCount_ = second_count;
        // Peaks one or two bins apart are taken as one split peak, so their counts are added.
        if (std::abs(best - second) < 3) {
            info.peakCount_ = best_count + second_count;
            // The half is added in level pixels, before scaling. Best 12 with count 10 and second
            // 10 with count 5 give 11.33 + 0.5, which at scale 4 is 47.3 and ends as 47.
            float m = static_cast<float>(best_count * best + second_count * second) /
                          static_cast<float>(best_count + second_count) +
                      0.5f;
            if (bodyShift) m -= 2.0f;
            info.characterSize_ = made_odd(static_cast<int>(m * static_cast<float>(scale)));
            // The caller cuts its histogram at the returned position. Returning the lower half of
            // the split peak keeps that half from being counted as a smaller structure below the
            // upper one.
            if (best > second) return second;
        }
    }
    // A single peak at 11 on scale 4 gives 44, made odd as 45.
    info.characterSize_ = made_odd((bodyShift ? best - 2 : best) * scale);
    return best;
}

// Expects a histogram that ends at the body peak, and info.bestPeakCount_ already set. The first
// pass accepts any strict local maximum below the peak.
void ResolutionEstimator::search_scenders_peak_in_histogram(const std::vector<int>& h, CharacterInfo& info) const {
    const int size = static_cast<int>(h.size());
    for (int i = 1; i <= size - 2; ++i) {
        if (h[i] >= 1 && h[i] > h[i - 1] && h[i] > h[i + 1]) {
            info.scendersFound_ = true;
            return;
        }
    }
    // Without such a maximum, a dip also counts if its count differs from the body peak's by at
    // least a fifth: for a peak of 10, a dip to 8 or less is enough.
    for (int i = 2; i <= size - 2; ++i) {
        if (h[i] <= h[i - 1] && h[i] <= h[i + 1] && std::abs(info.bestPeakCount_ - h[i]) >= 0.2 * info.bestPeakCount_) {
            info.scendersFound_ = true;
            return;
        }
    }
    info.scendersFound_ = false;
}

// Compares the two best peaks with the sum of the searched histogram. At level 2, counts 20 and 10
// of 200 give 0.15, below 0.17, so the peak is weak. Call it only for a peak that was found,
// otherwise totalCount_ may be zero.
bool ResolutionEstimator::is_weak(const CharacterInfo& info) const {
    static const float kShares[4] = {0.15f, 0.16f, 0.17f, 0.18f};
    const float share = info.level_ >= 0 && info.level_ <= 3 ? kShares[info.level_] : 0.2f;
    return share >
           static_cast<float>(info.bestPeakCount_ + info.secondPeakCount_) / static_cast<float>(info.totalCount_);
}

// Level 0 is excluded because no finer level is left to retry.
bool ResolutionEstimator::at_top_level(const CharacterInfo& info) const {
    return info.level_ == maxLevel_ && info.level_ > 0;
}

// Needs a dimension with scenders; one without them is ignored, however high its peak. The return
// value tells how the size was reached, and a failure may still leave a size in out.
ResolutionEstimator::CharacterEstOutput ResolutionEstimator::combine(const CharacterInfo& heights,
                                                                     const CharacterInfo& widths,
                                                                     EstimatedCharacter& out) const {
    if (!heights.scendersFound_ && !widths.scendersFound_) return EstimatedCharacter::FAILED;
    if (heights.scendersFound_ != widths.scendersFound_) {
        const CharacterInfo& x = heights.scendersFound_ ? heights : widths;
        if (!is_weak(x)) {
            out.characterSize_ = x.characterSize_;
            return dimension_outcome(x);
        }
        if (at_top_level(x)) return EstimatedCharacter::FAILED;
        // A size already in out, such as one from a coarser level, outranks a weak one.
        if (out.characterSize_ == 0) out.characterSize_ = x.characterSize_;
        return EstimatedCharacter::WEAK;
    }
    // The dimension with the higher peak leads, and heights win a tie.
    const bool heights_lead = heights.peakCount_ >= widths.peakCount_;
    const CharacterInfo& a = heights_lead ? heights : widths;
    const CharacterInfo& b = heights_lead ? widths : heights;
    if (!is_weak(a)) {
        out.characterSize_ = a.characterSize_;
        // Peaks of 60 and 45 (1.33) agree; 60 and 30 (2.0) leave the leader to decide alone; 66
        // and 6 (11) are too lopsided to accept on the coarsest level. The divisor is positive
        // because both peaks were found.
        const float ratio = static_cast<float>(a.peakCount_) / static_cast<float>(b.peakCount_);
        if (ratio < 1.5f) return EstimatedCharacter::HEIGHTS_AND_WIDTHS_AGREE;
        if (ratio > 10.0f && a.level_ == maxLevel_) return EstimatedCharacter::FAILED;
        return dimension_outcome(a);
    }
    if (at_top_level(a)) {
        // Stored although the outcome is FAILED: if the retry on the finer level is weak, this
        // size stands.
        out.characterSize_ = merged_size(a, b);
        return EstimatedCharacter::FAILED;
    }
    if (out.characterSize_ == 0) out.characterSize_ = merged_size(a, b);
    return EstimatedCharacter::WEAK;
}

}  // namespace geometric
