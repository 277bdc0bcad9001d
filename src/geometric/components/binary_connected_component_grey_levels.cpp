// Grey levels of a blob and of its surroundings, and the cost of predicting its grey pixels:
// the measures by which page analysis tells flat text on a flat ground from pictures.
#include <algorithm>
#include <cstdint>

#include "common/image/binary_image_operator.h"
#include "common/image/geometricexception.h"
#include "geometric/components/binary_connected_component.h"
#include "geometric/components/components_messages.h"

namespace geometric {

namespace {

// Calls visit(x, y, g, binary_row, dilated_row, grey_row) for every pixel of the runs of c and
// the elements after it, row pointers fetched once per run.
template <typename Visitor>
void visit_pixels(const BinaryConnectedComponent* c, const common::Image& binary, const common::Image& dilated,
                  const common::Image& grey, Visitor visit) {
    const int height = binary.height();
    const int width = binary.width();
    if (binary.image_type() != common::IMAGE_BINARY || dilated.image_type() != common::IMAGE_BINARY ||
        grey.image_type() != common::IMAGE_GRAY)
        throw Geometricexception(components_messages::kGreyLevelPageTypes);
    // The grey page must match in width exactly, because compression_cost reaches the rows above
    // and below by stepping width bytes; this also needs grey rows stored without padding.
    if (dilated.height() < height || dilated.width() < width || dilated.bytes_per_line() < binary.bytes_per_line() ||
        grey.height() < height || grey.width() != width)
        throw Geometricexception(components_messages::kGreyLevelPagesDiffer);
    // All runs are checked before the first visit. A visitor may add straight into the caller's
    // result, as compression_cost does with prediction_cost, and a throw halfway would leave a
    // partial sum there.
    for (const BinaryConnectedComponent* e = c; e != nullptr; e = e->next) {
        for (const BinaryStroke::RunAtRow& r : e->stroke.runs) {
            if (r.second < 0 || r.second >= height || r.first->first < 0 || r.first->last >= width)
                throw Geometricexception(components_messages::kBlobOutsideBinary);
        }
    }
    for (const BinaryConnectedComponent* e = c; e != nullptr; e = e->next) {
        for (const BinaryStroke::RunAtRow& r : e->stroke.runs) {
            const int y = r.second;
            const unsigned char* binary_row = binary.row(y);
            const unsigned char* dilated_row = dilated.row(y);
            const unsigned char* grey_row = grey.row(y);
            for (int x = r.first->first; x <= r.first->last; ++x)
                visit(x, y, grey_row[x], binary_row, dilated_row, grey_row);
        }
    }
}

}  // namespace

void BinaryConnectedComponent::fore_back_neighbor(const common::Image& binary, const common::Image& dilated,
                                                  const common::Image& grey, int window,
                                                  BlobNeighborForeBack& levels) const {
    const int height = binary.height();
    const int width = binary.width();
    const int stride = binary.bytes_per_line();
    // The division truncates, so windows of 20 and 21 both give a radius of 10. compression_cost
    // derives it the same way, so passing both the same window samples the same backgrounds.
    const int radius = window / 2;
    // Grey sums are 64 bits wide because a 32-bit signed sum would overflow after about 8.4
    // million pixels of value 255.
    std::int64_t all_sum = 0, interior_sum = 0, background_sum = 0;
    std::int64_t all_count = 0, interior_count = 0, background_count = 0;
    visit_pixels(this, binary, dilated, grey,
                 [&](int x, int y, int g, const unsigned char* binary_row, const unsigned char* dilated_row,
                     const unsigned char* grey_row) {
        all_sum += g;
        ++all_count;
        // Every pixel counts towards the overall level, but then the ways part: inner pixels feed
        // the interior level, and only contour pixels go on to look for a background sample.
        if (!BinaryImageOperator::in_the_blob_contour(binary_row, x, y, height, width, stride)) {
            interior_sum += g;
            ++interior_count;
            return;
        }
        const int level = BinaryImageOperator::calculate_background_average(dilated_row, grey_row, x, y, height, width,
                                                                            stride, radius);
        // Here -1 means that no background was found around this pixel. It is left out of both sum
        // and count, since adding it would pull the mean down.
        if (level == -1) return;
        background_sum += level;
        ++background_count;
    });
    // The means truncate: a sum of 500 over 3 pixels gives 166. levels is written only after the
    // walk, so a throw leaves the caller's values untouched.
    levels.interior_level = interior_count == 0 ? 0 : static_cast<std::int32_t>(interior_sum / interior_count);
    levels.overall_level = all_count == 0 ? 0 : static_cast<std::int32_t>(all_sum / all_count);
    levels.background_level = background_count == 0 ? 0 : static_cast<std::int32_t>(background_sum / background_count);
}

void BinaryConnectedComponent::compression_cost(const common::Image& binary, const common::Image& dilated,
                                                const common::Image& grey, int window,
                                                const BlobNeighborForeBack& levels, BlobNeighborCost& cost) const {
    const int height = binary.height();
    const int width = binary.width();
    const int stride = binary.bytes_per_line();
    const int radius = window / 2;
    double all_deviation = 0.0, interior_deviation = 0.0, background_deviation = 0.0;
    std::int64_t pixels = 0, interior = 0, samples = 0;
    visit_pixels(this, binary, dilated, grey,
                 [&](int x, int y, int g, const unsigned char* binary_row, const unsigned char* dilated_row,
                     const unsigned char* grey_row) {
        ++pixels;
        // The deviation from the overall level is gathered for every pixel but used only when the
        // blob turns out to have no interior pixel.
        const int overall = g - levels.overall_level;
        all_deviation += static_cast<double>(overall * overall);
        if (BinaryImageOperator::in_the_blob_contour(binary_row, x, y, height, width, stride)) {
            const int level = BinaryImageOperator::calculate_background_average(dilated_row, grey_row, x, y, height,
                                                                                width, stride, radius);
            // samples counts just the contour pixels that had a background, so it can be smaller
            // than the number of contour pixels, or 0.
            if (level != -1) {
                const int d = level - levels.background_level;
                background_deviation += static_cast<double>(d * d);
                ++samples;
            }
        } else {
            const int d = g - levels.interior_level;
            interior_deviation += static_cast<double>(d * d);
            ++interior;
        }
        // Predictions from the left, upper and upper-left neighbours, then from the right,
        // lower and lower-right ones, each from those inside the page.
        const bool left = x > 0, up = y > 0, right = x < width - 1, down = y < height - 1;
        unsigned sum = 0, count = 0;
        if (left) {
            sum += grey_row[x - 1];
            ++count;
        }
        if (up) {
            // One row up is width bytes back in the grey page; the up test keeps this from reading
            // before the first row.
            sum += grey_row[x - width];
            ++count;
        }
        if (left && up) {
            sum += grey_row[x - width - 1];
            ++count;
        }
        if (count > 0) {
            // The unsigned mean is cast before g is subtracted, as a darker prediction would
            // otherwise wrap around. Neighbours 100, 104 and 103 give 307 / 3 = 102; against a
            // grey of 100 the error is 2 and the cost grows by 4. The page's top left pixel has no
            // such neighbours and adds nothing here.
            const int d = static_cast<int>(sum / count) - g;
            cost.prediction_cost += static_cast<double>(d * d);
        }
        // The second prediction starts afresh, so a pixel with neighbours on both sides adds two
        // separate squared errors instead of one from a joint mean.
        sum = 0;
        count = 0;
        if (right) {
            sum += grey_row[x + 1];
            ++count;
        }
        if (down) {
            sum += grey_row[x + width];
            ++count;
        }
        if (right && down) {
            sum += grey_row[x + width + 1];
            ++count;
        }
        if (count > 0) {
            const int d = static_cast<int>(sum / count) - g;
            cost.prediction_cost += static_cast<double>(d * d);
        }
    });
    const double n = static_cast<double>(pixels);
    // With more than 4 interior pixels their deviation is scaled up to the whole blob: 20 pixels,
    // 10 of them interior with a deviation of 50, cost 100. With 1 to 4 the sum is halved instead
    // of scaled, so 50 costs 25. With none, a quarter of the overall deviation stands in, which
    // also avoids dividing by zero.
    if (interior > 4) cost.interior_cost = n * interior_deviation / static_cast<double>(interior);
    else if (interior >= 1) cost.interior_cost = interior_deviation * 0.5;
    else cost.interior_cost = all_deviation * 0.25;
    cost.background_samples = static_cast<double>(samples);
    // Scaled to the pixel count like the interior term, so that the two can be compared although
    // their sample counts differ.
    if (samples > 0) cost.background_cost = n * background_deviation / static_cast<double>(samples);
}

}  // namespace geometric
