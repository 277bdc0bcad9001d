/*
 * Classifies the blobs of small drawn pages as text or not and compares the corners of those kept
 * with the expected ones. A ClassifiedPage does all the work in its constructor: it draws the
 * shapes on grey paper, derives the binary, solid and dilated pages and the components from that,
 * and runs the classifier last because it reads them all. The table test then only looks at the
 * resulting list, while the refusal test takes the inputs of a finished page and swaps one for an
 * unfit page.
 */
#include "geometric/pageanalysis/connected_compnent_classifier.h"

#include <list>
#include <vector>

#include <gtest/gtest.h>

#include "blob_pages.h"
#include "common/image/geometricexception.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/morphology/geo_morphological.h"
#include "geometric/pageanalysis/text_candidate_region_searcher.h"

namespace {

using blob_pages::Rect;

// The pages of one classification: grey (paper 255, shapes at the ink level), binary (every
// pixel darker than the paper), its solid black and its 3 x 3 dilation.
struct ClassifiedPage {
    common::BasicImage grey, binary, solid, dilated;
    geometric::ConnectedComponentCalculator calculator;
    std::list<geometric::TextBlob> texts;

    ClassifiedPage(const std::vector<Rect>& shapes, unsigned ink) : grey(200, 200, common::IMAGE_GRAY) {
        grey.fill_white();
        for (const Rect& r : shapes) blob_pages::fill(grey, r, ink);
        binary.reset(200, 200, common::IMAGE_BINARY);
        // Anything but pure paper turns black, so ink at 226 still forms a blob although it is
        // only 29 levels darker; it is the classifier that turns such a blob down, not the
        // binarization.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (grey.get_pixel(x, y) != 255) binary.set_pixel(x, y, 1);
        geometric::TextCandidateRegionSearcher::identify_candiate_text_region(binary, solid, 8);
        geometric::GeoMorphological::dilate_xy(binary, dilated);
        calculator.formulate_connected_components(binary);
        geometric::ConnectedCompnentClassifier classifier{geometric::TextPictureSeperatorPara()};
        classifier.identify_text_connected_components(&calculator, solid, dilated, binary, grey, texts);
    }
};

// A square outline one pixel thick. The sides overlap at the corners, which does no harm because
// fill sets pixels and does not add to them.
std::vector<Rect> ring(int x0, int y0, int side) {
    return {Rect{x0, y0, side, 1}, Rect{x0, y0 + side - 1, side, 1}, Rect{x0, y0, 1, side},
            Rect{x0 + side - 1, y0, 1, side}};
}

std::vector<Rect> with(std::vector<Rect> a, const std::vector<Rect>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each row: shapes at an ink level on white paper, and the boxes (minX_, minY_) of the blobs
// classed as text.
struct ClassCase {
    const char* name;
    std::vector<Rect> shapes;
    unsigned ink;
    // Compared as a sequence, so corners must stand in the order in which the classifier appends
    // its blobs; an empty list means that no blob may be kept.
    std::vector<std::pair<int, int>> texts;
};

class Classification : public ::testing::TestWithParam<ClassCase> {};

TEST_P(Classification, KeepsSmallCleanDarkBlobsOnly) {
    const ClassCase c = GetParam();
    ClassifiedPage page(c.shapes, c.ink);
    std::vector<std::pair<int, int>> found;
    for (const geometric::TextBlob& blob : page.texts) {
        found.emplace_back(blob.box.minX_, blob.box.minY_);
        EXPECT_EQ(blob.pixel_count, blob.component->count_pixel());
    }
    EXPECT_EQ(found, c.texts);
}

// In joined_to_solid_black the stem fills columns 10 and 11 and the square starts at column 12, so
// they are one blob; in beside_solid_black columns 12 and 13 stay white and the stem is judged
// alone. In enclosed the ring lies at 20 and 28 and the square at 23 to 25; the two-pixel gaps
// between them close when both grow by one pixel.
INSTANTIATE_TEST_SUITE_P(
    Table, Classification,
    ::testing::Values(ClassCase{"height_128", {Rect{10, 10, 2, 128}}, 0, {{10, 10}}},  // maxY_ - minY_ = 127
                      ClassCase{"height_129", {Rect{10, 10, 2, 129}}, 0, {}},
                      ClassCase{"width_128", {Rect{10, 10, 128, 2}}, 0, {{10, 10}}},
                      ClassCase{"width_129", {Rect{10, 10, 129, 2}}, 0, {}},
                      ClassCase{"four_pixels", {Rect{10, 10, 2, 2}}, 0, {}},
                      ClassCase{"five_pixels", {Rect{10, 10, 5, 1}}, 0, {{10, 10}}},
                      ClassCase{"disparity_29", {Rect{10, 10, 3, 12}}, 226, {}},
                      ClassCase{"disparity_30", {Rect{10, 10, 3, 12}}, 225, {{10, 10}}},
                      ClassCase{"joined_to_solid_black", {Rect{10, 10, 2, 20}, Rect{12, 25, 30, 30}}, 0, {}},
                      ClassCase{"beside_solid_black", {Rect{10, 10, 2, 20}, Rect{14, 10, 30, 30}}, 0, {{10, 10}}},
                      // The inner square's surroundings are all within the dilation: background 0.
                      ClassCase{"enclosed", with(ring(20, 20, 9), {Rect{23, 23, 3, 3}}), 0, {{20, 20}}}),
    [](const auto& info) { return std::string(info.param.name); });

// BasicImage takes the height first, so small is 100 high against the other pages' 200. The second
// call hands the binary page in as the grey one. Both calls share one list, so the last check
// shows that neither refusal left a blob behind.
TEST(ConnectedCompnentClassifier, PagesOfAnotherTypeOrSizeAreRefused) {
    ClassifiedPage page({Rect{10, 10, 3, 12}}, 0);
    const common::BasicImage small(100, 200, common::IMAGE_BINARY);
    geometric::ConnectedCompnentClassifier classifier{geometric::TextPictureSeperatorPara()};
    std::list<geometric::TextBlob> texts;
    EXPECT_THROW(classifier.identify_text_connected_components(&page.calculator, small, page.dilated, page.binary,
                                                               page.grey, texts),
                 geometric::Geometricexception);
    EXPECT_THROW(classifier.identify_text_connected_components(&page.calculator, page.solid, page.dilated, page.binary,
                                                               page.binary, texts),
                 geometric::Geometricexception);
    EXPECT_TRUE(texts.empty());
}

}  // namespace
