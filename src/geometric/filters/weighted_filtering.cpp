/*
 * Smooths a grey image with a weighted centre and eight equal neighbours. The border is copied
 * first and the inner pixels are filtered afterwards, from a private copy when input and output
 * share a buffer. The sign of the weight selects how a sum is divided.
 */
#include "geometric/filters/weighted_filtering.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "common/image/geometricexception.h"
#include "geometric/filters/filters_messages.h"

namespace geometric {
namespace {

// Divide turns the weighted sum of a pixel into its value.
template <typename Divide>
void filter_inner_pixels(const common::Image& in, common::BasicImage& out, int weight, Divide divide) {
    const int width = in.width();
    for (int y = 1; y + 1 < in.height(); ++y) {
        const unsigned char* above = in.row(y - 1);
        const unsigned char* line = in.row(y);
        const unsigned char* below = in.row(y + 1);
        unsigned char* target = out.row(y);
        for (int x = 1; x + 1 < width; ++x) {
            const int neighbours = above[x - 1] + above[x] + above[x + 1] + line[x - 1] + line[x + 1] + below[x - 1] +
                                   below[x] + below[x + 1];
            // The product is formed in 64 bits, so a large weight cannot overflow int before the
            // division.
            target[x] = divide(static_cast<std::int64_t>(weight) * line[x] + neighbours);
        }
    }
}

}  // namespace

void WeightedFiltering::perform_filtering_3_by_3(const common::Image& in, common::BasicImage& out, int weight) {
    if (in.image_type() != common::IMAGE_GRAY) throw Geometricexception(filters_messages::kWeightedNeedsGrey);
    // The divisor is weight + 8, which would be zero here.
    if (weight == -8) throw Geometricexception(filters_messages::kWeightMinusEight);
    std::unique_ptr<common::BasicImage> copy;
    // Filtering needs the unfiltered row above and left neighbour, which writing in place would
    // already have replaced.
    if (out.data() != nullptr && out.data() == in.row(0)) copy.reset(new common::BasicImage(in));
    const common::Image& source = copy ? *copy : in;
    const int width = std::max(source.width(), 0);
    const int height = std::max(source.height(), 0);
    out.reset(height, width, common::IMAGE_GRAY, 300, 300);
    if (width == 0 || height == 0) return;
    for (int y = 0; y < height; ++y) {
        const unsigned char* line = source.row(y);
        unsigned char* target = out.row(y);
        if (y == 0 || y == height - 1) {
            std::memcpy(target, line, static_cast<std::size_t>(width));
        } else {
            target[0] = line[0];
            // For a width of 1 this is the same pixel as target[0], so it is merely stored twice.
            target[width - 1] = line[width - 1];
        }
    }
    const std::int64_t divisor = static_cast<std::int64_t>(weight) + 8;
    if (weight >= 0) {
        // Sums are non-negative: (sum + 0.5) times the double reciprocal truncates to the
        // integer quotient, its error being far below the 1 / (2 * divisor) margin.
        const double reciprocal = 1.0 / static_cast<double>(divisor);
        // With weight 4, a sum of 1200 gives 1200.5 / 12 = 100.04, hence 100; without the half, a
        // product rounded just below 100 would truncate to 99.
        filter_inner_pixels(source, out, weight, [reciprocal](std::int64_t sum) {
            return static_cast<unsigned char>(static_cast<int>((static_cast<double>(sum) + 0.5) * reciprocal));
        });
    } else {
        filter_inner_pixels(source, out, weight, [divisor](std::int64_t sum) {
            // A negative weight can leave the byte range: with weight -4, a centre of 0 and
            // neighbours of 255 give 2040 / 4 = 510, stored as 255.
            return static_cast<unsigned char>(std::min<std::int64_t>(255, std::max<std::int64_t>(0, sum / divisor)));
        });
    }
}

void WeightedFiltering::perform_filtering_5_by_5(const common::Image&, common::BasicImage&, int) {}

}  // namespace geometric
