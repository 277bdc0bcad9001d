#include "geometric/binarization/grey_histogram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

using common::KernelPath;
using geometric::count_grey_levels;

std::vector<std::uint32_t> plain_counts(const unsigned char* pixels, std::size_t count) {
    std::vector<std::uint32_t> bins(256, 0);
    for (std::size_t i = 0; i < count; ++i) ++bins[pixels[i]];
    return bins;
}

std::vector<std::uint32_t> counted(const unsigned char* pixels, std::size_t count, KernelPath path) {
    std::uint32_t histogram[256];
    for (std::uint32_t& bin : histogram) bin = 0xDEADBEEFu;  // every bin must be written
    count_grey_levels(pixels, count, histogram, path);
    return std::vector<std::uint32_t>(histogram, histogram + 256);
}

// Each row: how many bytes, how far past an aligned start they begin, and how they are drawn.
enum class Draw { uniform, noisy_background, one_value, alternating, by_position };

struct HistogramCase {
    std::size_t count;
    std::size_t offset;
    Draw draw;
};

const char* draw_name(Draw draw) {
    switch (draw) {
        case Draw::uniform: return "Uniform";
        case Draw::noisy_background: return "NoisyBackground";
        case Draw::one_value: return "OneValue";
        case Draw::alternating: return "Alternating";
        case Draw::by_position: return "ByPosition";
    }
    return "Unknown";
}

class GreyHistogram : public ::testing::TestWithParam<HistogramCase> {};

// Both paths give each bin the number of bytes of its value, whatever the count's remainder
// after the pairs and words, wherever the bytes start, and for pairs of equal bytes.
TEST_P(GreyHistogram, BothPathsCountEveryByteOnce) {
    const HistogramCase c = GetParam();
    std::mt19937 random(static_cast<unsigned>(c.count * 7 + c.offset));
    std::vector<unsigned char> buffer(c.count + c.offset + 16, 0xEE);  // bytes around the run are not counted
    for (std::size_t i = 0; i < c.count; ++i) {
        unsigned char& v = buffer[c.offset + i];
        switch (c.draw) {
            case Draw::uniform: v = static_cast<unsigned char>(random()); break;
            case Draw::noisy_background:
                v = static_cast<unsigned char>(196 + random() % 9 + (i * 40) / (c.count + 1));
                break;
            case Draw::one_value: v = 0xEE; break;
            case Draw::alternating: v = i % 2 == 0 ? 3 : 250; break;
            case Draw::by_position:  // a byte's value tells its place in the eight-byte words read
                v = static_cast<unsigned char>(32 * (i % 8) + random() % 4);
                break;
        }
    }
    const unsigned char* pixels = buffer.data() + c.offset;
    const std::vector<std::uint32_t> expected = plain_counts(pixels, c.count);
    EXPECT_EQ(counted(pixels, c.count, KernelPath::fastest), expected);
    EXPECT_EQ(counted(pixels, c.count, KernelPath::plain), expected);
}

std::vector<HistogramCase> histogram_cases() {
    std::vector<HistogramCase> cases;
    for (std::size_t count = 0; count <= 70; ++count) cases.push_back({count, count % 8, Draw::uniform});
    for (std::size_t count : {255u, 1000u, 4099u, 65537u})
        for (Draw draw : {Draw::uniform, Draw::noisy_background, Draw::one_value, Draw::alternating, Draw::by_position})
            cases.push_back({count, count % 5, draw});
    return cases;
}

std::string histogram_name(const ::testing::TestParamInfo<HistogramCase>& info) {
    const HistogramCase& c = info.param;
    return case_names::join("Count", c.count, "Offset", c.offset, draw_name(c.draw));
}

INSTANTIATE_TEST_SUITE_P(Table, GreyHistogram, ::testing::ValuesIn(histogram_cases()), histogram_name);

}  // namespace
