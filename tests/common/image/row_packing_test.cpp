#include "common/image/row_packing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

#include "support/kernel_widths.h"

namespace {

class RowPackingPaths : public ::testing::TestWithParam<int> {};

// Random rows of each width over dirty targets, at thresholds from below 0 to above 255: both
// paths set exactly the pixels at or below the threshold, clear the rest of the last byte and
// leave the bytes after it alone; the copying form also copies the row and nothing more, with
// or without following rows declared past it in the source and the copy (fetched ahead only).
TEST_P(RowPackingPaths, FastestAndPlainPackThePixelsAtOrBelowTheThreshold) {
    const int width = GetParam();
    std::mt19937 random(static_cast<unsigned>(width) + 99u);
    const std::size_t following_rows = 3;
    const std::size_t span = static_cast<std::size_t>(width) * (1 + following_rows);
    std::vector<unsigned char> source(span);  // the row, then the rows that follow it
    for (unsigned char& v : source) v = static_cast<unsigned char>(random());
    const std::vector<unsigned char> grey(source.begin(), source.begin() + width);
    const std::size_t bytes = (static_cast<std::size_t>(width) + 7) / 8;
    for (int threshold : {-5, -1, 0, 1, 127, static_cast<int>(random() % 256), 254, 255, 300}) {
        std::vector<unsigned char> expected(bytes + 3, 0x5A);
        for (std::size_t b = 0; b < bytes; ++b) expected[b] = 0;
        for (int x = 0; x < width; ++x)
            if (grey[static_cast<std::size_t>(x)] <= threshold)
                expected[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
        std::vector<unsigned char> expected_copy(grey);
        expected_copy.insert(expected_copy.end(), 3, 0x5A);
        for (common::KernelPath path : {common::KernelPath::fastest, common::KernelPath::plain}) {
            std::vector<unsigned char> packed(bytes + 3, 0x5A);
            common::pack_row_at_most(grey.data(), width, packed.data(), threshold, path);
            EXPECT_EQ(packed, expected) << "threshold " << threshold;

            // The copying form: the same bits, and the row's bytes copied, nothing after them.
            std::vector<unsigned char> copied_packed(bytes + 3, 0x5A);
            std::vector<unsigned char> copy(static_cast<std::size_t>(width) + 3, 0x5A);
            common::copy_and_pack_row_at_most(grey.data(), width, copy.data(), copied_packed.data(), threshold, path);
            EXPECT_EQ(copied_packed, expected) << "threshold " << threshold;
            EXPECT_EQ(copy, expected_copy) << "threshold " << threshold;

            // Declared following rows change nothing: the copy past the row keeps its bytes.
            std::vector<unsigned char> ahead_packed(bytes + 3, 0x5A);
            std::vector<unsigned char> ahead_copy(span, 0x5A);
            common::copy_and_pack_row_at_most(source.data(), width, ahead_copy.data(), ahead_packed.data(), threshold,
                                              path, span - static_cast<std::size_t>(width));
            EXPECT_EQ(ahead_packed, expected) << "threshold " << threshold;
            std::vector<unsigned char> expected_ahead(span, 0x5A);
            std::copy(grey.begin(), grey.end(), expected_ahead.begin());
            EXPECT_EQ(ahead_copy, expected_ahead) << "threshold " << threshold;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, RowPackingPaths, ::testing::ValuesIn(kernel_widths::widths()), kernel_widths::name);

}  // namespace
