#include "geometric/components/runs_in_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/image/geometricexception.h"
#include "component_pages.h"
#include "geometric/components/binary_stroke.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/components/run_bit_tables.h"
#include "geometric/components/runs_in_image.h"
#include "support/allocation_guards.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"
#include "support/shifted_binary.h"

namespace {

using geometric::BinaryRun;
using geometric::RunsInLine;
using Runs = std::vector<std::pair<int, int>>;

Runs runs_of(const RunsInLine& line) {
    Runs runs;
    for (const BinaryRun& r : line) runs.emplace_back(r.first, r.last);
    return runs;
}

// Pixel by pixel: bit (start_bit + x) of the row for x in [0, width).
Runs reference_binary_runs(const std::vector<unsigned char>& row, int start_bit, int width) {
    Runs runs;
    for (int x = 0; x < width; ++x) {
        const int bit = start_bit + x;
        const bool black = (row[bit / 8] >> (7 - bit % 8)) & 1;
        if (!black) continue;
        if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
        else runs.emplace_back(x, x);
    }
    return runs;
}

TEST(RunBitTables, HoldTheFirstSetAndClearBitOfEveryByte) {
    using geometric::run_bits::kFirstBit;
    EXPECT_EQ(kFirstBit.first_set[0], -1);
    EXPECT_EQ(kFirstBit.first_set[1], 7);
    EXPECT_EQ(kFirstBit.first_set[128], 0);
    EXPECT_EQ(kFirstBit.first_clear[255], -1);
    EXPECT_EQ(kFirstBit.first_clear[128], 1);
    EXPECT_EQ(kFirstBit.first_clear[254], 7);
    for (int value = 1; value < 256; ++value) {
        int p = 0;
        while (((value << p) & 0x80) == 0) ++p;
        EXPECT_EQ(kFirstBit.first_set[value], p) << value;
        EXPECT_EQ(kFirstBit.first_clear[255 - value], p) << value;
    }
}

// Each row: the row's bytes, start bit, width, expected runs.
struct BinaryRowCase {
    std::vector<unsigned char> bytes;
    int start_bit;
    int width;
    Runs runs;
};

class BinaryRowRuns : public ::testing::TestWithParam<BinaryRowCase> {};

TEST_P(BinaryRowRuns, AreFoundExactly) {
    const BinaryRowCase c = GetParam();
    RunsInLine line;
    line.push_back(BinaryRun(3, 4));  // replaced, not appended to
    line.formulate_runs(c.bytes.data(), c.start_bit, c.width);
    EXPECT_EQ(runs_of(line), c.runs);
}

std::string binary_row_runs_name(const ::testing::TestParamInfo<BinaryRowCase>& info) {
    const BinaryRowCase& c = info.param;
    return case_names::join("Bytes", c.bytes, "Start", c.start_bit, "Width", c.width);
}

INSTANTIATE_TEST_SUITE_P(Table, BinaryRowRuns,
                         ::testing::Values(
                             // Pixels 8 and 9 then set padding bits: the run stops at the width.
                             BinaryRowCase{{0x00, 0xff, 0xff, 0xff}, 0, 10, {{8, 9}}},
                             BinaryRowCase{{0xff, 0xff, 0xff, 0xff}, 0, 13, {{0, 12}}},
                             BinaryRowCase{{0xff, 0xff, 0xff, 0xff}, 0, 32, {{0, 31}}},
                             BinaryRowCase{{0x66, 0x00, 0x00, 0x00}, 0, 8, {{1, 2}, {5, 6}}},
                             BinaryRowCase{{0x0f, 0xff, 0xf0, 0x00}, 0, 24, {{4, 19}}},
                             // Only the last of 40 pixels: the zero words are skipped.
                             BinaryRowCase{{0, 0, 0, 0, 0x80, 0, 0, 0}, 0, 33, {{32, 32}}},
                             BinaryRowCase{{0, 0, 0, 0, 0x01, 0, 0, 0}, 0, 40, {{39, 39}}},
                             BinaryRowCase{{0, 0, 0, 0, 0, 0, 0, 0x01}, 0, 64, {{63, 63}}},
                             // A set bit just past the width after skipped words.
                             BinaryRowCase{{0, 0, 0, 0, 0, 0x80, 0, 0}, 0, 40, {}},
                             BinaryRowCase{{0x01, 0x80, 0x00, 0x00}, 0, 16, {{7, 8}}},
                             BinaryRowCase{{0xaa, 0x00, 0x00, 0x00}, 0, 7, {{0, 0}, {2, 2}, {4, 4}, {6, 6}}},
                             // Columns counted from the start bit, within and past the first byte.
                             BinaryRowCase{{0xf0, 0x0f, 0x00, 0x00}, 3, 13, {{0, 0}, {9, 12}}},
                             BinaryRowCase{{0xff, 0x3c, 0x00, 0x00}, 10, 6, {{0, 3}}},
                             BinaryRowCase{{0xff, 0xff, 0x00, 0x00}, 0, 0, {}}),
                         binary_row_runs_name);

TEST(BinaryRowRuns, MatchAPixelByPixelScanOnRandomRows) {
    std::mt19937 random(7);
    RunsInLine line;
    for (int trial = 0; trial < 3000; ++trial) {
        const int width = 1 + static_cast<int>(random() % 200);
        const int start_bit = static_cast<int>(random() % 18);
        const int bytes = (start_bit + width + 7) / 8;       // exact, so a read past the row shows
        const int density = static_cast<int>(random() % 4);  // sparse rows exercise the word skip
        std::vector<unsigned char> row(static_cast<std::size_t>(bytes));
        for (unsigned char& b : row) {
            const unsigned v = random() & 0xff;
            b = static_cast<unsigned char>(density == 0   ? (random() % 16 == 0 ? v : 0)
                                           : density == 1 ? (v | random()) & 0xff
                                                          : v);
        }
        line.formulate_runs(row.data(), start_bit, width);
        ASSERT_EQ(runs_of(line), reference_binary_runs(row, start_bit, width))
            << "width " << width << " start " << start_bit;
    }
}

class BinaryRowKernelPaths : public ::testing::TestWithParam<int> {};

// Rows of each width from every start bit within three bytes, sparse to dense, with the bits
// before the start and past the width set at random: the change scan (a list with the scan's
// room) and the word scan (a list without room, as a moved-from one is) find the byte scan's
// runs. The widest rows take two blocks of the change scan.
TEST_P(BinaryRowKernelPaths, ChangeAndWordScansMatchByteScan) {
    const int width = GetParam();
    std::mt19937 random(static_cast<unsigned>(width) * 31u + 5u);
    RunsInLine changes, words, bytes;
    changes.reserve(RunsInLine::scan_room(width));
    const int room = changes.capacity();
    for (int start_bit = 0; start_bit < 24; ++start_bit) {
        for (int density = 0; density < 4; ++density) {
            std::vector<unsigned char> row(static_cast<std::size_t>((start_bit + width + 7) / 8));
            for (unsigned char& b : row) {
                const unsigned v = random() & 0xff;
                b = static_cast<unsigned char>(density == 0   ? (random() % 16 == 0 ? v : 0)
                                               : density == 1 ? v
                                               : density == 2 ? (v | random()) & 0xff
                                                              : (random() % 16 == 0 ? v : 0xff));
            }
            changes.formulate_runs(row.data(), start_bit, width, common::KernelPath::fastest);
            const RunsInLine taken(std::move(words));
            ASSERT_EQ(words.capacity(), 0);
            words.formulate_runs(row.data(), start_bit, width, common::KernelPath::fastest);
            bytes.formulate_runs(row.data(), start_bit, width, common::KernelPath::plain);
            ASSERT_EQ(runs_of(changes), runs_of(bytes)) << "start " << start_bit << " density " << density;
            ASSERT_EQ(runs_of(words), runs_of(bytes)) << "start " << start_bit << " density " << density;
            ASSERT_EQ(runs_of(bytes), reference_binary_runs(row, start_bit, width));
            ASSERT_EQ(changes.capacity(), room) << "the change scan never allocates";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, BinaryRowKernelPaths, ::testing::ValuesIn(kernel_widths::widths()),
                         kernel_widths::name);

// Each row: grey bytes, start, width, expected runs.
struct GreyRowCase {
    std::vector<unsigned char> bytes;
    int start;
    int width;
    Runs runs;
};

class GreyRowRuns : public ::testing::TestWithParam<GreyRowCase> {};

TEST_P(GreyRowRuns, TakeEveryByteButWhiteAsForeground) {
    const GreyRowCase c = GetParam();
    RunsInLine line;
    line.push_back(BinaryRun(0, 0));
    line.formulate_gray_runs(c.bytes.data(), c.start, c.width);
    EXPECT_EQ(runs_of(line), c.runs);
}

std::string grey_row_runs_name(const ::testing::TestParamInfo<GreyRowCase>& info) {
    const GreyRowCase& c = info.param;
    return case_names::join("Bytes", c.bytes, "Start", c.start, "Width", c.width);
}

INSTANTIATE_TEST_SUITE_P(Table, GreyRowRuns,
                         ::testing::Values(GreyRowCase{{255, 0, 0, 255, 7}, 0, 5, {{1, 2}, {4, 4}}},
                                           GreyRowCase{{255, 255, 255}, 0, 3, {}},
                                           GreyRowCase{{254, 255, 1, 2}, 0, 4, {{0, 0}, {2, 3}}},
                                           GreyRowCase{{0, 0, 255, 0, 255}, 2, 3, {{1, 1}}},
                                           GreyRowCase{{0, 0}, 0, 0, {}}),
                         grey_row_runs_name);

TEST(RunsInLine, CopiesHoldExactlyTheirRunsAndMovesEmptyTheSource) {
    RunsInLine line;
    EXPECT_GE(line.capacity(), 10);
    line.push_back(BinaryRun(1, 2));
    line.push_back(BinaryRun(5, 9));
    const RunsInLine copy(line);
    EXPECT_EQ(copy, line);
    EXPECT_EQ(copy.capacity(), 2);
    RunsInLine moved(std::move(line));
    EXPECT_EQ(moved, copy);
    EXPECT_EQ(line.size(), 0);
    RunsInLine assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned, copy);
    EXPECT_EQ(moved.size(), 0);
}

TEST(RunsInImage, BinaryAndGreyPagesWithTheSameBlackPixelsGiveTheSameRuns) {
    std::mt19937 random(11);
    for (int width : {1, 7, 31, 32, 33, 64, 70}) {
        const auto art = component_pages::random_art(random, width, 9, 40);
        const geometric::RunsInImage from_bits(component_pages::binary_page(art, true));
        const geometric::RunsInImage from_bytes(component_pages::grey_page(art));
        ASSERT_EQ(from_bits.size(), 9);
        EXPECT_EQ(from_bits, from_bytes) << "width " << width;
        for (int y = 0; y < 9; ++y) {
            std::vector<unsigned char> row(art[y].size() / 8 + 1);
            for (int x = 0; x < width; ++x)
                if (art[y][x] == '#') row[x / 8] = static_cast<unsigned char>(row[x / 8] | (0x80 >> (x % 8)));
            EXPECT_EQ(runs_of(from_bits[y]), reference_binary_runs(row, 0, width));
            EXPECT_EQ(from_bits[y].capacity(), from_bits[y].size());
        }
    }
}

// A binary image of another implementation whose rows begin at bit 3: its runs are those
// of its own pixels, not of the bits before them, in the runs of the page and in the blobs.
TEST(RunsInImage, RowsOfAForeignImageAreReadFromItsBitOffset) {
    const std::vector<unsigned char> bytes = {0xE0, 0x80, 0x00, 0x00};
    const test_support::ShiftedBinary foreign(8, 1, 3, 4, bytes);
    const geometric::RunsInImage runs(foreign);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs_of(runs[0]), reference_binary_runs(bytes, 3, 8));
    EXPECT_EQ(runs_of(runs[0]), (Runs{{5, 5}}));
    for (std::uint8_t keep : {0, 1}) {
        geometric::ConnectedComponentCalculator calculator;
        calculator.keep_runs = keep;
        calculator.formulate_connected_components(foreign);
        ASSERT_EQ(calculator.size(), 1) << int(keep);
        const geometric::Geobox<int> box = calculator.begin()->get_bounding_box();
        EXPECT_EQ(box.minX_, 5) << int(keep);
        EXPECT_EQ(box.maxX_, 5) << int(keep);
    }
}

// Pixel by pixel: the runs of a row of art ('#' black).
Runs reference_art_runs(const std::string& row) {
    Runs runs;
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
        if (row[static_cast<std::size_t>(x)] != '#') continue;
        if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
        else runs.emplace_back(x, x);
    }
    return runs;
}

// The rows of an image share storage the image holds, in several blocks on a tall page. A row
// that grows takes storage of its own and leaves the next row as it was; a row moved or
// swapped out of the image, an image moved from it and a copy of it keep their runs when the
// image is gone (the sanitizer build sees any read of its storage), and what was moved from is
// left empty.
TEST(RunsInImage, RowsKeepTheirRunsWhenTheyGrowOrLeaveTheImage) {
    std::mt19937 random(5);
    const int height = 600;
    const auto art = component_pages::random_art(random, 40, height, 50);
    std::vector<Runs> expected;
    for (const std::string& row : art) expected.push_back(reference_art_runs(row));
    RunsInLine moved_out;
    RunsInLine swapped_out;
    geometric::RunsInImage moved_image;
    std::unique_ptr<geometric::RunsInImage> copy;
    {
        geometric::RunsInImage image(component_pages::binary_page(art, true));
        ASSERT_EQ(image.size(), height);
        image[0].push_back(BinaryRun(100, 101));
        expected[0].emplace_back(100, 101);
        EXPECT_EQ(runs_of(image[0]), expected[0]);
        EXPECT_EQ(runs_of(image[1]), expected[1]);
        moved_out = std::move(image[2]);
        EXPECT_EQ(image[2].size(), 0);
        EXPECT_EQ(image[2].capacity(), 0);
        expected[2].clear();
        swapped_out.push_back(BinaryRun(3, 4));
        std::swap(image[3], swapped_out);
        expected[3] = {{3, 4}};
        copy = std::make_unique<geometric::RunsInImage>(image);
        geometric::RunsInImage taken(std::move(image));
        EXPECT_TRUE(image.empty());
        moved_image = std::move(taken);
    }
    EXPECT_EQ(runs_of(moved_out), reference_art_runs(art[2]));
    EXPECT_EQ(runs_of(swapped_out), reference_art_runs(art[3]));
    for (const geometric::RunsInImage* image : {&moved_image, copy.get()}) {
        ASSERT_EQ(image->size(), height);
        for (int y = 0; y < height; ++y) ASSERT_EQ(runs_of((*image)[y]), expected[static_cast<std::size_t>(y)]) << y;
    }
    for (int y = 0; y < height; ++y) EXPECT_EQ((*copy)[y].capacity(), (*copy)[y].size()) << y;
}

// The rows of a tall page are written into a few blocks that grow with the page, not into an
// allocation each.
TEST(RunsInImage, RowsOfATallPageShareAFewBlocks) {
    std::mt19937 random(9);
    const auto art = component_pages::random_art(random, 60, 3000, 40);
    for (const bool grey : {false, true}) {
        const common::BasicImage page = grey ? component_pages::grey_page(art) : component_pages::binary_page(art);
        int allocations = 0;
        {
            const test_support::RecordingAllocations recording;
            const geometric::RunsInImage runs(page);
            allocations = test_support::RecordingAllocations::mallocs();
        }
        EXPECT_LT(allocations, 40) << (grey ? "grey" : "binary");
    }
}

TEST(RunsInImage, AnEmptyPageGivesNoRowsAndOtherPixelTypesAreRefused) {
    const common::BasicImage empty(0, 10, common::IMAGE_BINARY);
    EXPECT_TRUE(geometric::RunsInImage(empty).empty());
    const common::BasicImage four(2, 3, common::IMAGE_FOUR_BYTES);
    EXPECT_THROW(geometric::RunsInImage{four}, geometric::Geometricexception);
    const common::BasicImage colour(2, 3, common::IMAGE_RGB);
    EXPECT_THROW(geometric::RunsInImage{colour}, geometric::Geometricexception);
}

TEST(BinaryStroke, GrowsItsBoxDownwardAndSidewaysButNeverUpward) {
    const BinaryRun top(4, 6), wide(1, 9), narrow(5, 5);
    geometric::BinaryStroke stroke;
    EXPECT_EQ(stroke.pixel_count, 0);
    EXPECT_EQ(stroke.box.minX_, 100000);
    stroke.init(&top, 3, true);
    stroke.update(&wide, 4, true);
    stroke.update(&narrow, 5, true);
    EXPECT_EQ(stroke.pixel_count, 3 + 9 + 1);
    EXPECT_EQ(stroke.box.maxX_, 9);
    EXPECT_EQ(stroke.box.maxY_, 5);
    EXPECT_EQ(stroke.box.minX_, 1);
    EXPECT_EQ(stroke.box.minY_, 3);
    ASSERT_EQ(stroke.runs.size(), 3u);
    EXPECT_EQ(stroke.runs[1].first, &wide);
    EXPECT_EQ(stroke.runs[1].second, 4);

    geometric::BinaryStroke counted;
    counted.init(&wide, 0, false);
    counted.update(&top, 1, false);
    EXPECT_TRUE(counted.runs.empty());
    EXPECT_EQ(counted.pixel_count, 12);
    counted.init(&narrow, 7, true);  // starts afresh
    EXPECT_EQ(counted.pixel_count, 1);
    EXPECT_EQ(counted.runs.size(), 1u);
    EXPECT_EQ(counted.box.minY_, 7);
}

}  // namespace
