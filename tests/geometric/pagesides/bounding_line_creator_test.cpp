/*
 * Tests the search for the four side lines of a page in an image, through two entry points of
 * BoundingLineCreator, and the conversion of its parameter record from fractions to pixels. The
 * photo tests search pictures of pages whose sides are known and measure each found line against
 * its side with distance_along_side. The two entry points are held to different contracts: one may
 * return the sides in whatever order, the other has to return them sorted by position. The
 * remaining tests cover a flat image, an image of another class and the reuse of one record for a
 * second image.
 */
#include "geometric/pagesides/bounding_line_creator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "photo_cases.h"
#include "support/shifted_binary.h"

namespace {

using namespace photo_cases;

// Each row: the image size and what the default record becomes in pixels.
struct ConversionCase {
    // Becomes the suffix of the test's name, so GoogleTest needs it unique and made of letters and
    // digits.
    std::string name;
    int width, height;
    int window;
    // area and covered grow with width times height, while both shares follow the shorter side:
    // 100 x 60 expects 300 = 0.05 * 6000 and 1500 = 0.25 * 6000, but 3 = 0.05 * 60 and 1.5 = 0.025
    // * 60. size is 0.01 of the shorter side with a floor of 3, so 480 gives 4.8 and 60 gives 3
    // instead of 0.6.
    float area, width_share, height_share, size, covered;
};

class RecordInPixels : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(RecordInPixels, ScalesTheFractionsAndFitsTheWindow) {
    const ConversionCase& c = GetParam();
    const geometric::CornerSearchPara fractions;
    const geometric::CornerSearchPara pixels =
        geometric::BoundingLineCreator::convert_to_pixels(fractions, c.width, c.height);
    EXPECT_EQ(pixels.binarizationWindow_, c.window);
    EXPECT_FLOAT_EQ(pixels.areaFraction_, c.area);
    EXPECT_FLOAT_EQ(pixels.minBlobWidth_, c.width_share);
    EXPECT_FLOAT_EQ(pixels.minBlobHeight_, c.height_share);
    EXPECT_FLOAT_EQ(pixels.minBlobSize_, c.size);
    EXPECT_FLOAT_EQ(pixels.coveredAreaFraction_, c.covered);
    // A count rather than a fraction, so it has to be the same 3 for each image size.
    EXPECT_EQ(pixels.maxSelectedBlobs_, 3);
}

// The window stays 77 while it fits: a shorter side of 78 still takes it, whereas 60 brings it
// down to 31 and 3 down to 3. Each expected window is odd.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RecordInPixels,
    ::testing::Values(ConversionCase{"Working640x480", 640, 480, 77, 15360.0f, 24.0f, 12.0f, 4.8f, 76800.0f},
                      ConversionCase{"Small100x60", 100, 60, 31, 300.0f, 3.0f, 1.5f, 3.0f, 1500.0f},
                      ConversionCase{"WindowOfTheShorterSide78", 200, 78, 77, 780.0f, 3.9f, 1.95f, 3.0f, 3900.0f},
                      ConversionCase{"Thin3x50", 3, 50, 3, 7.5f, 0.15f, 0.075f, 3.0f, 37.5f}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

class HoughSides : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(HoughSides, FourSidesWithinTwoPixelsOfThePage) {
    const Photo& photo = photo_of(GetParam());
    std::vector<geometric::BoundingLine> lines, candidates;
    ASSERT_TRUE(geometric::BoundingLineCreator::formulate_bounding_lines(geometric::CornerSearchPara(), photo.image(),
                                                                         lines, candidates));
    ASSERT_EQ(lines.size(), 4u);
    // Order is not part of this contract, so positions go into a set: four lines within 0 to 3 and
    // four distinct values mean that each side was found exactly once.
    std::set<int> positions;
    for (const geometric::BoundingLine& line : lines) {
        positions.insert(line.position_);
        // Checked before the cast to Side below, because a position outside 0 to 3 names no side
        // to measure against.
        ASSERT_GE(line.position_, 0);
        ASSERT_LE(line.position_, 3);
        EXPECT_LE(photo.distance_along_side(static_cast<Side>(line.position_), line.line_.a, line.line_.b,
                                            line.line_.c),
                  2.0)
            << "side " << line.position_;
    }
    EXPECT_EQ(positions.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Photos, HoughSides,
                         ::testing::Values(PhotoCase{"Level", 0.0, 0.1, 320.0, 240.0},
                                           PhotoCase{"Tilted12", 12.0, 0.1, 330.0, 235.0},
                                           PhotoCase{"TiltedBack22", -22.0, 0.08, 310.0, 240.0},
                                           PhotoCase{"Tilted30", 30.0, 0.12, 320.0, 245.0}),
                         name_of);

// The second search with para must equal one with a record not used before. Were the pixel values
// written back, they would be scaled twice: on 640 x 480, an area of 15360 would be multiplied by
// 307200 again.
TEST(BoundingLineCreator, LeavesTheRecordInFractionsSoItServesTheNextImage) {
    const geometric::CornerSearchPara fractions;
    geometric::CornerSearchPara para;
    const Photo& first = photo_of({"Tilted12", 12.0, 0.1, 330.0, 235.0});
    const Photo& second = photo_of({"TiltedBack22", -22.0, 0.08, 310.0, 240.0});
    std::vector<geometric::BoundingLine> lines, candidates;
    ASSERT_TRUE(geometric::BoundingLineCreator::formulate_bounding_lines(para, first.image(), lines, candidates));
    std::vector<geometric::BoundingLine> again, fresh;
    candidates.clear();
    ASSERT_TRUE(geometric::BoundingLineCreator::formulate_bounding_lines(para, second.image(), again, candidates));
    candidates.clear();
    ASSERT_TRUE(geometric::BoundingLineCreator::formulate_bounding_lines(fractions, second.image(), fresh, candidates));
    EXPECT_TRUE(again == fresh);
    EXPECT_EQ(para.binarizationWindow_, fractions.binarizationWindow_);
    EXPECT_EQ(para.minBlobSize_, fractions.minBlobSize_);
    EXPECT_EQ(para.coveredAreaFraction_, fractions.coveredAreaFraction_);
}

TEST(BoundingLineCreator, APageWithoutOutlineGivesNoLines) {
    // The constructor takes height before width, whereas set_pixel takes x before y. With the
    // sizes swapped, the loop would run past the right edge.
    common::BasicImage flat(120, 160, common::IMAGE_GRAY);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) flat.set_pixel(x, y, 128);
    std::vector<geometric::BoundingLine> lines, candidates;
    EXPECT_FALSE(geometric::BoundingLineCreator::formulate_bounding_lines(geometric::CornerSearchPara(), flat, lines,
                                                                          candidates));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(candidates.empty());
}

TEST(BoundingLineCreator, RefusesAnImageOfAnotherClass) {
    // Accepted by the compiler as an image argument, but refused at run time; std::bad_cast is
    // what a failed dynamic_cast to a reference throws.
    const test_support::ShiftedBinary foreign(40, 30, 3);
    std::vector<geometric::BoundingLine> lines, candidates;
    EXPECT_THROW(geometric::BoundingLineCreator::formulate_bounding_lines(geometric::CornerSearchPara(), foreign, lines,
                                                                          candidates),
                 std::bad_cast);
}

// Each side within reach(side) of the page side.
template <typename Reach>
void expect_sides_near_truth(const Photo& photo, const std::vector<geometric::BoundingLine>& lines, Reach reach) {
    // A failed ASSERT leaves only this helper, not the test that called it. Here it guards the
    // indexing by k.
    ASSERT_EQ(lines.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        // Index and position have to agree, so the order of the lines is tested as well.
        EXPECT_EQ(lines[k].position_, k);
        EXPECT_LE(photo.distance_along_side(static_cast<Side>(k), lines[k].line_.a, lines[k].line_.b, lines[k].line_.c),
                  reach(static_cast<Side>(k)))
            << "side " << k;
    }
}

TEST(BoundingLinesViaEdgeSimplification, TheOperationalSidesInSideOrder) {
    const Photo& photo = photo_of({"Tilted20", 20.0, 0.1, 318.0, 242.0});
    // Two entries are present beforehand. Since the helper wants exactly four lines, the search
    // must replace old content; appending would give six.
    std::vector<geometric::BoundingLine> lines(2), candidates;
    ASSERT_TRUE(
        geometric::BoundingLineCreator::formulate_bounding_lines_via_edge_simplification(geometric::CornerSearchPara(),
                                                                                         photo.image(), lines,
                                                                                         candidates));
    expect_sides_near_truth(photo, lines, [&](Side s) { return dilated_reach(photo, s); });
    for (const geometric::BoundingLine& line : lines) {
        EXPECT_EQ(line.type_, geometric::BOUNDING_LINE_TYPE_DEFAULT);
        EXPECT_GT(line.segmentLength_, 100);
    }
    EXPECT_TRUE(candidates.empty());
}

// A page of 1600 x 1000 is searched on its working image of 800 x 500; the sides come back in
// page pixels, twice the working image's reach away at most, plus the half pixel by which a
// doubled working pixel stands off the centre of the block it averages.
TEST(BoundingLinesViaEdgeSimplification, SidesOfAReducedPageInPagePixels) {
    photographed_page::Settings settings;
    settings.width = 1600;
    settings.height = 1000;
    settings.corners = photographed_page::tilted_corners(800.0, 500.0, 640.0, 760.0, 14.0, 0.1);
    settings.blur_sigma = 2.0;
    const Photo photo(settings);
    std::vector<geometric::BoundingLine> lines, candidates;
    ASSERT_TRUE(
        geometric::BoundingLineCreator::formulate_bounding_lines_via_edge_simplification(geometric::CornerSearchPara(),
                                                                                         photo.image(), lines,
                                                                                         candidates));
    // sqrt(0.5) is the length of a half pixel shift in both x and y, about 0.71. A reach of 3
    // working pixels would thus allow 6.71 page pixels.
    expect_sides_near_truth(photo, lines, [&](Side s) { return 2.0 * dilated_reach(photo, s) + std::sqrt(0.5); });
}

TEST(BoundingLinesViaEdgeSimplification, NoPageLeavesTheLines) {
    common::BasicImage flat(120, 160, common::IMAGE_GRAY);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) flat.set_pixel(x, y, 128);
    // Three entries beforehand show that a failed search keeps the caller's vector at its size;
    // clearing it early would give 0.
    std::vector<geometric::BoundingLine> lines(3), candidates;
    EXPECT_FALSE(
        geometric::BoundingLineCreator::formulate_bounding_lines_via_edge_simplification(geometric::CornerSearchPara(),
                                                                                         flat, lines, candidates));
    EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
