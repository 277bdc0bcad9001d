/*
 * Binarizes a grey page by choosing, for each place, the pyramid scale whose threshold suits it. A
 * run checks its images, builds the pyramid, settles the character size and from it one window,
 * then visits scales from fine to coarse, keeping a threshold map for each and marking blobs in a
 * shared scale map. Once the visits end, gaps in that map are filled and it selects the threshold
 * for every inner page pixel. The steps depend on each other's members, so their order in
 * run_binarization_imp matters.
 */
#include "geometric/binarization/omin_binarization.h"

#include <algorithm>
#include <array>
#include <boost/make_shared.hpp>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/image/bit_tables.h"
#include "common/image/geometricexception.h"
#include "geometric/binarization/binarization_messages.h"
#include "geometric/binarization/local_statistics.h"
#include "geometric/components/blob_scale_image.h"
#include "geometric/components/connected_component_calculator.h"

namespace geometric {
namespace {

// These values stand while estimation is turned off: FROM_HEIGHTS leaves lastScale_ alone and
// makes analyze_binary_image pass useHeight as true.
EstimatedCharacter initial_estimate() {
    EstimatedCharacter estimate;
    estimate.outcome_ = EstimatedCharacter::FROM_HEIGHTS;
    estimate.characterSize_ = 35;
    return estimate;
}

// Makes rows borrow the image's pixels, at 300 x 300 dpi.
void borrow(const common::Image& image, common::BasicImage& rows) {
    // BasicImage takes height before width, here as in its constructor and reset, whereas the
    // Image<T> matrices take width first.
    rows.attach(image.row(0), image.height(), image.width(), image.image_type(), 300, 300);
}

std::vector<unsigned char*> rows_of(const common::Image& image) {
    std::vector<unsigned char*> rows(static_cast<std::size_t>(std::max(0, image.height())));
    for (int y = 0; y < image.height(); ++y) rows[static_cast<std::size_t>(y)] = image.row(y);
    return rows;
}

}  // namespace

// The vector loop takes whole groups of sixteen and the scalar loop continues from the x it
// reached, so a row of 20 is split 16 and 4. On a path other than fastest the scalar loop does the
// whole row.
void mark_below_thresholds(const unsigned char* grey, const unsigned char* thresholds, int width, unsigned char* bits,
                           common::KernelPath path) {
    int x = 0;
#if defined(__SSE2__)
    // Sixteen comparisons at a time; g < t exactly where min(g, t) differs from t.
    const int vector_width = path == common::KernelPath::fastest ? width : 0;
    for (; x + 16 <= vector_width; x += 16) {
        const __m128i gv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grey + x));
        const __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(thresholds + x));
        const unsigned at_least = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(gv, tv), tv)));
        const unsigned below = ~at_least & 0xFFFFu;
        // The mask holds the first pixel in its lowest bit, while the row wants it in the highest,
        // hence the reversal. If only pixel 9 is below, the mask is 0x0200 and the second byte
        // gains 0x40.
        bits[x >> 3] |= common::bits::kByteTables.reversed[below & 0xFF];
        bits[(x >> 3) + 1] |= common::bits::kByteTables.reversed[below >> 8];
    }
#endif
    for (; x < width; ++x)
        if (grey[x] < thresholds[x]) bits[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
}

OminBinarization::OminBinarization(const common::Image* input, common::BasicImage* output)
    : Binarization(input, output), estimatedCharacter_(initial_estimate()) {}

OminBinarization::OminBinarization() : estimatedCharacter_(initial_estimate()) {}

// A copy shares the pyramid only until either object runs again, since create_image_pyramid gives
// the running object a new one.
OminBinarization::OminBinarization(const OminBinarization&) = default;
OminBinarization& OminBinarization::operator=(const OminBinarization&) = default;
OminBinarization::~OminBinarization() = default;

int OminBinarization::obtain_rough_character_size() const { return estimatedCharacter_.characterSize_; }

OminBinarization::ScaleWindow OminBinarization::scale_window(int characterSize, int firstScale) {
    // Size 35 at first scale 1 gives 17, already odd, and a minimum of 25; at first scale 2 it
    // gives 8, raised to 9, and a minimum of 13. A size of 0 becomes 1 through the odd step, and
    // the lower limit catches negative sizes.
    int window = characterSize / (1 << firstScale);
    if (window % 2 == 0) ++window;
    window = std::max(window, 1);
    return {window, static_cast<int>(1.5 * window)};
}

bool OminBinarization::run_binarization_imp(common::Image* grey) {
    if (grey == nullptr || grey->image_type() != common::IMAGE_GRAY) {
        throw Geometricexception(binarization_messages::kMultiScaleNeedsGrey);
    }
    if (output_ == nullptr) throw Geometricexception(binarization_messages::kOutputMissing);
    if (output_->image_type() != common::IMAGE_BINARY || output_->width() != grey->width() ||
        output_->height() != grey->height()) {
        throw Geometricexception(binarization_messages::kOutputNotBinaryOfPageSize);
    }
    adjust_parameters_from_inputs(grey);
    // This check follows the small-page adjustment, which may have just replaced firstScale_ with
    // 0. It must precede the steps below, which use the value as a shift count.
    if (ominPara_.firstScale_ < 0 || ominPara_.firstScale_ > OminPara::kCoarsestScale) {
        throw Geometricexception(binarization_messages::kFirstScaleOutOfRange);
    }
    create_image_pyramid(grey);
    estimate_window_size(*grey);
    adjust_parameters_from_estimated_character();
    multi_scale_binarization(*grey);
    return true;
}

void OminBinarization::adjust_parameters_from_inputs(common::Image* grey) {
    if (std::max(grey->height(), grey->width()) <= ominPara_.smallPageSide_) ominPara_.firstScale_ = 0;
}

bool OminBinarization::create_image_pyramid(common::Image* grey) {
    pyramid_ = boost::make_shared<ImagePyramid>(*grey, ominPara_.pyramidMaxSide_, ominPara_.pyramidMinSide_);
    return true;
}

void OminBinarization::estimate_window_size(const common::Image& grey) {
    // With estimation off, the estimate already in the object stays in force, be it the initial
    // one or that of an earlier run.
    if (!ominPara_.estimateCharacterSize_) return;
    make_character_size_estimation(pyramid_->level_count())
        ->estimate_character_size(grey, pyramid_->levels(), estimatedCharacter_);
}

void OminBinarization::adjust_parameters_from_estimated_character() {
    // A larger lastScale_ lets the scale loop go further when the character size is doubtful. A
    // weak size of 12 is also lifted to 25, which keeps the window from becoming too small; a
    // failed one is used as it stands.
    switch (estimatedCharacter_.outcome_) {
        case EstimatedCharacter::FAILED: ominPara_.lastScale_ += 2; break;
        case EstimatedCharacter::WEAK:
            ominPara_.lastScale_ += 2;
            estimatedCharacter_.characterSize_ = std::max(estimatedCharacter_.characterSize_, 25);
            break;
        default: break;
    }
}

void OminBinarization::multi_scale_binarization(const common::Image& grey) {
    const int first = ominPara_.firstScale_;
    // The map has the resolution of the first scale, so at first scale 1 a page 1001 wide gets 500
    // columns and create_binary_image_from_scale covers the odd one. A byte of 0 means unpainted,
    // a scale s is stored as s + 1, and 255 means no scale.
    common::BasicImage map(grey.height() >> first, grey.width() >> first, common::IMAGE_GRAY, 300, 300);
    const ScaleWindow window = scale_window(estimatedCharacter_.characterSize_, first);
    // analyze_binary_image reads the size ranges by scale, so they have to be in place before the
    // loop.
    ominPara_.set_up_scale_definitions(window.window);

    ThresholdMaps thresholds;
    const int last = ominPara_.last_scale_in_use();
    for (int s = first; s <= last; ++s) {
        const common::Image& image = chose_current_scale_img(grey, s);
        const int w = image.width();
        const int h = image.height();
        bool more = false;
        {
            // The window keeps its size in pixels of each level, so its reach on the page doubles
            // with every scale: 17 spans about 34 page pixels at scale 1 and 136 at scale 3.
            Image<double> mean(w, h, window.window, window.window);
            Image<double> deviation(w, h, window.window, window.window);
            compute_local_statistics(image, mean, deviation);
            thresholds.push_back(boost::make_shared<Image<unsigned char>>(w, h, window.window, window.window));
            common::BasicImage binary;
            perform_sauvola_binarization(image, mean, deviation, *thresholds.back(), binary, window.window,
                                         ominPara_.k_, false);
            // Only the first threshold map matches the scale map in resolution. The marking needs
            // the thresholds just computed and has to come before the blobs are painted.
            if (s == first) initialize_scale_denotion_maps(map, thresholds);
            more = analyze_binary_image(binary, map, s, window.minimumSize);
        }
        // With no blob too large for this scale, coarser ones have nothing left to pick up.
        // thresholds then holds just the visited scales, entry i belonging to scale first + i.
        if (!more) break;
    }
    propagate_image(map);
    // propagate_image overwrites the map's frame with 255. At first scale 0 that frame is the
    // page's own, which stays white anyway; at a coarser one each frame place also covers inner
    // page pixels, which would be lost without a real scale.
    if (first != 0) post_process_scale_boundary(map);
    post_process_scale_empty_pixels(map);
    create_binary_image_from_scale(grey, map, thresholds);
}

const common::Image& OminBinarization::chose_current_scale_img(const common::Image& grey, int scale) {
    if (scale == 0) return grey;
    // Coarser scales than the pyramid holds join it as new levels, so that the levels made
    // before keep their images.
    while (static_cast<int>(pyramid_->levels().size()) < scale) {
        // Level 0 of the pyramid is scale 1, so the first level is made from the page and later
        // ones from the last level. With two levels present, scale 4 adds two and returns entry 3.
        pyramid_->add_level(pyramid_->levels().empty() ? grey : *pyramid_->levels().back());
    }
    return *pyramid_->levels()[static_cast<std::size_t>(scale - 1)];
}

void OminBinarization::perform_sauvola_binarization(const common::Image& scaleImage, const Image<double>& mean,
                                                    const Image<double>& deviation, Image<unsigned char>& thresholds,
                                                    common::BasicImage& binary, int, double k, bool) {
    const int w = scaleImage.width();
    const int h = scaleImage.height();
    binary.reset(h, w, common::IMAGE_BINARY, 300, 300);
    const int bright = ominPara_.brightLimit_;
    const double flat = ominPara_.flatnessLimit_;
    for (int y = 0; y < h; ++y) {
        const unsigned char* p = scaleImage.row(y);
        const double* m = mean.row(y);
        const double* d = deviation.row(y);
        unsigned char* t = thresholds.row(y);
        unsigned char* bits = binary.row(y);
        unsigned byte = 0;
        for (int x = 0; x < w; ++x) {
            // The fallback of 1 makes only pure black pixels black, and doubles as the mark that
            // initialize_scale_denotion_maps looks for.
            int threshold = 1;
            // A high ratio of mean to deviation means a nearly uniform window, where a statistical
            // threshold would mostly pick out noise.
            if (p[x] <= bright && m[x] / (d[x] + 1e-10) < flat) {
                // With k = 0.2, mean 150 and deviation 40 the sum is 9.36 + 120, so the threshold
                // is 129: grey 128 turns black and 129 stays white.
                const double value = std::trunc(m[x] * k * 0.0078 * d[x] + (1 - k) * m[x]);
                // The limits are applied before narrowing to a byte, where 256 would wrap round to
                // 0.
                threshold = value <= 0.0 ? 0 : value >= 255.0 ? 255 : static_cast<int>(value);
            }
            t[x] = static_cast<unsigned char>(threshold);
            byte = (byte << 1) | (p[x] < threshold ? 1u : 0u);
            if ((x & 7) == 7) {
                bits[x >> 3] = static_cast<unsigned char>(byte);
                byte = 0;
            }
        }
        // A last byte with fewer than eight pixels is moved up so that its first pixel sits in the
        // highest bit: a width of 10 leaves two bits, shifted by 6.
        if ((w & 7) != 0) bits[w >> 3] = static_cast<unsigned char>(byte << (8 - (w & 7)));
    }
}

void OminBinarization::initialize_scale_denotion_maps(common::Image& map, const ThresholdMaps& thresholds) {
    const Image<unsigned char>& first = *thresholds.front();
    // The two sizes are rounded separately on their way to this scale, so only the common area is
    // visited.
    const int h = std::min(map.height(), first.height());
    const int w = std::min(map.width(), first.width());
    for (int y = 0; y < h; ++y) {
        const unsigned char* t = first.row(y);
        unsigned char* m = map.row(y);
        for (int x = 0; x < w; ++x)
            if (t[x] == 1) m[x] = 255;
    }
}

bool OminBinarization::analyze_binary_image(common::Image& binary, common::Image& map, int scale, int minimumSize) {
    common::BasicImage binaryRows;
    common::BasicImage mapRows;
    // The borrowed rows share the pixels of the arguments, so what is painted or erased through
    // them reaches the caller's images.
    borrow(binary, binaryRows);
    borrow(map, mapRows);
    const int first = ominPara_.firstScale_;
    // The ranges are counted from the first scale, whose entry is 0. The call below takes the
    // upper bound before the lower one.
    const std::pair<double, double>& range = ominPara_.scaleDefinitions_[static_cast<std::size_t>(scale - first)];
    // Failed and weak estimates count as heights too; only FROM_WIDTHS switches the flag off.
    const bool useHeight = estimatedCharacter_.outcome_ != EstimatedCharacter::FROM_WIDTHS;
    ConnectedComponentCalculator calculator;
    return make_blob_scale_image(calculator, range.second, range.first, scale, mapRows, binaryRows, first, minimumSize,
                                 useHeight, 5, true) != 0;
}

void OminBinarization::propagate_image(common::Image& map) {
    const int h = map.height();
    const int w = map.width();
    if (h <= 0 || w <= 0) return;
    // Grey rows lie one after another, width bytes apart.
    unsigned char* const bytes = map.row(0);
    std::fill(bytes, bytes + w, 255);
    std::fill(bytes + static_cast<std::ptrdiff_t>(h - 1) * w, bytes + static_cast<std::ptrdiff_t>(h) * w, 255);
    for (int y = 0; y < h; ++y)
        bytes[static_cast<std::ptrdiff_t>(y) * w] = bytes[static_cast<std::ptrdiff_t>(y) * w + w - 1] = 255;
    if (h < 3 || w < 3) return;

    // Neighbours in the order left, upper left, up, upper right, right, lower right, down,
    // lower left. The frame is 255, so the neighbours of inner places lie on the map.
    const std::ptrdiff_t sw = w;
    const std::array<std::ptrdiff_t, 8> neighbours = {-1, -sw - 1, -sw, -sw + 1, 1, sw + 1, sw, sw - 1};
    std::vector<std::ptrdiff_t> queue;
    for (int y = 1; y + 1 < h; ++y) {
        const std::ptrdiff_t rowStart = static_cast<std::ptrdiff_t>(y) * w;
        for (std::ptrdiff_t i = rowStart + 1; i < rowStart + w - 1; ++i) {
            const unsigned char v = bytes[i];
            if (v == 0 || v == 255) continue;
            // A painted place starts a wave only if it touches an unpainted one; the others could
            // not spread anything.
            for (const std::ptrdiff_t n : neighbours)
                if (bytes[i + n] == 0) {
                    queue.push_back(i);
                    break;
                }
        }
    }
    // The queue grows during the walk, so it is read by index, and each index is copied before a
    // push can move the storage. A place is filled once, as it is no longer 0 afterwards, which
    // bounds the queue by the number of inner places. A single inner row 3 0 0 0 5 becomes 3 3 3 5
    // 5: both ends advance one step, then the wave queued earlier takes the middle.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::ptrdiff_t i = queue[head];
        const unsigned char v = bytes[i];
        for (const std::ptrdiff_t n : neighbours)
            if (bytes[i + n] == 0) {
                bytes[i + n] = v;
                queue.push_back(i + n);
            }
    }
}

void OminBinarization::post_process_scale_boundary(common::Image& map) {
    const int h = map.height();
    const int w = map.width();
    if (h <= 0 || w <= 0) return;
    const std::vector<unsigned char*> rows = rows_of(map);
    // Rows are copied before columns, so each corner ends up with the value of its diagonal inner
    // neighbour. With only two rows, both end up equal to the second.
    if (h >= 2) {
        std::copy(rows[1], rows[1] + w, rows[0]);
        std::copy(rows[h - 2], rows[h - 2] + w, rows[h - 1]);
    }
    if (w >= 2) {
        for (int y = 0; y < h; ++y) {
            rows[y][0] = rows[y][1];
            rows[y][w - 1] = rows[y][w - 2];
        }
    }
}

void OminBinarization::post_process_scale_empty_pixels(common::Image& map) {
    // Zeros remain where no wave arrived, such as areas enclosed by 255 or a map without any blob.
    // The boundary step can copy such zeros outwards, so this replacement has to follow it.
    const unsigned char scale = static_cast<unsigned char>(ominPara_.firstScale_ + 1);
    for (int y = 0; y < map.height(); ++y) {
        unsigned char* m = map.row(y);
        std::replace(m, m + map.width(), static_cast<unsigned char>(0), scale);
    }
}

void OminBinarization::create_binary_image_from_scale(const common::Image& grey, const common::Image& map,
                                                      const ThresholdMaps& thresholds) {
    const int first = ominPara_.firstScale_;
    const int mh = map.height();
    const int mw = map.width();
    const int height = grey.height();
    const int width = grey.width();
    if (mh <= 0 || mw <= 0 || height < 3 || width < 3) return;

    // Map value v = s + 1 names the threshold map of scale s; 255, and values no visited scale
    // paints, leave the pixel white.
    struct Scale {
        const Image<unsigned char>* thresholds = nullptr;
        int coarsening = 0;                  // s - first: map places per threshold place, as a shift
        const unsigned char* row = nullptr;  // the threshold row of the map row being prepared
    };
    std::array<Scale, 256> scales{};
    std::vector<Scale*> visited;
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        const int value = first + static_cast<int>(i) + 1;
        // Values from 255 up are left out so that the no-scale mark can never name a threshold
        // map. Entries without a map keep a null row, which later yields threshold 0.
        if (value < 255 && thresholds[i]->width() > 0 && thresholds[i]->height() > 0) {
            Scale& scale = scales[static_cast<std::size_t>(value)];
            scale.thresholds = thresholds[i].get();
            scale.coarsening = static_cast<int>(i);
            visited.push_back(&scale);
        }
    }
    // One map place covers 2^first x 2^first pixels, all inside one pixel of every coarser
    // scale, so the places of one map row give the thresholds of all pixels of its rows.
    // Pixels past the map's last row or column read that row or column. A threshold of 0
    // leaves every pixel white.
    std::vector<unsigned char> rowThresholds(static_cast<std::size_t>(width));
    int preparedRow = -1;
    for (int y = 1; y + 1 < height; ++y) {
        // A page 1003 high at first scale 2 has 250 map rows; page row 1001 would ask for map row
        // 250 and is given 249.
        const int my = std::min(y >> first, mh - 1);
        // The thresholds are the same for all page rows under one map row, so they are rebuilt
        // only when that row changes.
        if (my != preparedRow) {
            preparedRow = my;
            for (Scale* scale : visited) {
                scale->row = scale->thresholds->row(std::min(my >> scale->coarsening, scale->thresholds->height() - 1));
            }
            const unsigned char* m = map.row(my);
            const int span = 1 << first;
            for (int mx = 0; mx < mw; ++mx) {
                // At first scale 1, map column 6 with value 3 stands for scale 2, one step
                // coarser: it reads threshold column 6 >> 1 = 3 and fills page columns 12 and 13.
                const Scale& scale = scales[m[mx]];
                const unsigned char t =
                    scale.row == nullptr ? 0
                                         : scale.row[std::min(mx >> scale.coarsening, scale.thresholds->width() - 1)];
                const int begin = std::min(width, mx * span);
                // The last map column stretches to the page's edge, so no entry keeps the
                // threshold of an earlier map row.
                const int end = mx + 1 == mw ? width : std::min(width, begin + span);
                for (int x = begin; x < end; ++x) rowThresholds[static_cast<std::size_t>(x)] = t;
            }
            // Zero thresholds keep the first and last columns white, as the loop bounds do for the
            // rows. They must be set again after each rebuild, because the spans cover these
            // columns too.
            rowThresholds[0] = 0;
            rowThresholds[static_cast<std::size_t>(width - 1)] = 0;
        }
        // Bits are only added here, so output_ has to be zero-filled before the run.
        mark_below_thresholds(grey.row(y), rowThresholds.data(), width, output_->row(y));
    }
}

}  // namespace geometric
