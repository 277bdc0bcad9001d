/*
 * Checks how labelled blobs are walked round and drawn. Pages written as text become binary
 * images, a ConnectedComponentCalculator labels them, and its blobs are asked for their boundary
 * or painted into an image. A table fixes the exact order of points for small shapes, while a test
 * on random pages holds the walk against its own flood fill of the background. The drawing tests
 * read the raw bytes of the target image, with clipping and refused image types among the cases. A
 * test that goes through begin() labels its page first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/image/geometricexception.h"
#include "component_pages.h"
#include "geometric/components/connected_component_calculator.h"
#include "support/case_names.h"

namespace {

using component_pages::Art;
using component_pages::binary_page;
using geometric::ConnectedComponentCalculator;
using Points = std::vector<std::pair<int, int>>;

bool near(int x0, int y0, int x1, int y1) { return std::abs(x0 - x1) <= 1 && std::abs(y0 - y1) <= 1; }

// The art needs at least one black pixel, because begin() is dereferenced without a comparison
// with end().
Points contour_of_first_blob(const Art& art, bool keep_all = true) {
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page(art));
    // The loop below skips index 0, so a get_boundary that cleared the vectors would lose its real
    // first point here and miss the expected contour.
    std::vector<int> xs{-5}, ys{-5};  // appended to
    calculator.begin()->get_boundary(xs, ys, keep_all);
    Points points;
    for (std::size_t i = 1; i < xs.size(); ++i) points.emplace_back(xs[i], ys[i]);
    return points;
}

// Each row: a one-blob page and its contour in trace order.
struct ContourCase {
    Art art;
    Points contour;
};

class BlobContour : public ::testing::TestWithParam<ContourCase> {};

TEST_P(BlobContour, IsTracedClockwiseFromTheTopPoint) {
    const ContourCase c = GetParam();
    EXPECT_EQ(contour_of_first_blob(c.art), c.contour);
}

std::string blob_contour_name(const ::testing::TestParamInfo<ContourCase>& info) {
    const ContourCase& c = info.param;
    return case_names::join(c.art);
}

// The filled 3 x 3 square and the ring with a white centre share the same 8 points, because holes
// have no part in the walk.
INSTANTIATE_TEST_SUITE_P(
    Table, BlobContour,
    ::testing::Values(
        ContourCase{{"....", ".#..", "...."}, {{1, 1}}},
        // A line is walked out and back.
        ContourCase{{"####"}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}, {1, 0}}},
        ContourCase{{"###", "###", "###"}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        ContourCase{{"###", "#.#", "###"}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        // The centre of an X is passed four times.
        ContourCase{{"#.#", ".#.", "#.#"}, {{0, 0}, {1, 1}, {2, 0}, {1, 1}, {2, 2}, {1, 1}, {0, 2}, {1, 1}}},
        // Returning to the start twice appends it once more at the end.
        ContourCase{{"..#..", ".#.#."}, {{2, 0}, {3, 1}, {1, 1}, {2, 0}}},
        ContourCase{{".#", "##"}, {{1, 0}, {1, 1}, {0, 1}}}),
    blob_contour_name);

TEST(BlobContour, WithoutKeepAllLeavesOutColumnOneAndRowOne) {
    const Art art = {"....", ".##.", ".##.", "...."};
    // Without keep_all, (1, 1) and (1, 2) go because x is 1 and (2, 1) goes because y is 1, which
    // leaves (2, 2).
    EXPECT_EQ(contour_of_first_blob(art, true), (Points{{1, 1}, {2, 1}, {2, 2}, {1, 2}}));
    EXPECT_EQ(contour_of_first_blob(art, false), (Points{{2, 2}}));
}

// On random blobs: the contour starts at the top point, moves between 8-neighbours (or round the
// start), stays on
// the blob and passes every pixel that has a side on the outer background.
TEST(BlobContour, WalksRoundTheOuterEdgeOfRandomBlobs) {
    // The fixed seed repeats the same pages on each run, so a reported trial number can be found
    // again.
    std::mt19937 random(99);
    for (int trial = 0; trial < 150; ++trial) {
        const int width = 1 + static_cast<int>(random() % 30);
        const int height = 1 + static_cast<int>(random() % 20);
        const Art art = component_pages::random_art(random, width, height, 55);
        int count = 0;
        const auto labels = component_pages::flood_fill_labels(art, true, count);
        // Background reachable from outside the page by sides, on a grid with a free frame.
        std::vector<std::vector<bool>> outside(height + 2, std::vector<bool>(width + 2, false));
        // Grid cell (x + 1, y + 1) stands for page pixel (x, y). Cell (0, 0) is therefore part of
        // the frame and free to start from, even when the page is black up to its edges.
        std::vector<std::pair<int, int>> stack{{0, 0}};
        outside[0][0] = true;
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            // Blobs join across corners, so the background may only move by sides. A diagonal step
            // would slip between two black pixels that touch at a corner and flood a closed hole.
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const int nx = x + s[0], ny = y + s[1];
                if (nx < 0 || ny < 0 || nx >= width + 2 || ny >= height + 2 || outside[ny][nx]) continue;
                // Frame cells have no pixel in art, so the range tests must come before the
                // lookup.
                if (nx >= 1 && ny >= 1 && nx <= width && ny <= height && art[ny - 1][nx - 1] == '#') continue;
                // Marking a cell when it is pushed, not when it is popped, puts it on the stack
                // only once.
                outside[ny][nx] = true;
                stack.emplace_back(nx, ny);
            }
        }
        ConnectedComponentCalculator calculator;
        calculator.formulate_connected_components(binary_page(art));
        for (auto blob = calculator.begin(); blob != calculator.end(); ++blob) {
            std::vector<int> xs, ys;
            blob->get_boundary(xs, ys, true);
            ASSERT_FALSE(xs.empty());
            geometric::Geocoordinate<int> top;
            blob->get_top_point(top);
            EXPECT_EQ(xs[0], top.x);
            EXPECT_EQ(ys[0], top.y);
            // The first point gives the label that the rest of the contour must carry, so a walk
            // that strays onto white or onto another blob is caught.
            const int label = labels[ys[0]][xs[0]];
            std::set<std::pair<int, int>> on_contour;
            for (std::size_t i = 0; i < xs.size(); ++i) {
                ASSERT_EQ(labels[ys[i]][xs[i]], label) << "trial " << trial;
                const std::size_t j = (i + 1) % xs.size();
                // A return to the start is not listed: the points around it then meet.
                if (xs.size() > 1 && j != 0 && !(near(xs[i], ys[i], xs[j], ys[j]))) {
                    // For "..#.." over ".#.#." the contour steps from (3, 1) to (1, 1), two
                    // columns apart. Both touch the top point (2, 0), so the gap is accepted.
                    EXPECT_TRUE(near(xs[i], ys[i], top.x, top.y) && near(xs[j], ys[j], top.x, top.y))
                        << "trial " << trial << " step " << i;
                }
                // The set folds repeated visits into one, as a thin stroke is passed on the way
                // out and again on the way back.
                on_contour.emplace(xs[i], ys[i]);
            }
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (labels[y][x] != label) continue;
                    // With the frame's offset these are the left, right, upper and lower
                    // neighbours. A pixel that is white-sided only towards a hole is not required,
                    // nor is any pixel of a blob enclosed by another one.
                    const bool edge =
                        outside[y + 1][x] || outside[y + 1][x + 2] || outside[y][x + 1] || outside[y + 2][x + 1];
                    if (!edge) continue;
                    EXPECT_EQ(on_contour.count({x, y}), 1u) << "trial " << trial << " pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(BlobContour, ContoursOfAllBlobsFollowOneAnotherInBlobOrder) {
    const Art art = {"#..##", "...##"};
    ConnectedComponentCalculator calculator;
    // The seed point must survive in front, and the second blob's points follow the first's with
    // no separator between them.
    std::vector<geometric::Geocoordinate<int>> points{{-1, -1}};
    calculator.obtain_blob_contours_one_by_one(binary_page(art), points);
    const std::vector<geometric::Geocoordinate<int>> expected = {{-1, -1}, {0, 0}, {3, 0}, {4, 0}, {4, 1}, {3, 1}};
    EXPECT_EQ(points, expected);
}

TEST(BlobDrawing, SetsAndClearsTheBlobsBitsClippedToTheImage) {
    const Art art = {"........##", ".......###", "..#.......", "...#......"};
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page(art));
    auto blob = calculator.begin();  // the top-right blob
    // The byte values below hold only for the blob that starts at column 7, so the test stops here
    // if begin() yields another.
    ASSERT_EQ(blob->get_bounding_box().minX_, 7);

    common::BasicImage full(4, 10, common::IMAGE_BINARY);
    blob->draw_blob_image(full);
    // The leftmost pixel is the highest bit. Columns 8 and 9 are the top two bits of byte 1, 0xc0,
    // and column 7 in the next row is the lowest bit of byte 0, 0x01.
    EXPECT_EQ(full.row(0)[1], 0xc0);
    EXPECT_EQ(full.row(1)[0], 0x01);
    EXPECT_EQ(full.row(1)[1], 0xc0);
    // Column 6 is not part of the blob. Byte 0 now holds 0x03, and undrawing must take away 0x01
    // alone.
    full.row(1)[0] |= 0x02;
    blob->undraw_blob_image(full);
    EXPECT_EQ(full.row(1)[0], 0x02) << "only the blob's bits are cleared";
    EXPECT_EQ(full.row(0)[1], 0x00);

    // Nothing of the blob fits here: its run in row 0 starts at column 8, and its second row is
    // below the image.
    common::BasicImage small(1, 8, common::IMAGE_BINARY);  // one row, 8 columns
    blob->draw_blob_image(small);
    EXPECT_EQ(small.row(0)[0], 0x00);
    EXPECT_EQ(small.row(0)[1], 0x00) << "nothing past the width";

    common::BasicImage grey(2, 2, common::IMAGE_GRAY);
    EXPECT_THROW(blob->draw_blob_image(grey), geometric::Geometricexception);
}

TEST(BlobDrawing, PaintsEnlargedRunsIntoAGreyImage) {
    const Art art = {".#", "##"};
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page(art));
    common::BasicImage grey(4, 4, common::IMAGE_GRAY);
    // The 9s show which pixels the painting leaves alone.
    std::fill(grey.data(), grey.data() + 16, static_cast<unsigned char>(9));
    // Only the low byte of 0x105 is stored, which is 5. At scale 2 the single pixel (1, 0) covers
    // columns 2 and 3 of rows 0 and 1.
    calculator.begin()->draw_blob_image(grey, 0x105, 2);
    const std::vector<unsigned char> expected = {9, 9, 5, 5, 9, 9, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(std::vector<unsigned char>(grey.data(), grey.data() + 16), expected);

    // The enlarged blob is 4 x 4, so its last column and last row are cut off here.
    common::BasicImage smaller(3, 3, common::IMAGE_GRAY);
    calculator.begin()->draw_blob_image(smaller, 1, 2);
    const std::vector<unsigned char> clipped = {0, 0, 1, 0, 0, 1, 1, 1, 1};
    EXPECT_EQ(std::vector<unsigned char>(smaller.data(), smaller.data() + 9), clipped);
    common::BasicImage binary(4, 4, common::IMAGE_BINARY);
    EXPECT_THROW(calculator.begin()->draw_blob_image(binary, 1, 2), geometric::Geometricexception);
}

}  // namespace
