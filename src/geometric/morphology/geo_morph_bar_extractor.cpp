/*
 * Finds bars by removing solid areas, thickening what is left across the bar direction and keeping
 * the long runs along it. Horizontal and vertical bars take the same path with the axes swapped,
 * and the combined forms build on those two results. The steps change output in place while input
 * is read again later, so the two must not share pixels.
 */
#include "geometric/morphology/geo_morph_bar_extractor.h"

#include <algorithm>
#include <cstring>

#include "common/image/geometricexception.h"
#include "geometric/morphology/geo_morphological.h"
#include "geometric/morphology/morphology_messages.h"

namespace geometric {
namespace {

// output = input: assigned when output is a BasicImage, else copied row by row into an
// output of the same layout.
void copy_into(common::Image& output, const common::Image& input) {
    if (auto* basic = dynamic_cast<common::BasicImage*>(&output)) {
        basic->assign(input);
        return;
    }
    // Equal layouts are needed because whole strides are copied below.
    if (output.height() != input.height() || output.bytes_per_line() != input.bytes_per_line() ||
        output.image_type() != input.image_type()) {
        throw Geometricexception(morphology_messages::kBarOutputLayout);
    }
    const int bytes = std::max(0, input.bytes_per_line());
    for (int y = 0; y < input.height(); ++y) std::memcpy(output.row(y), input.row(y), static_cast<std::size_t>(bytes));
}

// The input without its solid parts (areas solid over solid x solid pixels).
void without_solid_parts(const common::Image& input, common::Image& output, int solid) {
    GeoMorphological morph;
    copy_into(output, input);
    morph.open_x(output, solid);
    morph.open_y(output, solid);
    // After both openings only solid pixels of the input remain, so the XOR cancels exactly those.
    // A 200 x 3 line passes open_x but is erased by open_y, and so comes back here; a 100 x 100
    // block survives both and vanishes.
    morph.xor2(output, input);
}

}  // namespace

void GeoMorphBarExtractor::obtain_horizontal_bar(const common::Image& input, common::Image& output) {
    GeoMorphological morph;
    without_solid_parts(input, output, para_.solidSize_);
    // Thickening must come before the length test: pieces of 100 pixels in adjacent rows, end to
    // end, join into a run of 200 and pass the 128 limit, while each alone would be dropped.
    morph.dilate_y(output, para_.bridgeSize_);
    morph.open_x(output, para_.minBarLength_);
}

void GeoMorphBarExtractor::obtain_vertical_bar(const common::Image& input, common::Image& output) {
    GeoMorphological morph;
    without_solid_parts(input, output, para_.solidSize_);
    morph.dilate_x(output, para_.bridgeSize_);
    morph.open_y(output, para_.minBarLength_);
}

void GeoMorphBarExtractor::obtain_bars(const common::Image& input, common::Image& output) {
    // The horizontal bars need their own image, since the vertical pass overwrites output.
    common::BasicImage horizontal;
    obtain_horizontal_bar(input, horizontal);
    obtain_vertical_bar(input, output);
    GeoMorphological().or2(output, horizontal);
}

void GeoMorphBarExtractor::obtain_image_without_bars(const common::Image& input, common::Image& output) {
    common::BasicImage bars;
    obtain_bars(input, bars);
    copy_into(output, input);
    // The bars were thickened by the bridging, so black pixels right beside a bar can be cleared
    // with it.
    GeoMorphological().remove_denotation(output, bars);
}

}  // namespace geometric
