/*
 * Sorts text blobs into a regular and an irregular list and derives points and line pieces from
 * them. The horizontal selection drops blobs at the page border, takes a reference size from the
 * rest and moves those of unusual size to the irregular list. The vertical selection and the
 * bottom-right search then read both lists, so they depend on that split having been made. The
 * page size must be set before the horizontal selection, because the border test uses it.
 */
#include "geometric/pageanalysis/text_blob_filter.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>

#include "geometric/pageanalysis/text_blob_examiner.h"

namespace geometric {

namespace {

// Stands for "no reference size": scaled by the area factors it stays NaN, and filter_by_area then
// moves nothing.
const float kNoReference = std::numeric_limits<float>::quiet_NaN();

// The element at index n / 2 once ordered; counts must not be empty.
std::uint32_t upper_median(std::vector<std::uint32_t>& counts) {
    const auto middle = counts.begin() + static_cast<std::ptrdiff_t>(counts.size() / 2);
    // This reorders counts, so callers pass a list of their own; the counts 9, 3, 8, 5 give 8, the
    // upper of the two middle values.
    std::nth_element(counts.begin(), middle, counts.end());
    return *middle;
}

// One pass of the vertical selection: the line pieces of the slim blobs of a list.
void append_slim_blob_lines(const std::list<TextBlob>& blobs, TextBlobExaminer& examiner,
                            std::vector<GeolineBasePoints<float>>& lines, std::vector<double>& eccentricities) {
    for (const TextBlob& blob : blobs) {
        GeolineBasePoints<float> line;
        double eccentricity = 0.0;
        if (examiner.extract_line_from_blob(blob, line, eccentricity)) {
            // The two vectors grow together, so an index refers to the same blob in both.
            lines.push_back(line);
            eccentricities.push_back(eccentricity);
        }
    }
}

// All four edges count as inside; a bottom centre lies exactly on maxY_ and would otherwise miss
// its own blob.
bool box_holds(const Geobox<int>& box, const Geocoordinate<float>& point) {
    return static_cast<float>(box.minX_) <= point.x && point.x <= static_cast<float>(box.maxX_) &&
           static_cast<float>(box.minY_) <= point.y && point.y <= static_cast<float>(box.maxY_);
}

}  // namespace

TextBlobFilter::TextBlobFilter() : width_(0), height_(0) {}

void TextBlobFilter::clear_blobs() {
    regularTextBlobs_.clear();
    irregularTextBlobs_.clear();
}

bool TextBlobFilter::select_blob_for_horizontal_vp() {
    // Border blobs have to go before the reference is taken, or cut-off characters would distort
    // it.
    filter_by_proximity();
    float reference;
    if (testBlobFilterPara_.useMedianArea_ != 0) {
        std::vector<std::uint32_t> counts = reference_counts();
        // An empty list must give NaN here, not the 0 of obtain_text_area_median: bounds of 0 to 0
        // would move out every blob that has pixels.
        reference = counts.empty() ? kNoReference : static_cast<float>(static_cast<int>(upper_median(counts)));
    } else {
        reference = obtain_text_area_mean();
    }
    filter_by_area(reference * testBlobFilterPara_.lowerAreaFactor_, reference * testBlobFilterPara_.upperAreaFactor_);
    // The minimum must be exceeded: with 10, eleven regular blobs succeed and ten do not.
    return regularTextBlobs_.size() > static_cast<std::uint32_t>(testBlobFilterPara_.minTextBlobNumber_);
}

// Tries up to three passes, each admitting more blobs, and reports which one sufficed. The first
// pass appends, so lines and eccentricities should come in empty; earlier entries would count
// towards its threshold.
TextBlobFilter::SlimBlobOutput TextBlobFilter::select_blob_for_vertical_vp(std::vector<GeolineBasePoints<float>>& lines,
                                                                           std::vector<double>& eccentricities) const {
    TextBlobExaminer examiner(testBlobFilterPara_.minEccentricity_, testBlobFilterPara_.maxAngleDeviation_);
    append_slim_blob_lines(regularTextBlobs_, examiner, lines, eccentricities);
    if (lines.size() > 2) return FIRST_PASS_SLIM_BLOBS;

    // The second pass visits the same blobs again, so lines kept from the first would appear
    // twice.
    lines.clear();
    eccentricities.clear();
    // Only the local examiner is relaxed, for example from 0.97 to 0.93; the filter's parameters
    // stay as they are.
    examiner.minEccentricity_ -= 0.04;
    append_slim_blob_lines(regularTextBlobs_, examiner, lines, eccentricities);
    if (lines.size() > 5) return SECOND_PASS_SLIM_BLOBS;

    // The irregular blobs face the stricter minimum again, and their lines join those of the
    // second pass, which are not cleared.
    examiner.minEccentricity_ += 0.04;
    append_slim_blob_lines(irregularTextBlobs_, examiner, lines, eccentricities);
    // With NO_SLIM_BLOB_LINES the vectors may still hold a single line.
    return lines.size() < 2 ? NO_SLIM_BLOB_LINES : THIRD_PASS_SLIM_BLOBS;
}

float TextBlobFilter::obtain_text_area_mean() const {
    const std::vector<std::uint32_t> counts = reference_counts();
    if (counts.empty()) return kNoReference;
    float sum = 0.0f;
    for (std::uint32_t count : counts) sum += static_cast<float>(count);
    return sum / static_cast<float>(counts.size());
}

int TextBlobFilter::obtain_text_area_median() const {
    std::vector<std::uint32_t> counts = reference_counts();
    return counts.empty() ? 0 : static_cast<int>(upper_median(counts));
}

// Appends to out without clearing it, unlike the bottom-left and bottom-right versions.
void TextBlobFilter::obtain_regular_text_bottom_centers(std::vector<Geocoordinate<float>>& out) const {
    for (const TextBlob& blob : regularTextBlobs_) {
        const double center = (blob.box.minX_ + blob.box.maxX_) * 0.5;
        out.emplace_back(static_cast<float>(center), static_cast<float>(blob.box.maxY_));
    }
}

void TextBlobFilter::obtain_regular_text_bottom_left(const std::vector<Geocoordinate<float>>& points,
                                                     std::vector<Geocoordinate<float>>& out) const {
    out.clear();
    // out runs parallel to points: a point that no regular box holds leaves a default coordinate
    // at its index.
    out.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TextBlob* found = regular_blob_holding(points[i]);
        if (found != nullptr) out[i].set(static_cast<float>(found->box.minX_), static_cast<float>(found->box.maxY_));
    }
}

// Follows a row of irregular blobs rightwards from the regular blob holding each point. With
// box.maxX_ 100 and gap 20, an irregular blob spanning 110 to 150 is hit by the windows 100-120,
// 120-140 and 140-160; 160-180 hits nothing, so the search stops and x becomes 150.
void TextBlobFilter::obtain_regular_text_bottom_right(const std::vector<Geocoordinate<float>>& points,
                                                      std::vector<Geocoordinate<float>>& out, float gap) const {
    out.clear();
    out.resize(points.size());
    // The window is kept in 64 bits so that a huge gap cannot overflow it; NaN and gaps
    // below 0.5 give a step of 0.
    const double rounded_gap = static_cast<double>(gap) + 0.5;
    const std::int64_t step = rounded_gap >= 1.0 ? static_cast<std::int64_t>(std::min(rounded_gap, 1e12)) : 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TextBlob* found = regular_blob_holding(points[i]);
        if (found == nullptr) continue;
        const Geobox<int>& box = found->box;
        std::int64_t window_start = box.maxX_;
        std::int64_t window_end = window_start + step;
        float right_x = 0.0f;
        float right_y = 0.0f;
        for (;;) {
            bool hit = false;
            for (const TextBlob& other : irregularTextBlobs_) {
                const Geobox<int>& o = other.box;
                // The rows are compared with the starting box, not with the blob last reached, so
                // the search cannot drift to another text line.
                if (window_start <= o.maxX_ && window_end >= o.minX_ && box.minY_ <= o.maxY_ && box.maxY_ >= o.minY_) {
                    hit = true;
                    if (static_cast<float>(o.maxX_) > right_x) {
                        right_x = static_cast<float>(o.maxX_);
                        right_y = static_cast<float>(o.maxY_);
                    }
                }
            }
            // A step of 0 would test the same window forever, so it gets one pass; otherwise the
            // window ends up past every blob.
            if (!hit || step == 0) break;
            window_start = window_end;
            window_end += step;
        }
        // A hit reaches at least to box.maxX_, so the corner never moves left; without one,
        // right_x is still 0 and the blob's own corner is used.
        if (right_x > 0.1f) out[i].set(right_x, right_y);
        else out[i].set(static_cast<float>(box.maxX_), static_cast<float>(box.maxY_));
    }
}

int TextBlobFilter::obtain_regular_text_number() const { return static_cast<int>(regularTextBlobs_.size()); }

// Blobs erased by filter_by_proximity are in neither list, so this total can shrink after a
// horizontal selection.
int TextBlobFilter::obtain_all_blob_size() const {
    return static_cast<int>(regularTextBlobs_.size() + irregularTextBlobs_.size());
}

// Border blobs are erased, not moved to the irregular list, so no later step sees them.
void TextBlobFilter::filter_by_proximity() {
    regularTextBlobs_.remove_if([this](const TextBlob& blob) { return near_the_border(blob.box); });
}

void TextBlobFilter::filter_by_area(float lower, float upper) {
    // The list holds the result of one split only: running the selection again discards the blobs
    // set aside before.
    irregularTextBlobs_.clear();
    for (auto it = regularTextBlobs_.begin(); it != regularTextBlobs_.end();) {
        // The successor is taken before the splice, which carries the node into the other list;
        // stepping on from it afterwards would leave the regular list.
        const auto next = std::next(it);
        const float count = static_cast<float>(it->pixel_count);
        // Both bounds are inclusive: with 30 and 500, counts of 30 and 500 stay. The comparisons
        // are written so that NaN bounds are false on both sides and keep every blob.
        if (lower > count || count > upper)
            irregularTextBlobs_.splice(irregularTextBlobs_.end(), regularTextBlobs_, it);
        it = next;
    }
}

// Box edges are inclusive, so on a page 200 wide the last column is 199; a box ending at 198 is
// kept.
bool TextBlobFilter::near_the_border(const Geobox<int>& box) const {
    return box.minX_ == 0 || box.maxX_ == width_ - 1 || box.minY_ == 0 || box.maxY_ == height_ - 1;
}

std::vector<std::uint32_t> TextBlobFilter::reference_counts() const {
    std::vector<std::uint32_t> counts;
    counts.reserve(regularTextBlobs_.size());
    // A signed 64-bit threshold lets a negative setting admit every blob instead of wrapping to a
    // huge unsigned value.
    const std::int64_t threshold = testBlobFilterPara_.minReferenceArea_;
    for (const TextBlob& blob : regularTextBlobs_)
        if (static_cast<std::int64_t>(blob.pixel_count) > threshold) counts.push_back(blob.pixel_count);
    return counts;
}

// Where boxes overlap, the first blob in list order wins; the pointer is valid only while that
// blob stays undeleted.
const TextBlob* TextBlobFilter::regular_blob_holding(const Geocoordinate<float>& point) const {
    for (const TextBlob& blob : regularTextBlobs_)
        if (box_holds(blob.box, point)) return &blob;
    return nullptr;
}

}  // namespace geometric
