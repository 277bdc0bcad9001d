/*
 * Checks the labelling of black pixels into connected blobs by comparing a calculator's answers
 * with hand-worked pages, with a flood fill on random pages and with a second calculator. A test
 * draws a page as text rows, turns it into a binary or grey image, formulates it and then reads
 * blobs through the iterator or through queries. A query on a calculator without a page formulates
 * the one it is given, while later queries keep answering for the page already held. A blob is a
 * chain of elements linked by next and previous, and its head is what the iterator yields. Options
 * such as the neighbourhood and keep_runs are set before the formulation they are meant for.
 */
#include "geometric/components/connected_component_calculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <list>
#include <map>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/image/geometricexception.h"
#include "component_pages.h"
#include "support/allocation_guards.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"

namespace {

using component_pages::Art;
using component_pages::binary_page;
using component_pages::BlobSummary;
using geometric::ConnectedComponentCalculator;
using Box = geometric::Geobox<int>;

// Sorting removes the calculator's blob order, so the result can be compared with a reference that
// finds the same blobs in another order. The fields go in as pixel count, then maxima, then
// minima, and the expected summaries have to use the same order.
std::vector<BlobSummary> blobs_of(ConnectedComponentCalculator& calculator) {
    std::vector<BlobSummary> blobs;
    for (auto it = calculator.begin(); it != calculator.end(); ++it) {
        const Box b = it->get_bounding_box();
        blobs.emplace_back(static_cast<int>(it->count_pixel()), b.maxX_, b.maxY_, b.minX_, b.minY_);
    }
    std::sort(blobs.begin(), blobs.end());
    return blobs;
}

// Left unsorted, for tests where the position of a blob in the iteration is what is being checked.
std::vector<Box> boxes_in_order(ConnectedComponentCalculator& calculator) {
    std::vector<Box> boxes;
    for (auto it = calculator.begin(); it != calculator.end(); ++it) boxes.push_back(it->get_bounding_box());
    return boxes;
}

// Takes the maxima before the minima, the order in which the Box constructor is also called here,
// so expect_box(b, 4, 2, 0, 0) means columns 0 to 4 and rows 0 to 2.
void expect_box(const Box& box, int max_x, int max_y, int min_x, int min_y) {
    EXPECT_EQ(box.maxX_, max_x);
    EXPECT_EQ(box.maxY_, max_y);
    EXPECT_EQ(box.minX_, min_x);
    EXPECT_EQ(box.minY_, min_y);
}

// A new calculator for each count keeps the two neighbourhoods from sharing a formulated page. The
// flag is set first because the formulation is what joins the pixels.
int count_blobs(const Art& art, bool eight) {
    ConnectedComponentCalculator calculator;
    calculator.eight_neighbourhood = eight ? 1 : 0;
    calculator.formulate_connected_components(binary_page(art));
    return calculator.size();
}

// Each row: the page, blobs with the 8- and with the 4-neighbourhood.
struct NeighbourhoodCase {
    Art art;
    int eight, four;
};

class Neighbourhood : public ::testing::TestWithParam<NeighbourhoodCase> {};

TEST_P(Neighbourhood, DecidesWhetherCornersConnect) {
    const NeighbourhoodCase c = GetParam();
    EXPECT_EQ(count_blobs(c.art, true), c.eight);
    EXPECT_EQ(count_blobs(c.art, false), c.four);
}

std::string neighbourhood_name(const ::testing::TestParamInfo<NeighbourhoodCase>& info) {
    const NeighbourhoodCase& c = info.param;
    return case_names::join(c.art);
}

// The five pixels of the X touch only at corners, so they are one blob with eight neighbours and
// five with four. In the page "##." over ".##" both bars cover column 1, an edge contact, so the
// count is 1 either way. The gap in "#.#" separates its pixels under both rules.
INSTANTIATE_TEST_SUITE_P(Table, Neighbourhood,
                         ::testing::Values(NeighbourhoodCase{{"#.", ".#"}, 1, 2}, NeighbourhoodCase{{".#", "#."}, 1, 2},
                                           NeighbourhoodCase{{"#.#", ".#.", "#.#"}, 1, 5},
                                           NeighbourhoodCase{{"##.", ".##"}, 1, 1}, NeighbourhoodCase{{"#.#"}, 2, 2},
                                           NeighbourhoodCase{{"...", "..."}, 0, 0}),
                         neighbourhood_name);

// Each leg starts an element of its own, and the bottom row then links the two into one chain. The
// pixels are 2 + 2 from the legs and 5 from the bottom row, 9 in all.
TEST(ConnectedComponents, AUShapeIsOneBlobOfSeparateStrokesJoinedAtTheBottom) {
    const Art u = {"#...#", "#...#", "#####"};
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page(u));
    ASSERT_EQ(calculator.size(), 1);
    auto blob = calculator.begin();
    EXPECT_EQ(blob->count_pixel(), 9u);
    EXPECT_EQ(blob->count_stroke(), 2);
    expect_box(blob->get_bounding_box(), 4, 2, 0, 0);
    // The pixel_count of a stroke covers its own element only, unlike count_pixel, which sums the
    // chain. Following next once is enough because the chain was just found to have two elements.
    EXPECT_EQ(blob->stroke.pixel_count + blob->next->stroke.pixel_count, 9);
}

// The page holds a 2 by 2 square, a column of two pixels and a bar of three, met in that order
// from the top, hence the counts 4, 2 and 3 behind the entry that was there before.
TEST(ConnectedComponents, FeatureBlobsAreAppendedWithBoxCountAndHeadInPoolOrder) {
    const Art page = {"##....#", "##....#", ".......", "...###."};
    ConnectedComponentCalculator calculator;
    std::list<geometric::TextBlob> blobs;
    blobs.emplace_back(Box(0, 0, 0, 0), 99u, nullptr);             // kept: the blobs are appended
    calculator.calculate_feature_blobs(binary_page(page), blobs);  // formulates the page itself
    ASSERT_EQ(blobs.size(), 4u);
    EXPECT_EQ(blobs.front().pixel_count, 99u);
    auto blob = std::next(blobs.begin());
    for (auto it = calculator.begin(); it != calculator.end(); ++it, ++blob) {
        // The text blob points at the calculator's own element and not at a copy, so the
        // calculator has to outlive any use of component.
        EXPECT_EQ(blob->component, &*it);
        EXPECT_EQ(blob->pixel_count, it->count_pixel());
        const Box box = it->get_bounding_box();
        expect_box(blob->box, box.maxX_, box.maxY_, box.minX_, box.minY_);
    }
    const std::vector<std::uint32_t> counts = {std::next(blobs.begin())->pixel_count,
                                               std::next(blobs.begin(), 2)->pixel_count,
                                               std::next(blobs.begin(), 3)->pixel_count};
    EXPECT_EQ(std::vector<std::uint32_t>({4, 2, 3}), counts);
}

TEST(ConnectedComponents, ABranchMovesTheBlobToItsNewHeadsPlaceInTheOrder) {
    // The bar is made before the pixel on its right, but the second leg starts a new
    // element that heads the bar's chain, so the pixel's blob comes first.
    const Art inverted_u = {"###.#", "#.#.#"};
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page(inverted_u));
    const std::vector<Box> boxes = boxes_in_order(calculator);
    ASSERT_EQ(boxes.size(), 2u);
    // The pixel at the right is a column of two at x = 4 over rows 0 and 1. It was started after
    // the bar and still comes out first.
    expect_box(boxes[0], 4, 1, 4, 0);
    expect_box(boxes[1], 2, 1, 0, 0);
    auto bar = ++calculator.begin();
    EXPECT_EQ(bar->count_pixel(), 5u);
    EXPECT_EQ(bar->count_stroke(), 2);
    // The box of the stroke is that of the head element alone and starts in row 1, where the leg
    // begins. The bounding box of the blob, checked above, covers the whole chain and starts in
    // row 0.
    EXPECT_EQ(bar->stroke.box.minY_, 1) << "the head is the second leg's element";
}

// The frame of 2 is added on every side, so the page of 5 by 4 gives a grid of 9 by 8 and pixel
// (x, y) lands on (x + 2, y + 2). The lone pixel at (1, 1) is therefore expected at (3, 3).
TEST(ConnectedComponents, LabelImagesNumberBlobsInOrderInsideAZeroFrame) {
    const Art art = {".....", ".#...", "...##", "....#"};
    ConnectedComponentCalculator calculator;
    std::vector<int> labels(200, 7);  // stale content is cleared
    calculator.calculate_label_image(binary_page(art), labels, 2);
    ASSERT_EQ(labels.size(), 9u * 8u);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 9; ++x) {
            int expected = 0;
            if (x == 3 && y == 3) expected = 1;
            if ((y == 4 && (x == 5 || x == 6)) || (y == 5 && x == 6)) expected = 2;
            EXPECT_EQ(labels[static_cast<std::size_t>(y * 9 + x)], expected) << x << "," << y;
        }
    }
    // The label image call formulated the page itself, so the blobs can be read from the
    // calculator afterwards.
    EXPECT_EQ(calculator.begin()->count_stroke(), 1);
}

// The grid takes its size from the page passed in and its labels from the page formulated before.
// Of the two pixels at (0, 0) and (4, 2), only the first lies inside the 2 by 2 grid.
TEST(ConnectedComponents, LabelGridOfASmallerPageLeavesOutPixelsOutsideIt) {
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page({"#....", ".....", "....#"}));
    std::vector<int> labels;
    calculator.calculate_label_image(binary_page({"..", ".."}), labels, 0);
    EXPECT_EQ(labels, (std::vector<int>{1, 0, 0, 0}));
    // A negative frame shrinks the grid: 2 + 2 * (-1) = 0 on each side, which has to give an empty
    // vector and drop the labels from the call before.
    calculator.calculate_label_image(binary_page({"..", ".."}), labels, -1);
    EXPECT_TRUE(labels.empty());
}

// The three blobs have boxes of 2 by 2, 2 by 2 and 4 by 1, all of area 4, so the tie goes to the
// first in order. That blob has only three pixels, which shows that the area of the box is
// returned and not the pixel count.
TEST(ConnectedComponents, LargestBoxIsTheFirstOfEqualAreasAndReturnsTheArea) {
    const Art art = {"#.....##", "##....#.", "........", "####...."};
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page(art));
    Box box;
    EXPECT_EQ(calculator.calculate_largest_blob_bounding_box(box), 4);
    expect_box(box, 1, 1, 0, 0);

    ConnectedComponentCalculator empty;
    // Without blobs the result is 0 and the box passed in keeps its values. The four distinct
    // numbers would reveal a write to any of its sides.
    Box untouched(1, 2, 3, 4);
    EXPECT_EQ(empty.calculate_largest_blob_bounding_box(untouched), 0);
    expect_box(untouched, 1, 2, 3, 4);
}

TEST(ConnectedComponents, LargestGroupOfPointsIsLabelledOnThePointsOwnGrid) {
    ConnectedComponentCalculator calculator;
    Box box;
    std::vector<int> xs, ys;
    // This overload returns the number of points in the group, not the area of its box: the two
    // diagonal points give 2 although their box covers 4 pixels. The points come back in the
    // caller's coordinates, not relative to the box.
    EXPECT_EQ(calculator.calculate_largest_blob_bounding_box({10, 11, 30}, {10, 11, 30}, box, xs, ys), 2);
    expect_box(box, 11, 11, 10, 10);
    EXPECT_EQ(xs, (std::vector<int>{10, 11}));
    EXPECT_EQ(ys, (std::vector<int>{10, 11}));

    ConnectedComponentCalculator four;
    four.eight_neighbourhood = 0;
    xs.clear();
    ys.clear();
    // With four neighbours (10, 10) and (11, 11) fall apart into single points, while (30, 30),
    // (31, 30) and (31, 31) are joined by edges and form the largest group, of 3.
    EXPECT_EQ(four.calculate_largest_blob_bounding_box({10, 11, 30, 31, 31}, {10, 11, 30, 30, 31}, box, xs, ys), 3);
    expect_box(box, 31, 31, 30, 30);

    Box untouched(1, 2, 3, 4);
    EXPECT_EQ(four.calculate_largest_blob_bounding_box({}, {}, untouched, xs, ys), 0);
    expect_box(untouched, 1, 2, 3, 4);
    // The two lists are read in pairs, so lists of different lengths are refused with an
    // exception.
    EXPECT_THROW(four.calculate_largest_blob_bounding_box({1, 2}, {1}, untouched, xs, ys),
                 geometric::Geometricexception);

    // Boxes whose sides do not fit an int32 are refused before anything is allocated.
    for (const auto& extremes : {std::vector<int>{-INT_MAX, INT_MAX}, std::vector<int>{INT_MIN, 0}}) {
        // The first pair spans 4294967294 and the second 2147483648, one more than INT_MAX. Each
        // is tried as columns and then as rows, because both sides of the box need the check.
        EXPECT_THROW(four.calculate_largest_blob_bounding_box(extremes, {5, 5}, untouched, xs, ys),
                     geometric::Geometricexception);
        EXPECT_THROW(four.calculate_largest_blob_bounding_box({5, 5}, extremes, untouched, xs, ys),
                     geometric::Geometricexception);
    }
    expect_box(untouched, 1, 2, 3, 4);
}

TEST(ConnectedComponents, APageWithoutBlackPixelsAnswersEveryQueryEmpty) {
    // The second argument sets the padding bits behind the four pixels of each row, so counting a
    // bit past the width would make a blob here.
    const common::BasicImage blank = binary_page({"....", "...."}, true);
    ConnectedComponentCalculator calculator;
    std::vector<int> heights, widths, labels;
    calculator.calculate_blob_dimensions(blank, heights, widths);
    EXPECT_TRUE(calculator.isemptyblob());
    EXPECT_EQ(calculator.size(), 0);
    EXPECT_TRUE(heights.empty());
    std::vector<geometric::Geocoordinate<int>> points;
    calculator.obtain_blob_contours_one_by_one(blank, points);
    EXPECT_TRUE(points.empty());
    calculator.calculate_label_image(blank, labels, 1);
    // A frame of 1 around 4 by 2 pixels gives 6 * 4 = 24 labels, all background.
    EXPECT_EQ(labels, std::vector<int>(24, 0));
    // The blank page stays the formulated one: its runs are not rebuilt by later queries.
    const auto runs = calculator.obtain_runs_in_image(blank);
    // The same runs object comes back although another page is passed, and it has the two rows of
    // the blank page and not the single row of the new one. Having no blobs thus still counts as
    // having been formulated.
    EXPECT_EQ(calculator.obtain_runs_in_image(binary_page({"#"})), runs);
    EXPECT_EQ(runs->size(), 2);
}

// The formulated page has two single-pixel blobs, so each query has to add two ones. The other
// pages passed in would add a height of 2 or nothing at all if they were labelled.
TEST(ConnectedComponents, QueriesAfterAFormulationAnswerForTheFormulatedPage) {
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page({"#.#", "..."}));
    std::vector<int> heights, widths;
    calculator.calculate_blob_dimensions(binary_page({"###", "###"}), heights, widths);
    EXPECT_EQ(heights, (std::vector<int>{1, 1}));
    calculator.calculate_blob_heights(binary_page({"..."}), heights);
    calculator.calculate_blob_widths(binary_page({"..."}), widths);
    EXPECT_EQ(heights, (std::vector<int>{1, 1, 1, 1})) << "appended, never cleared";
    EXPECT_EQ(widths, (std::vector<int>{1, 1, 1, 1}));
}

// The second page is narrower and taller than the first, so sizes, blobs or runs left over from
// the first formulation would show as a difference from the fresh calculator.
TEST(ConnectedComponents, AFormulationOnAUsedCalculatorAnswersAsAFreshOneWould) {
    std::mt19937 random(3);
    const Art first = component_pages::random_art(random, 37, 20, 45);
    const Art second = component_pages::random_art(random, 23, 31, 35);
    ConnectedComponentCalculator reused;
    reused.formulate_connected_components(binary_page(first));
    const auto old_runs = reused.obtain_runs_in_image(binary_page(first));
    reused.formulate_connected_components(binary_page(second));
    // A direct call to formulate replaces the runs, in contrast to the queries, which keep them.
    EXPECT_NE(reused.obtain_runs_in_image(binary_page(second)), old_runs);

    ConnectedComponentCalculator fresh;
    fresh.formulate_connected_components(binary_page(second));
    EXPECT_EQ(reused.size(), fresh.size());
    EXPECT_EQ(blobs_of(reused), blobs_of(fresh));
    std::vector<int> reused_labels, fresh_labels;
    // Labels follow the blob order, which the sorted summaries above hide, so this comparison also
    // requires both calculators to number the blobs alike.
    reused.calculate_label_image(binary_page(second), reused_labels, 1);
    fresh.calculate_label_image(binary_page(second), fresh_labels, 1);
    EXPECT_EQ(reused_labels, fresh_labels);
    std::vector<geometric::Geocoordinate<int>> reused_contours, fresh_contours;
    reused.obtain_blob_contours_one_by_one(binary_page(second), reused_contours);
    fresh.obtain_blob_contours_one_by_one(binary_page(second), fresh_contours);
    EXPECT_EQ(reused_contours, fresh_contours);
}

// A page of a refused pixel type leaves the earlier blobs and their labels usable. Running out of
// memory is different: there the calculator ends up without blobs.
TEST(ConnectedComponents, AFailedFormulationLeavesThePageBefore) {
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page({"#.#"}));
    EXPECT_THROW(calculator.formulate_connected_components(common::BasicImage(2, 2, common::IMAGE_RGB)),
                 geometric::Geometricexception);
    EXPECT_EQ(calculator.size(), 2);
    std::vector<int> labels;
    calculator.calculate_label_image(binary_page({"..."}), labels, 0);
    EXPECT_EQ(labels, (std::vector<int>{1, 0, 2}));
}

// Random pages of odd widths with set padding bits, against the flood fill, for both
// neighbourhoods, with and without kept runs, and as grey pages.
TEST(ConnectedComponents, MatchAFloodFillOnRandomPages) {
    std::mt19937 random(2024);
    for (int trial = 0; trial < 400; ++trial) {
        // Gives the odd widths from 1 to 69. An odd width is never a multiple of 8, so the last
        // byte of each binary row has padding bits.
        const int width = 1 + 2 * static_cast<int>(random() % 35);
        const int height = 1 + static_cast<int>(random() % 40);
        const int percent = 20 + static_cast<int>(random() % 50);
        const Art art = component_pages::random_art(random, width, height, percent);
        const common::BasicImage page = binary_page(art, random() % 2 == 0);
        for (const bool eight : {true, false}) {
            const auto expected = component_pages::flood_fill_blobs(art, eight);
            ConnectedComponentCalculator calculator;
            calculator.eight_neighbourhood = eight ? 1 : 0;
            calculator.formulate_connected_components(page);
            ASSERT_EQ(calculator.size(), static_cast<int>(expected.size())) << "trial " << trial;
            ASSERT_EQ(blobs_of(calculator), expected) << "trial " << trial;

            // The label image holds the same partition of the black pixels.
            std::vector<int> labels;
            calculator.calculate_label_image(page, labels, 0);
            int count = 0;
            // The flood fill returns its labels by row and column and sets count as an output. Its
            // numbering need not agree with the calculator's, so the labels are matched through a
            // mapping and not compared directly.
            const auto reference = component_pages::flood_fill_labels(art, eight, count);
            std::map<int, int> mapping;
            std::set<int> used;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int got = labels[static_cast<std::size_t>(y * width + x)];
                    const int want = reference[y][x];
                    ASSERT_EQ(got == 0, want == 0);
                    if (want == 0) continue;
                    // The first pixel of a reference blob fixes which label it maps to, and
                    // emplace leaves that entry alone for later pixels, so a blob split in two
                    // fails the next check.
                    const auto [entry, inserted] = mapping.emplace(want, got);
                    ASSERT_EQ(entry->second, got);
                    if (inserted) {
                        // Catches the opposite error, two reference blobs merged under one label:
                        // if blob 1 already took label 2, inserting 2 again for another blob
                        // returns false.
                        ASSERT_TRUE(used.insert(got).second);
                    }
                }
            }

            ConnectedComponentCalculator counts_only;
            // Without kept runs the runs query returns null, yet the counts and boxes must come
            // out the same, so they cannot depend on the run lists being stored.
            counts_only.keep_runs = 0;
            counts_only.eight_neighbourhood = eight ? 1 : 0;
            counts_only.formulate_connected_components(page);
            EXPECT_FALSE(counts_only.obtain_runs_in_image(page));
            ASSERT_EQ(blobs_of(counts_only), expected);

            ConnectedComponentCalculator grey;
            grey.eight_neighbourhood = eight ? 1 : 0;
            grey.formulate_connected_components(component_pages::grey_page(art));
            ASSERT_EQ(blobs_of(grey), expected);
        }
    }
}

// Every element, head by head in blob order and along each chain: its box, pixel count and
// runs, each run as (row, index in its row, first, last) of the calculator's own runs.
struct ElementRecord {
    Box box;
    int pixel_count;
    // A run is stored by its index and not by its address, because two calculators hold their runs
    // in separate storage and their pointers would never be equal.
    std::vector<std::vector<int>> runs;
    bool operator==(const ElementRecord& o) const {
        return box.maxX_ == o.box.maxX_ && box.maxY_ == o.box.maxY_ && box.minX_ == o.box.minX_ &&
               box.minY_ == o.box.minY_ && pixel_count == o.pixel_count && runs == o.runs;
    }
};

std::vector<std::vector<ElementRecord>> elements_of(ConnectedComponentCalculator& calculator,
                                                    const common::Image& page) {
    // The runs are those of the page already formulated. They are dereferenced below, so the
    // calculator must have been run with keep_runs left on.
    const auto lines = calculator.obtain_runs_in_image(page);
    std::vector<std::vector<ElementRecord>> blobs;
    for (auto it = calculator.begin(); it != calculator.end(); ++it) {
        blobs.emplace_back();
        for (const geometric::BinaryConnectedComponent* e = &*it; e != nullptr; e = e->next) {
            ElementRecord record{e->stroke.box, e->stroke.pixel_count, {}};
            for (const geometric::StrokeRun& r : e->stroke.runs) {
                // The second member of a stroke run is its row and the first points into that
                // row's list, so the distance from the beginning of the list is the index of the
                // run. It is meaningful only if both come from the same calculator.
                const int index = static_cast<int>(r.first - (*lines)[r.second].begin());
                record.runs.push_back({r.second, index, r.first->first, r.first->last});
            }
            blobs.back().push_back(record);
        }
    }
    return blobs;
}

class LabellingKernelPaths : public ::testing::TestWithParam<int> {};

// Random pages of the width (set padding bits on half of them), sparse to dense and with bars
// over combs, whose elements take several runs of a row: each run is written straight to its
// place in the fastest path and appended in the plain one, and both give every element the
// same runs in the same order, in either neighbourhood, from binary and grey pages alike.
TEST_P(LabellingKernelPaths, WritingRunsInPlaceMatchesAppendingThem) {
    const int width = GetParam();
    // Seeding from the width gives each width its own pages and the same ones on every run, so a
    // failing trial can be repeated.
    std::mt19937 random(static_cast<unsigned>(width) * 7919u + 3u);
    // Wide pages cost more to label, so they get fewer trials and, below, fewer rows.
    const int pages = width > 1000 ? 4 : 24;
    bool several_runs_a_row = false;
    for (int trial = 0; trial < pages; ++trial) {
        const int height = 1 + static_cast<int>(random() % (width > 1000 ? 12 : 30));
        Art art = component_pages::random_art(random, width, height, 10 + static_cast<int>(random() % 80));
        // Every third page has a full bar in rows 0, 4, 8 and so on, each with a comb of single
        // pixels in the row under it. The loop stops one row early so that the comb row exists.
        if (trial % 3 == 2) {
            for (int y = 0; y + 1 < height; y += 4) {
                art[y] = std::string(static_cast<std::size_t>(width), '#');
                for (int x = 0; x < width; ++x) art[y + 1][x] = x % 2 == 0 ? '#' : '.';
            }
        }
        const bool padding = trial % 2 == 1;
        for (const bool eight : {true, false}) {
            for (const bool grey : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << "trial " << trial << (eight ? " eight" : " four") << (grey ? " grey" : " binary"));
                const common::BasicImage page = grey ? component_pages::grey_page(art) : binary_page(art, padding);
                ConnectedComponentCalculator fastest, plain;
                fastest.eight_neighbourhood = plain.eight_neighbourhood = eight ? 1 : 0;
                fastest.formulate_connected_components(page, common::KernelPath::fastest);
                plain.formulate_connected_components(page, common::KernelPath::plain);
                const auto expected = elements_of(plain, page);
                ASSERT_EQ(elements_of(fastest, page), expected);
                // An element with more runs than its box has rows must have two runs in some row,
                // for example 3 runs over 2 rows. This confirms that the pages reach the case the
                // test is about.
                for (const auto& blob : expected)
                    for (const ElementRecord& e : blob)
                        if (e.runs.size() > static_cast<std::size_t>(e.box.maxY_ - e.box.minY_ + 1))
                            several_runs_a_row = true;
            }
        }
    }
    // Narrower pages are compared as well but are not required to contain such an element.
    if (width >= 5) {
        EXPECT_TRUE(several_runs_a_row) << "no element took two runs of a row";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, LabellingKernelPaths, ::testing::ValuesIn(kernel_widths::widths()),
                         kernel_widths::name);

// Each of the 6000 teeth stands in an even column and starts its own element, and the bottom row
// then joins them all into one chain of 6000. The pixels are two per tooth and 11999 in the bottom
// row, 23999 in all.
TEST(ConnectedComponents, AChainOfThousandsOfTeethIsOneBlob) {
    const int teeth = 6000;
    Art comb(3, std::string(2 * teeth - 1, '.'));
    for (int t = 0; t < teeth; ++t) comb[0][2 * t] = comb[1][2 * t] = '#';
    comb[2] = std::string(2 * teeth - 1, '#');
    ConnectedComponentCalculator calculator;
    calculator.eight_neighbourhood = 0;
    calculator.formulate_connected_components(binary_page(comb));
    ASSERT_EQ(calculator.size(), 1);
    EXPECT_EQ(calculator.begin()->count_pixel(), static_cast<unsigned>(2 * teeth + 2 * teeth - 1));
    EXPECT_EQ(calculator.begin()->count_stroke(), teeth);
    // Goes from the head to the tail along the chain and back again, so the links have to agree in
    // both directions over its full length.
    EXPECT_EQ(calculator.begin()->get_last_element()->get_first_element(), &*calculator.begin());
}

TEST(ConnectedComponents, ChainsMergeOnceAndNeverIntoThemselves) {
    geometric::BinaryConnectedComponent a, b, c;
    a.merge(b);
    b.merge(c);  // appended behind a's chain, whose tail b is
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(b.next, &c);
    EXPECT_EQ(c.get_first_element(), &a);
    // The chain is a, b, c at this point. Linking its tail to its head would close a ring and a
    // walk along next would not end, so the call has to leave both ends null.
    c.merge(a);  // same chain
    EXPECT_EQ(a.previous, nullptr);
    EXPECT_EQ(c.next, nullptr);
    EXPECT_EQ(a.count_stroke(), 3);
    // Two different elements compare equal here because they belong to the same chain.
    EXPECT_TRUE(a == c);
}

TEST(ConnectedComponents, ElementsNeverMoveWhileThePoolGrows) {
    // Many separate pixels: the pool grows block after block.
    Art dots(40, std::string(41, '.'));
    for (int y = 0; y < 40; y += 2)
        for (int x = 0; x < 41; x += 2) dots[y][x] = '#';
    // The dots are two apart in both directions, so none touch even at corners, and each of the 20
    // * 21 = 420 is a blob with one run.
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page(dots));
    std::vector<const geometric::BinaryConnectedComponent*> heads;
    for (auto it = calculator.begin(); it != calculator.end(); ++it) heads.push_back(&*it);
    ASSERT_EQ(heads.size(), 20u * 21u);
    for (std::size_t i = 0; i < heads.size(); ++i) {
        const auto& run = *heads[i]->stroke.runs.front().first;
        // Blobs follow the page row by row with 21 dots in each, so head 22 is the second dot of
        // the second dotted row, at column 2 and row 2.
        EXPECT_EQ(run.first, static_cast<int>(2 * (i % 21)));
        EXPECT_EQ(heads[i]->stroke.runs.front().second, static_cast<int>(2 * (i / 21)));
    }
}

TEST(ConnectedComponents, ACopiedElementKeepsItsRunListAfterTheCalculatorIsGone) {
    geometric::RunsInImage runs(binary_page({"###", ".#."}));
    geometric::BinaryConnectedComponent copy;
    {
        ConnectedComponentCalculator calculator;
        calculator.formulate_connected_components(binary_page({"###", ".#."}));
        // Assignment and copy construction are both tried while the calculator is alive. After the
        // block only the size and a row number are read from the copy, since its run pointers
        // refer to runs of the calculator that is gone.
        copy = *calculator.begin();
        const geometric::BinaryConnectedComponent constructed(*calculator.begin());
        EXPECT_EQ(constructed.stroke.runs.size(), 2u);
    }
    ASSERT_EQ(copy.stroke.runs.size(), 2u);
    EXPECT_EQ(copy.stroke.runs[1].second, 1);
    // The added run belongs to the separate runs object declared first, which outlives the copy.
    copy.stroke.runs.emplace_back(&runs[0][0], 0);  // the list grows on the heap
    EXPECT_EQ(copy.stroke.runs.size(), 3u);
}

TEST(ConnectedComponents, SelectedBlobsAreDrawnOnceEachInOrderPositions) {
    const Art art = {"#.#.#.#"};
    ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary_page(art));
    common::BasicImage out(1, 7, common::IMAGE_BINARY);
    // Positions count blobs in iteration order, here the pixels 0, 2, 4 and 6. The repeated 3
    // draws pixel 6 once more to no effect, and -1 and 9 name no blob and are passed over, which
    // leaves pixels 0 and 6.
    calculator.create_images_formulated_with_selected_blobs({3, 0, 3, -1, 9}, out);
    EXPECT_EQ(out.row(0)[0], 0x82);  // pixels 0 and 6
    // An empty selection draws nothing and does not clear the image either, so the earlier pixels
    // stay.
    calculator.create_images_formulated_with_selected_blobs({}, out);
    EXPECT_EQ(out.row(0)[0], 0x82);
}

TEST(ConnectedComponents, TopPointsAndPixelListsFollowTheChain) {
    const Art art = {"..#", "#.#", "###"};
    ConnectedComponentCalculator calculator;
    std::vector<geometric::Geocoordinate<int>> tops;
    // The right leg starts in row 0 and the left one in row 1, so the chain has two elements but
    // yields one top point, the higher one at (2, 0).
    calculator.obtain_blob_top_points(binary_page(art), tops);
    ASSERT_EQ(tops.size(), 1u);
    EXPECT_EQ(tops[0], geometric::Geocoordinate<int>(2, 0));
    std::vector<int> xs, ys;
    calculator.begin()->get_element_coordinates(xs, ys);
    // A multiset ignores the order in which the elements list their pixels but still notices a
    // pixel listed twice.
    std::multiset<std::pair<int, int>> pixels;
    for (std::size_t i = 0; i < xs.size(); ++i) pixels.emplace(xs[i], ys[i]);
    EXPECT_EQ(pixels, (std::multiset<std::pair<int, int>>{{2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

// Memory running out at any point of a formulation throws std::bad_alloc and leaves the
// calculator without blobs or runs, whatever page it held; the next formulation labels afresh.
TEST(ConnectedComponents, AFormulationThatRunsOutOfMemoryLeavesNoBlobs) {
    // The page held at first has three blobs and the next one two, so blobs left over from it
    // would change the result.
    const common::BasicImage before = binary_page({"#.#.#", "#.#.#"});
    const common::BasicImage page = binary_page({"##..#", "#..##", "....."});
    ConnectedComponentCalculator fresh;
    fresh.formulate_connected_components(page);
    const std::vector<BlobSummary> want = blobs_of(fresh);
    ASSERT_EQ(want.size(), 2u);

    bool refused = true;
    // Each round allows one allocation more than the last, so the failure moves through every
    // allocation of the formulation in turn. The loop ends with the first round in which none is
    // refused.
    for (long granted = 0; refused; ++granted) {
        SCOPED_TRACE(::testing::Message() << granted << " allocations granted");
        ConnectedComponentCalculator calculator;
        calculator.formulate_connected_components(before);
        bool threw = false;
        {
            // The limit covers only this block, since the checks after it may allocate themselves.
            // The refused state is read before the block ends, while the limit is still in place.
            test_support::AllocationsRunOutAfter exhaustion(granted);
            try {
                calculator.formulate_connected_components(page);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            refused = test_support::AllocationsRunOutAfter::refused();
        }
        // An exception must come exactly when an allocation was refused: a refusal may not be
        // swallowed, and no bad_alloc may appear without one.
        EXPECT_EQ(threw, refused);
        if (threw) {
            EXPECT_TRUE(calculator.isemptyblob());
            EXPECT_EQ(calculator.size(), 0);
            EXPECT_EQ(calculator.obtain_runs_in_image(page), nullptr) << "a failed labelling is not redone lazily";
            calculator.formulate_connected_components(page);
        }
        // Reached in every round, after a successful formulation or after the repeated one, so a
        // calculator that failed must be as usable as one that did not.
        EXPECT_EQ(blobs_of(calculator), want);
    }
}

}  // namespace
