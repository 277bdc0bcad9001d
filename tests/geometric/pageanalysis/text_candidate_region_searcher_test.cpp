/*
 * Runs the region search with size 8 on a page holding one black rectangle and checks every pixel
 * of the result against the area computed from that rectangle. A page that is not binary must be
 * refused with an exception.
 */
#include "geometric/pageanalysis/text_candidate_region_searcher.h"

#include <gtest/gtest.h>

#include "blob_pages.h"
#include "common/image/geometricexception.h"
#include "support/case_names.h"

namespace {

using blob_pages::Rect;

// Each row: a black rectangle; what stays after eroding by 8 along rows and columns is the
// rectangle shrunk by 8 on every side, or nothing when a side is 16 or shorter.
class SolidBlack : public ::testing::TestWithParam<Rect> {};

TEST_P(SolidBlack, OnlyAreasThickerThanTwiceTheSizeRemain) {
    const Rect r = GetParam();
    const common::BasicImage page = blob_pages::binary_with(80, 70, {r});
    common::BasicImage solid;
    geometric::TextCandidateRegionSearcher::identify_candiate_text_region(page, solid, 8);
    ASSERT_EQ(solid.image_type(), common::IMAGE_BINARY);
    ASSERT_EQ(solid.width(), 80);
    ASSERT_EQ(solid.height(), 70);
    const bool remains = r.w > 16 && r.h > 16;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 80; ++x) {
            // The bounds are half-open: {5, 5, 17, 40} keeps the single column x = 13 in rows 13
            // to 36, and a width of 16 would leave no column. The rectangle that fills the page
            // keeps x 8 to 71 and y 8 to 61, so the image frame erodes like any other edge.
            const bool inner = remains && x >= r.x0 + 8 && x < r.x0 + r.w - 8 && y >= r.y0 + 8 && y < r.y0 + r.h - 8;
            ASSERT_EQ(solid.get_pixel(x, y) != 0, inner) << x << "," << y;
        }
    // This corner is black in the input but eroded in the result, so the check fails if the input
    // page is changed.
    EXPECT_EQ(page.get_pixel(r.x0, r.y0), 1u);
}

std::string solid_black_name(const ::testing::TestParamInfo<Rect>& info) {
    const Rect& c = info.param;
    return case_names::join("X", c.x0, "Y", c.y0, "W", c.w, "H", c.h);
}

INSTANTIATE_TEST_SUITE_P(Table, SolidBlack,
                         ::testing::Values(Rect{10, 10, 20, 20}, Rect{5, 5, 17, 40}, Rect{5, 5, 16, 40},
                                           Rect{5, 20, 60, 3}, Rect{0, 0, 80, 70}),
                         solid_black_name);

TEST(TextCandidateRegionSearcher, NeedsABinaryPage) {
    const common::BasicImage grey(20, 20, common::IMAGE_GRAY);
    common::BasicImage out;
    EXPECT_THROW(geometric::TextCandidateRegionSearcher::identify_candiate_text_region(grey, out, 8),
                 geometric::Geometricexception);
}

}  // namespace
