// One condition, one text: the morphology refuses an unfit output or a second image of another
// layout in the words of the morphology's table, whichever operation meets it.
#include "geometric/morphology/morphology_messages.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/image/image.h"
#include "geometric/morphology/geo_despeckle.h"
#include "geometric/morphology/geo_morph_bar_extractor.h"
#include "geometric/morphology/geo_morphological.h"
#include "support/refusal_cases.h"
#include "support/shifted_binary.h"

namespace {

using common::BasicImage;
using test_support::RefusalCase;
namespace messages = geometric::morphology_messages;

class MorphologyRefusal : public test_support::RefusalTable {};

TEST_P(MorphologyRefusal, ReadsAsTheTableSays) { expect_table_text(); }

// A binary page of 20 x 10 pixels in rows of 8 bytes, wider than a binary image of that width
// lays out its rows.
struct WideRows {
    std::vector<unsigned char> host = std::vector<unsigned char>(8 * 10, 0);
    BasicImage page{host.data(), 20, 10, 8, common::IMAGE_BINARY, 300, 300};
};

void dilation_of_wide_rows() {
    WideRows wide;
    BasicImage output;
    geometric::GeoMorphological::dilate_xy(wide.page, output);
}
void despeckling_of_wide_rows() {
    WideRows wide;
    BasicImage output;
    geometric::GeoDespeckle::removeIsolatedPixel(wide.page, output);
}

void combine(void (geometric::GeoMorphological::*operation)(common::Image&, const common::Image&), int rows,
             int width) {
    BasicImage a(7, 50, common::IMAGE_BINARY);
    geometric::GeoMorphological morph;
    (morph.*operation)(a, BasicImage(rows, width, common::IMAGE_BINARY));
}
void or_with_fewer_rows() { combine(&geometric::GeoMorphological::or2, 6, 50); }
void xor_with_wider_rows() { combine(&geometric::GeoMorphological::xor2, 7, 70); }
void denotation_with_wider_rows() { combine(&geometric::GeoMorphological::remove_denotation, 7, 70); }

// Bars written into an image that is not a BasicImage and has more rows than the input.
void bars(void (geometric::GeoMorphBarExtractor::*operation)(const common::Image&, common::Image&)) {
    const BasicImage input(10, 20, common::IMAGE_BINARY);
    test_support::ShiftedBinary output(20, 11, 0);
    geometric::GeoMorphBarExtractor extractor;
    (extractor.*operation)(input, output);
}
void horizontal_bars() { bars(&geometric::GeoMorphBarExtractor::obtain_horizontal_bar); }
void vertical_bars() { bars(&geometric::GeoMorphBarExtractor::obtain_vertical_bar); }
void both_bars() { bars(&geometric::GeoMorphBarExtractor::obtain_bars); }
void without_bars() { bars(&geometric::GeoMorphBarExtractor::obtain_image_without_bars); }

INSTANTIATE_TEST_SUITE_P(
    Table, MorphologyRefusal,
    ::testing::Values(
        RefusalCase{"OutputStride", "Dilation", dilation_of_wide_rows, messages::kOutputStrideUnserved},
        RefusalCase{"OutputStride", "Despeckling", despeckling_of_wide_rows, messages::kOutputStrideUnserved},
        RefusalCase{"RowLayout", "Or", or_with_fewer_rows, messages::kCombinedLayoutsDiffer},
        RefusalCase{"RowLayout", "Xor", xor_with_wider_rows, messages::kCombinedLayoutsDiffer},
        RefusalCase{"RowLayout", "RemoveDenotation", denotation_with_wider_rows, messages::kCombinedLayoutsDiffer},
        RefusalCase{"BarOutput", "Horizontal", horizontal_bars, messages::kBarOutputLayout},
        RefusalCase{"BarOutput", "Vertical", vertical_bars, messages::kBarOutputLayout},
        RefusalCase{"BarOutput", "Both", both_bars, messages::kBarOutputLayout},
        RefusalCase{"BarOutput", "WithoutBars", without_bars, messages::kBarOutputLayout}),
    test_support::refusal_name);

}  // namespace
