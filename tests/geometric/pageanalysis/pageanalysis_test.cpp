/*
 * Checks what can be asked of a page analysis once its blob lists are filled: mean box size,
 * resolution, redrawn text images and neighbour queries. Two tests push boxes straight into the
 * filter's lists and never run the analysis, so the expected numbers follow from the boxes alone.
 * The third runs it on a drawn page, then destroys that page before asking for the images.
 */
#include "geometric/pageanalysis/pageanalysis.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blob_pages.h"
#include "geometric/pageanalysis/area_pageanalysis.h"
#include "support/case_names.h"

namespace {

using blob_pages::box_blob;
using blob_pages::Rect;

// Each row: heights of the regular boxes (all 6 wide), mean height and resolution.
struct ResolutionCase {
    std::vector<int> heights;
    int mean_height;
    int resolution;
};

class SpatialResolution : public ::testing::TestWithParam<ResolutionCase> {};

// The resolution is the mean height times 300 / 22, truncated. Heights 40 and 48 give 44 and so
// 600; heights 10 and 11 give 10.5, cut to 10, and 10 x 300 / 22 = 136.4 becomes 136.
TEST_P(SpatialResolution, MeanTextHeightOf22PixelsReadsAs300Dpi) {
    const ResolutionCase c = GetParam();
    common::BasicImage page(100, 100, common::IMAGE_BINARY);
    geometric::AreaPageanalysis analysis(&page, nullptr);
    // Box corners are inclusive: columns 10 to 15 make 6, and rows 10 to 9 + h make h.
    for (int h : c.heights) analysis.textBlobFilter_.regularTextBlobs_.push_back(box_blob(10, 10, 15, 9 + h, 1));
    // Starting from -1 shows that an empty list writes zeros and does not leave the outputs
    // untouched.
    int width = -1, height = -1;
    analysis.obtain_average_bounding_box(width, height);
    EXPECT_EQ(width, c.heights.empty() ? 0 : 6);
    EXPECT_EQ(height, c.mean_height);
    EXPECT_EQ(analysis.obtain_spatial_resolution(), c.resolution);
}

std::string spatial_resolution_name(const ::testing::TestParamInfo<ResolutionCase>& info) {
    const ResolutionCase& c = info.param;
    return case_names::join("Heights", c.heights);
}

INSTANTIATE_TEST_SUITE_P(Table, SpatialResolution,
                         ::testing::Values(ResolutionCase{{22}, 22, 300}, ResolutionCase{{44}, 44, 600},
                                           ResolutionCase{{40, 48}, 44, 600}, ResolutionCase{{10, 11}, 10, 136},
                                           ResolutionCase{{30}, 30, 409}, ResolutionCase{{}, 0, 0}),
                         spatial_resolution_name);

// Glyphs (regular), a solid block (irregular) and a glyph on the border (dropped), without
// dilation; the images are drawn from the lists after the page itself is gone.
TEST(Pageanalysis, TextImagesComeFromTheListsAlone) {
    auto page = std::make_unique<common::BasicImage>(300, 400, common::IMAGE_BINARY);
    blob_pages::draw_text_block(*page, 10, 10, 18, 12, 6);
    const Rect picture{320, 200, 60, 60};
    blob_pages::fill(*page, picture);
    blob_pages::draw_glyph(*page, 0, 250, 18);
    // This copy outlives the page and is what the redrawn images are compared with.
    const common::BasicImage drawn(*page);

    geometric::AreaPageanalysis analysis(page.get(), nullptr);
    analysis.dilate_ = false;
    ASSERT_TRUE(analysis.run_page_analysis());
    // The analysis was given a bare pointer to the page. From here on the pointer dangles, so the
    // queries below may use only what the run stored.
    page.reset();

    // Begins with a wrong size and type, to show that the query replaces both; the other two begin
    // empty.
    common::BasicImage normal(5, 5, common::IMAGE_GRAY);
    common::BasicImage irregular;
    common::BasicImage all;
    EXPECT_EQ(analysis.obtain_normal_text_image(normal), 0);
    EXPECT_EQ(analysis.obtain_irregular_text_image(irregular), 0);
    EXPECT_EQ(analysis.obtain_all_text_image(all), 0);
    for (const common::BasicImage* image : {&normal, &irregular, &all}) {
        ASSERT_EQ(image->image_type(), common::IMAGE_BINARY);
        ASSERT_EQ(image->width(), 400);
        ASSERT_EQ(image->height(), 300);
        // The images carry 300 although the resolution estimated for this page is 245.
        EXPECT_EQ(image->x_resolution(), 300);
    }
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // The picture is solid, so the irregular image must be black on exactly these pixels,
            // columns 320 to 379 and rows 200 to 259.
            const bool in_picture =
                x >= picture.x0 && x < picture.x0 + picture.w && y >= picture.y0 && y < picture.y0 + picture.h;
            const bool on_border_glyph = x < 20 && y >= 250;
            const bool black = drawn.get_pixel(x, y) != 0;
            ASSERT_EQ(normal.get_pixel(x, y) != 0, black && !in_picture && !on_border_glyph) << x << "," << y;
            ASSERT_EQ(irregular.get_pixel(x, y) != 0, in_picture) << x << "," << y;
            ASSERT_EQ(all.get_pixel(x, y) != 0, black && !on_border_glyph) << x << "," << y;
        }
    // The block 60 pixels high does not raise the mean, because irregular blobs are not counted.
    EXPECT_EQ(analysis.obtain_spatial_resolution(), 245);  // 18 / 22 x 300
}

TEST(Pageanalysis, QueriesForwardToTheFilter) {
    common::BasicImage page(100, 100, common::IMAGE_BINARY);
    geometric::AreaPageanalysis analysis(&page, nullptr);
    analysis.textBlobFilter_.regularTextBlobs_.push_back(box_blob(10, 10, 20, 30, 9));
    // Lies to the right of the regular box, with its left edge at 22 against that box's right edge
    // at 20.
    analysis.textBlobFilter_.irregularTextBlobs_.push_back(box_blob(22, 12, 28, 29, 9));
    std::vector<geometric::Geocoordinate<float>> centers, left, right;
    EXPECT_TRUE(analysis.obtain_regular_text_bottom_centers(centers));
    EXPECT_TRUE(analysis.obtain_regular_text_bottom_left({{12.0f, 12.0f}}, left));
    EXPECT_TRUE(analysis.obtain_regular_text_bottom_right({{12.0f, 12.0f}}, right, 2.0f));
    // The middle of columns 10 and 20 on the bottom row 30; the irregular box adds no centre.
    EXPECT_EQ(centers, (std::vector<geometric::Geocoordinate<float>>{{15.0f, 30.0f}}));
    EXPECT_EQ(left, (std::vector<geometric::Geocoordinate<float>>{{10.0f, 30.0f}}));
    // This is the corner of the irregular box, so the search to the right also reaches blobs
    // outside the regular list.
    EXPECT_EQ(right, (std::vector<geometric::Geocoordinate<float>>{{28.0f, 29.0f}}));
    std::vector<geometric::GeolineBasePoints<float>> lines;
    std::vector<double> eccentricities;
    EXPECT_EQ(analysis.run_slim_blob_searching(lines, eccentricities), geometric::TextBlobFilter::NO_SLIM_BLOB_LINES);
}

}  // namespace
