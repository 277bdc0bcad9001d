#include "geometric/binarization/grey_histogram.h"

#include <cstring>
#include <vector>

namespace geometric {
namespace {

void count_bytes(const unsigned char* pixels, std::size_t count, std::uint32_t (&histogram)[256]) {
    for (std::size_t i = 0; i < count; ++i) ++histogram[pixels[i]];
}

// A page's neighbouring pixels differ by little, so the pairs in use at any place of it are
// few and their counters stay in the first-level cache: one update serves two pixels where
// an update a pixel would be bound by the processor's loads and stores. A pair's counter is
// indexed by its two bytes in either order, so the fold does not depend on the byte order of
// the words. The word is taken as two 32-bit halves, so that each index costs one shift or
// zero extension beside its counter update.
inline void count_word_pairs(std::uint32_t* table, std::uint64_t word) {
    const auto low = static_cast<std::uint32_t>(word);
    const auto high = static_cast<std::uint32_t>(word >> 32);
    ++table[low & 0xFFFF];
    ++table[low >> 16];
    ++table[high & 0xFFFF];
    ++table[high >> 16];
}

void count_pairs(const unsigned char* pixels, std::size_t count, std::uint32_t (&histogram)[256]) {
    std::vector<std::uint32_t> pairs(65536);
    std::uint32_t* const table = pairs.data();
    // The two halves of the run by turns: far apart on a page, their pairs seldom meet on one
    // counter while its last update is still on its way.
    const std::size_t half = (count / 2) & ~static_cast<std::size_t>(15);
    const unsigned char* const second = pixels + half;
    std::size_t i = 0;
    for (; i < half; i += 16) {
        std::uint64_t first_words[2];
        std::uint64_t second_words[2];
        std::memcpy(first_words, pixels + i, 16);
        std::memcpy(second_words, second + i, 16);
        count_word_pairs(table, first_words[0]);
        count_word_pairs(table, second_words[0]);
        count_word_pairs(table, first_words[1]);
        count_word_pairs(table, second_words[1]);
    }
    for (i = 2 * half; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, pixels + i, 8);
        count_word_pairs(table, word);
    }
    count_bytes(pixels + i, count - i, histogram);
    for (int high = 0; high < 256; ++high) {
        const std::uint32_t* row = table + 256 * high;
        std::uint32_t row_sum = 0;
        for (int low = 0; low < 256; ++low) {
            row_sum += row[low];
            histogram[low] += row[low];
        }
        histogram[high] += row_sum;
    }
}

}  // namespace

void count_grey_levels(const unsigned char* pixels, std::size_t count, std::uint32_t (&histogram)[256],
                       common::KernelPath path) {
    std::memset(histogram, 0, sizeof histogram);
    if (path == common::KernelPath::plain) {
        count_bytes(pixels, count, histogram);
    } else {
        count_pairs(pixels, count, histogram);
    }
}

}  // namespace geometric
