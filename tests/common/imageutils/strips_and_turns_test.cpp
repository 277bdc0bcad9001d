/*
 * Tests cutting images into strips, turning them by a numeric code, filling lines that hold a long
 * black run, and looking for a label around a grid cell. Strips are followed with a running
 * offset, so together they must cover the source in order, without gap or overlap. The random
 * run-filling cases are compared byte for byte with filled_by_rule, a plain reference that tries
 * each start in turn.
 */
#include "common/imageutils/strips_and_turns.h"

#include <gtest/gtest.h>

#include <string>

#include "common/image/geometricexception.h"
#include "test_images.h"

namespace {

using common::BasicImage;
using common::ImageType;
using namespace imageutils_test;
using Strips = std::vector<boost::shared_ptr<BasicImage>>;

struct StripCase {
    ImageType type;
    int size, n;
    // The expected strip sizes in order, adding up to size. Each strip gets size / n pixels and
    // the first size % n strips one more: 70 into 4 is 17 with remainder 2, so 18, 18, 17, 17.
    std::vector<int> sizes;
};

class Strip : public ::testing::TestWithParam<StripCase> {};

TEST_P(Strip, ColumnStripsAndRowBandsTileTheImage) {
    const StripCase c = GetParam();
    const BasicImage wide = random_image(c.type, c.size, 5, 3);
    const BasicImage tall = random_image(c.type, 5, c.size, 4);
    Strips columns(2), rows(40);  // whatever the vector held is replaced
    wide.split_into_column_strips(columns, c.n);
    tall.split_into_row_strips(rows, c.n);
    ASSERT_EQ(columns.size(), c.sizes.size());
    ASSERT_EQ(rows.size(), c.sizes.size());
    int first = 0;
    for (std::size_t k = 0; k < c.sizes.size(); ++k) {
        const BasicImage& column = *columns[k];
        const BasicImage& band = *rows[k];
        ASSERT_EQ(column.width(), c.sizes[k]);
        ASSERT_EQ(column.height(), 5);
        ASSERT_EQ(band.height(), c.sizes[k]);
        ASSERT_EQ(band.width(), 5);
        EXPECT_EQ(column.image_type(), c.type);
        // x runs along the direction that was cut and y across it, so bands take the coordinates
        // swapped. With 10 into 3, first is 0, 4 and 7, so the second binary strip starts in the
        // middle of a source byte.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < c.sizes[k]; ++x) {
                ASSERT_EQ(column.get_pixel(x, y), wide.get_pixel(first + x, y)) << "strip " << k;
                ASSERT_EQ(band.get_pixel(y, x), tall.get_pixel(y, first + x)) << "band " << k;
            }
        if (c.type == common::IMAGE_BINARY) {
            BasicImage clean(column);
            clean.clear_padding_bits();
            EXPECT_EQ(bytes_of(column), bytes_of(clean)) << "strip " << k << " has clean padding";
        }
        first += c.sizes[k];
    }
}

// The case 10 into 12 asks for more strips than there are pixels: ten strips of one pixel, then
// two of size 0, which still have entries in the result.
INSTANTIATE_TEST_SUITE_P(Table, Strip,
                         ::testing::Values(StripCase{common::IMAGE_BINARY, 10, 3, {4, 3, 3}},
                                           StripCase{common::IMAGE_GRAY, 10, 3, {4, 3, 3}},
                                           StripCase{common::IMAGE_RGB, 10, 3, {4, 3, 3}},
                                           StripCase{common::IMAGE_BINARY, 10, 10, std::vector<int>(10, 1)},
                                           StripCase{common::IMAGE_GRAY, 10, 12, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
                                           StripCase{common::IMAGE_BINARY, 70, 4, {18, 18, 17, 17}},
                                           StripCase{common::IMAGE_BINARY, 33, 1, {33}}),
                         [](const auto& info) {
    const StripCase& c = info.param;
    return type_name(c.type) + "_" + std::to_string(c.size) + "_into_" + std::to_string(c.n);
});

TEST(Strip, RefusesACountBelowOne) {
    const BasicImage image = random_binary(10, 3, 1);
    Strips strips(3);
    EXPECT_THROW(image.split_into_column_strips(strips, 0), geometric::Geometricexception);
    EXPECT_THROW(image.split_into_row_strips(strips, -2), geometric::Geometricexception);
    // The vector still has its three initial entries, so the count has to be checked before the
    // vector is replaced.
    EXPECT_EQ(strips.size(), 3u);
}

TEST(RotateQuarterTurns, TurnsByTheCode) {
    const BasicImage image = random_bytes(common::IMAGE_GRAY, 3, 2, 5);  // 3 wide, 2 high
    const auto half = common::rotate_quarter_turns(image, 2);
    ASSERT_EQ(half->width(), 3);
    ASSERT_EQ(half->height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(half->get_pixel(x, y), image.get_pixel(2 - x, 1 - y));
    // Code 1 turns counterclockwise: the top right pixel (2, 0) comes to (0, 0) and the bottom
    // left (0, 1) to (1, 2). Code 3 is the opposite turn, so applying 3 and then 1 restores the
    // image.
    const auto quarter = common::rotate_quarter_turns(image, 1);
    ASSERT_EQ(quarter->width(), 2);
    EXPECT_EQ(quarter->get_pixel(0, 0), image.get_pixel(2, 0));
    EXPECT_EQ(quarter->get_pixel(1, 2), image.get_pixel(0, 1));
    EXPECT_TRUE(image.equals(*common::rotate_quarter_turns(*common::rotate_quarter_turns(image, 3), 1)));
    // These codes aren't refused but give an unturned copy, and the pointer comparison makes sure
    // the copy has pixels of its own.
    for (int code : {0, 4, -1}) {
        const auto copy = common::rotate_quarter_turns(image, code);
        EXPECT_TRUE(copy->equals(image)) << code;
        EXPECT_NE(copy->data(), image.data());
    }
}

// ---- run filling ------------------------------------------------------------------------------

// The rows (columns) holding n black pixels in a row from a start before size - n, made black.
BasicImage filled_by_rule(const BasicImage& image, int n, bool rows) {
    BasicImage out(image);
    const int lines = rows ? image.height() : image.width(), length = rows ? image.width() : image.height();
    for (int line = 0; line < lines; ++line) {
        bool hit = false;
        // The last start tried is length - n - 1, so a run of exactly n pixels touching the far
        // end isn't found. With length 10 and n 3 the starts are 0 to 6, and a run at 7 to 9
        // doesn't count. If n is at least the length, there is no start and the line stays as it
        // is.
        for (int start = 0; start <= length - n - 1 && !hit; ++start) {
            bool all = true;
            for (int i = 0; i < n; ++i)
                all = all && (rows ? image.get_pixel(start + i, line) : image.get_pixel(line, start + i));
            hit = all;
        }
        if (hit)
            for (int i = 0; i < length; ++i) rows ? out.set_pixel(i, line, 1) : out.set_pixel(line, i, 1);
    }
    return out;
}

TEST(FillWithRun, RowsOfTheExample) {
    for (auto c : {std::pair<std::string, bool>{"....###...", true}, {"....##.#..", false}, {".......###", false}}) {
        BasicImage image = test_support::from_strings({c.first});
        image.fill_rows_with_run(3);
        EXPECT_EQ(to_strings(image)[0], c.second ? std::string(10, '#') : c.first);
    }
}

TEST(FillWithRun, RowsAndColumnsFollowTheRule) {
    for (int width : {5, 9, 33, 70})
        for (int n : {1, 2, 3, 7}) {
            const BasicImage image = random_binary(width, 11, static_cast<unsigned>(width + n), 70);
            // Each fill gets its own copy, so that lines blackened by the row fill can't create
            // runs for the column fill.
            BasicImage rows(image), columns(image);
            rows.fill_rows_with_run(n);
            columns.fill_columns_with_run(n);
            EXPECT_EQ(bytes_of(rows), bytes_of(filled_by_rule(image, n, true))) << width << " n " << n;
            EXPECT_EQ(bytes_of(columns), bytes_of(filled_by_rule(image, n, false))) << width << " n " << n;
        }
    BasicImage image = random_binary(8, 3, 1);
    EXPECT_THROW(image.fill_rows_with_run(0), geometric::Geometricexception);
    EXPECT_THROW(BasicImage(3, 3, common::IMAGE_GRAY).fill_columns_with_run(2), geometric::Geometricexception);
}

// ---- label neighbours ------------------------------------------------------------------------

struct NeighbourCase {
    const char* name;
    int row, column;
    bool expected;
};

class NeighbourLabelled2 : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(NeighbourLabelled2, LooksAtTheEightNeighboursInsideTheGrid) {
    // The third row has only three cells, so a neighbour's column must be checked against the
    // length of its own row.
    const std::vector<std::vector<int>> grid = {{0, 0, 0, 2}, {0, 2, 0, 0}, {0, 0, 0}, {1, 0, 0, 0}};
    const NeighbourCase& c = GetParam();
    EXPECT_EQ(common::has_neighbour_labelled_2(grid, c.row, c.column), c.expected);
}

// The cell itself isn't counted: (1, 1) and (0, 3) hold 2 but have no other 2 around them. The
// cell may also lie outside the grid: (-1, 3) touches the 2 at (0, 3), while (9, 9) touches
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, NeighbourLabelled2,
    ::testing::Values(NeighbourCase{"diagonal", 2, 2, true}, NeighbourCase{"itself_only", 1, 1, false},
                      NeighbourCase{"corner_cell", 0, 0, true}, NeighbourCase{"past_the_short_row", 3, 3, false},
                      NeighbourCase{"top_right_corner", 0, 3, false}, NeighbourCase{"outside", -1, 3, true},
                      NeighbourCase{"far_outside", 9, 9, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
