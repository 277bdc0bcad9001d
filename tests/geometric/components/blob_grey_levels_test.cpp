/*
 * Compares the grey levels and compression costs of blobs with a slow reckoning made directly from
 * the pixels. For each blob, the reference works from the text art, a flood-fill labelling and a
 * grid of grey values, while the calculator gets the same data as images. Random pages cover the
 * general case, and small fixed pages cover the interior rules, a page corner and refused inputs.
 * The levels are computed before the costs, because the cost call takes them as input. A last test
 * asks whether a blob's runs meet black pixels in another picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "component_pages.h"
#include "geometric/components/connected_component_calculator.h"
#include "support/case_names.h"

namespace {

using component_pages::Art;
using component_pages::binary_page;
using geometric::BinaryConnectedComponent;
using geometric::ConnectedComponentCalculator;

// A blob's measures computed plainly, pixel by pixel, from the rules: contour pixels have a
// white 8-neighbour inside the page; the background level of a contour pixel is the mean grey
// of the white pixels of the dilated page on the border of the clipped window.
struct Reference {
    BinaryConnectedComponent::BlobNeighborForeBack levels;
    BinaryConnectedComponent::BlobNeighborCost cost;
};

// Works in two passes over the blob's pixels, since the deviations of the second need the mean
// levels of the first. The art decides what is contour, the dilated page what counts as
// background. The art must have at least one row.
Reference reference(const Art& art, const Art& dilated, const std::vector<std::vector<int>>& grey,
                    const std::vector<std::vector<int>>& labels, int label, int window) {
    const int h = static_cast<int>(art.size()), w = static_cast<int>(art[0].size()), r = window / 2;
    auto black = [&](const Art& a, int x, int y) { return a[y][x] == '#'; };
    // Neighbours off the page do not count as white, so a pixel at the page's edge is interior
    // when the neighbours it does have are all black.
    auto contour = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h && !black(art, nx, ny)) return true;
            }
        return false;
    };
    auto background = [&](int x, int y) {
        // Clipping moves the border inwards: for pixel (0, 0) and window 3 the window is columns 0
        // to 1 and rows 0 to 1, and all four pixels lie on its border.
        const int x0 = std::max(x - r, 0), x1 = std::min(x + r, w - 1), y0 = std::max(y - r, 0),
                  y1 = std::min(y + r, h - 1);
        int sum = 0, count = 0;
        for (int yy = y0; yy <= y1; ++yy)
            for (int xx = x0; xx <= x1; ++xx) {
                const bool border = yy == y0 || yy == y1 || xx == x0 || xx == x1;
                if (border && !black(dilated, xx, yy)) sum += grey[yy][xx], ++count;
            }
        // Grey values run from 0 to 255, so -1 cannot be mistaken for a level. It marks a contour
        // pixel with no white pixel on its window's border, which is then left out of the
        // background mean and cost.
        return count == 0 ? -1 : sum / count;
    };
    Reference ref{};
    long all = 0, n = 0, inner = 0, m = 0, back = 0, k = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (labels[y][x] != label) continue;
            all += grey[y][x], ++n;
            if (!contour(x, y)) inner += grey[y][x], ++m;
            else if (background(x, y) >= 0) back += background(x, y), ++k;
        }
    // The means are cut to whole numbers, and the deviations below are taken from these cut
    // values. An exact mean would give slightly different costs. A group without pixels gets level
    // 0.
    ref.levels.overall_level = n ? static_cast<int>(all / n) : 0;
    ref.levels.interior_level = m ? static_cast<int>(inner / m) : 0;
    ref.levels.background_level = k ? static_cast<int>(back / k) : 0;
    double all_dev = 0, inner_dev = 0, back_dev = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (labels[y][x] != label) continue;
            const int g = grey[y][x];
            all_dev += (g - ref.levels.overall_level) * (g - ref.levels.overall_level);
            if (!contour(x, y)) inner_dev += (g - ref.levels.interior_level) * (g - ref.levels.interior_level);
            else if (background(x, y) >= 0)
                back_dev +=
                    (background(x, y) - ref.levels.background_level) * (background(x, y) - ref.levels.background_level);
            // Each pixel is predicted twice, from its left, upper and upper-left neighbours and
            // from its right, lower and lower-right ones. Neighbours count whatever their colour
            // or label, those off the page are skipped, and a side with none adds nothing.
            for (const int side : {-1, 1}) {
                int sum = 0, count = 0;
                const int nx = x + side, ny = y + side;
                const bool has_x = nx >= 0 && nx < w, has_y = ny >= 0 && ny < h;
                if (has_x) sum += grey[y][nx], ++count;
                if (has_y) sum += grey[ny][x], ++count;
                if (has_x && has_y) sum += grey[ny][nx], ++count;
                if (count) ref.cost.prediction_cost += (sum / count - g) * (sum / count - g);
            }
        }
    // With more than four interior pixels, their mean squared deviation is scaled up to all n
    // pixels of the blob. With one to four, half the plain sum is used, and with none, a quarter
    // of the whole blob's deviation.
    ref.cost.interior_cost = m > 4 ? n * inner_dev / m : m >= 1 ? inner_dev * 0.5 : all_dev * 0.25;
    ref.cost.background_samples = static_cast<double>(k);
    // This is scaled in the same way, from the k contour pixels that have a background level to
    // all n pixels.
    ref.cost.background_cost = k ? n * back_dev / k : 0.0;
    return ref;
}

// Grows the black by one pixel in all eight directions. It reads art and writes out, so freshly
// blackened pixels do not spread further.
Art dilate(const Art& art) {
    Art out = art;
    const int h = static_cast<int>(art.size()), w = static_cast<int>(art[0].size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && art[ny][nx] == '#') out[y][x] = '#';
                }
    return out;
}

// BasicImage takes the height before the width. The grid needs at least one row, and values from 0
// to 255 to survive the cast.
common::BasicImage grey_image(const std::vector<std::vector<int>>& grey) {
    common::BasicImage image(static_cast<int>(grey.size()), static_cast<int>(grey[0].size()), common::IMAGE_GRAY);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.row(y)[x] = static_cast<unsigned char>(grey[y][x]);
    return image;
}

void expect_measures(const Art& art, const Art& dilated, const std::vector<std::vector<int>>& grey, int window) {
    ConnectedComponentCalculator calculator;
    const common::BasicImage binary = binary_page(art);
    const common::BasicImage dilated_page = binary_page(dilated);
    const common::BasicImage grey_page = grey_image(grey);
    calculator.formulate_connected_components(binary);
    int count = 0;
    const auto labels = component_pages::flood_fill_labels(art, true, count);
    for (auto blob = calculator.begin(); blob != calculator.end(); ++blob) {
        geometric::Geocoordinate<int> top;
        blob->get_top_point(top);
        // Looking up the label under the blob's top point pairs the two labellings, so the test
        // does not depend on the order in which the calculator lists its blobs.
        const Reference want = reference(art, dilated, grey, labels, labels[top.y][top.x], window);
        BinaryConnectedComponent::BlobNeighborForeBack levels;
        blob->fore_back_neighbor(binary, dilated_page, grey_page, window, levels);
        EXPECT_EQ(levels.interior_level, want.levels.interior_level);
        EXPECT_EQ(levels.overall_level, want.levels.overall_level);
        EXPECT_EQ(levels.background_level, want.levels.background_level);
        BinaryConnectedComponent::BlobNeighborCost cost;
        blob->compression_cost(binary, dilated_page, grey_page, window, levels, cost);
        EXPECT_DOUBLE_EQ(cost.prediction_cost, want.cost.prediction_cost);
        EXPECT_DOUBLE_EQ(cost.interior_cost, want.cost.interior_cost);
        EXPECT_DOUBLE_EQ(cost.background_cost, want.cost.background_cost);
        EXPECT_EQ(cost.background_samples, want.cost.background_samples);
    }
}

TEST(BlobGreyLevels, MatchAPlainPixelByPixelReckoningOnRandomPages) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 60; ++trial) {
        const int width = 2 + static_cast<int>(random() % 25), height = 2 + static_cast<int>(random() % 18);
        const Art art = component_pages::random_art(random, width, height, 55);
        std::vector<std::vector<int>> grey(height, std::vector<int>(width));
        for (auto& row : grey)
            for (int& g : row) g = static_cast<int>(random() % 256);
        // Every third trial passes the art undilated. With window 3 a dilated page leaves no
        // background at all, since every pixel of the window is within one step of a black pixel.
        // The undilated page gives each contour pixel a level there.
        const Art dilated = trial % 3 == 0 ? art : dilate(art);
        SCOPED_TRACE(trial);
        // The window is 3, 5 or 7, odd so that it has a middle pixel.
        expect_measures(art, dilated, grey, 3 + 2 * static_cast<int>(random() % 3));
    }
}

// Each row: a one-blob page whose interior count selects the interior cost rule.
class InteriorRule : public ::testing::TestWithParam<Art> {};

TEST_P(InteriorRule, FollowsTheInteriorCount) {
    const Art art = GetParam();
    std::vector<std::vector<int>> grey(art.size(), std::vector<int>(art[0].size()));
    for (std::size_t y = 0; y < art.size(); ++y)
        for (std::size_t x = 0; x < art[0].size(); ++x) grey[y][x] = static_cast<int>((7 * x + 13 * y) % 200);
    // Window 3 on the dilated page yields no background samples, so these cases turn on the
    // interior rule.
    expect_measures(art, dilate(art), grey, 3);
}

std::string interior_rule_name(const ::testing::TestParamInfo<Art>& info) {
    const Art& c = info.param;
    return case_names::join(c);
}

// Interior counts of 0, 1, 4 and 6 reach all three rules, with 1 and 4 at the two ends of the
// middle one. The last blob has 20 pixels, so its interior deviation is multiplied by 20 / 6.
INSTANTIATE_TEST_SUITE_P(Table, InteriorRule,
                         ::testing::Values(Art{"......", ".####.", "......"},                 // no interior
                                           Art{".....", ".###.", ".###.", ".###.", "....."},  // one
                                           Art{"......", ".####.", ".####.", ".####.", ".####.", "......"},  // four
                                           Art{".......", ".#####.", ".#####.", ".#####.", ".#####.", "......."}),
                         interior_rule_name);  // six

TEST(BlobGreyLevels, ACornerPixelIsPredictedOnlyFromItsLowerRightNeighbours) {
    const Art art = {"#...", "....", "...."};
    // The blob is the single pixel of grey 10, which has nothing to its left or above it.
    std::vector<std::vector<int>> grey = {{10, 40, 0, 0}, {70, 100, 0, 0}, {0, 0, 0, 0}};
    ConnectedComponentCalculator calculator;
    const common::BasicImage binary = binary_page(art);
    calculator.formulate_connected_components(binary);
    BinaryConnectedComponent::BlobNeighborForeBack levels;
    const common::BasicImage dilated = binary_page(Art(3, "####"));  // no background anywhere
    calculator.begin()->fore_back_neighbor(binary, dilated, grey_image(grey), 3, levels);
    EXPECT_EQ(levels.overall_level, 10);
    EXPECT_EQ(levels.interior_level, 0);
    EXPECT_EQ(levels.background_level, 0);
    BinaryConnectedComponent::BlobNeighborCost cost;
    // Set beforehand, so the 0 expected below holds whether the call writes this field or leaves
    // it as it was.
    cost.background_cost = 0.0;
    calculator.begin()->compression_cost(binary, dilated, grey_image(grey), 3, levels, cost);
    EXPECT_EQ(cost.prediction_cost, (70.0 - 10.0) * (70.0 - 10.0));  // (40 + 70 + 100) / 3 = 70
    EXPECT_EQ(cost.background_samples, 0.0);
    EXPECT_EQ(cost.background_cost, 0.0);
    // With no interior pixel the cost is a quarter of the overall deviation, and a lone pixel does
    // not deviate from its own level.
    EXPECT_EQ(cost.interior_cost, 0.0);
}

TEST(BlobGreyLevels, ImagesThatDoNotFitTheBlobAreRefused) {
    ConnectedComponentCalculator calculator;
    const common::BasicImage binary = binary_page({"##", "##"});
    calculator.formulate_connected_components(binary);
    BinaryConnectedComponent::BlobNeighborForeBack levels;
    // Two rows by one column, so the page is narrower than the blob's page.
    const common::BasicImage small_grey(2, 1, common::IMAGE_GRAY);
    EXPECT_THROW(calculator.begin()->fore_back_neighbor(binary, binary, small_grey, 3, levels),
                 geometric::Geometricexception);
    EXPECT_THROW(calculator.begin()->fore_back_neighbor(binary, small_grey, small_grey, 3, levels),
                 geometric::Geometricexception);
    // These three pages agree in size and have the right types, but the blob's second row lies
    // below them.
    const common::BasicImage one_row = binary_page({".."});
    const common::BasicImage grey(1, 2, common::IMAGE_GRAY);
    EXPECT_THROW(calculator.begin()->fore_back_neighbor(one_row, one_row, grey, 3, levels),
                 geometric::Geometricexception);
}

TEST(BlobThickness, AskWhetherAnyRunMeetsABlackPixelOfThePicture) {
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page({"##..", "...."}));
    EXPECT_TRUE(calculator.begin()->is_thick_blob(binary_page({".#..", "...."})));
    // The blob covers columns 0 and 1 of row 0. Black beside it or in the row beneath does not
    // count.
    EXPECT_FALSE(calculator.begin()->is_thick_blob(binary_page({"..##", "####"})));
    EXPECT_FALSE(calculator.begin()->is_thick_blob(binary_page({"."}))) << "outside the picture is white";
    // The size matches the labelled page, so the image type is what gets refused.
    EXPECT_THROW(calculator.begin()->is_thick_blob(common::BasicImage(2, 4, common::IMAGE_GRAY)),
                 geometric::Geometricexception);
}

}  // namespace
