#include "common/image/bit_tables.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "support/kernel_widths.h"

namespace {

using common::KernelPath;
namespace tp = common::bits::threshold_packing;

// A predicate on bytes chosen at run time, as the binarizations pass theirs.
struct BytePredicate {
    enum Kind { at_most, at_least, above, odd, two_bands, always, never } kind;
    int t;
    bool operator()(unsigned char v) const {
        switch (kind) {
            case at_most: return v <= t;
            case at_least: return v >= t;
            case above: return v > t;
            case odd: return (v & 1) != 0;
            case two_bands: return v <= t || v >= 250;
            case always: return true;
            case never: return false;
        }
        return false;
    }
};

std::string describe(const BytePredicate& p) {
    static const char* const kNames[] = {"v <= ",  "v >= ", "v > ", "odd v", "v <= t or v >= 250, t = ",
                                         "always", "never"};
    const bool has_t =
        p.kind != BytePredicate::odd && p.kind != BytePredicate::always && p.kind != BytePredicate::never;
    return std::string(kNames[p.kind]) + (has_t ? std::to_string(p.t) : "");
}

std::vector<BytePredicate> predicates() {
    std::vector<BytePredicate> all;
    for (int t : {0, 1, 127, 128, 254, 255}) all.push_back({BytePredicate::at_most, t});
    for (int t : {0, 1, 128, 255}) all.push_back({BytePredicate::at_least, t});
    for (int t : {0, 131, 254, 255}) all.push_back({BytePredicate::above, t});
    all.push_back({BytePredicate::odd, 0});
    all.push_back({BytePredicate::two_bands, 3});
    all.push_back({BytePredicate::always, 0});
    all.push_back({BytePredicate::never, 0});
    return all;
}

// Bit i of byte j is the predicate on pixel 8 j + i, most significant bit first; the spare
// bits of a partial last byte are clear and the bytes after it keep what they held.
template <class IsBlack>
std::vector<unsigned char> plain_packing(const std::vector<unsigned char>& grey, std::vector<unsigned char> target,
                                         IsBlack is_black) {
    const std::size_t bytes = (grey.size() + 7) / 8;
    for (std::size_t j = 0; j < bytes; ++j) {
        int byte = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            const std::size_t x = 8 * j + i;
            if (x < grey.size() && is_black(grey[x])) byte |= 0x80 >> i;
        }
        target[j] = static_cast<unsigned char>(byte);
    }
    return target;
}

class PackRowPaths : public ::testing::TestWithParam<int> {};

// Random rows of each width, their source at each alignment and exactly as long as the row,
// packed over dirty targets by predicates of every shape: both paths give the plain packing.
TEST_P(PackRowPaths, FastestAndPlainGiveThePlainPacking) {
    const int width = GetParam();
    std::mt19937 random(static_cast<unsigned>(width) + 7u);
    const std::size_t bytes = (static_cast<std::size_t>(width) + 7) / 8;
    for (int offset = 0; offset < 4; ++offset) {
        std::vector<unsigned char> grey(static_cast<std::size_t>(width));
        for (unsigned char& v : grey) v = static_cast<unsigned char>(random());
        // Unaligned sources: the row starts offset bytes into a buffer that ends with it.
        std::vector<unsigned char> buffer(static_cast<std::size_t>(offset), 0);
        buffer.insert(buffer.end(), grey.begin(), grey.end());
        std::vector<unsigned char> dirty(bytes + 3);
        for (unsigned char& b : dirty) b = static_cast<unsigned char>(random());
        for (const BytePredicate& predicate : predicates()) {
            const std::vector<unsigned char> expected = plain_packing(grey, dirty, predicate);
            for (KernelPath path : {KernelPath::fastest, KernelPath::plain}) {
                std::vector<unsigned char> packed(dirty);
                common::bits::pack_row(buffer.data() + offset, width, packed.data(), predicate, path);
                EXPECT_EQ(packed, expected)
                    << describe(predicate) << ", offset " << offset << ", plain path " << (path == KernelPath::plain);
            }
        }
        // Predicates the compiler sees whole, as the conversions write them.
        std::vector<unsigned char> packed(dirty);
        const auto at_most_128 = [](unsigned char v) { return v <= 128; };
        common::bits::pack_row(buffer.data() + offset, width, packed.data(), at_most_128);
        EXPECT_EQ(packed, plain_packing(grey, dirty, at_most_128)) << "v <= 128, offset " << offset;
        packed = dirty;
        const auto non_zero = [](unsigned char v) { return v != 0; };
        common::bits::pack_row(buffer.data() + offset, width, packed.data(), non_zero);
        EXPECT_EQ(packed, plain_packing(grey, dirty, non_zero)) << "v != 0, offset " << offset;
    }
}

// The kernel widths, and every tail after the fast path's blocks of 64 pixels once it serves.
std::vector<int> pack_widths() {
    std::vector<int> widths = kernel_widths::widths();
    for (int w = 71; w < 64 + 72; ++w) widths.push_back(w);
    return widths;
}

INSTANTIATE_TEST_SUITE_P(Widths, PackRowPaths, ::testing::ValuesIn(pack_widths()), kernel_widths::name);

// Each predicate's shape over the 256 byte values, with the limit that reproduces it.
TEST(ThresholdShape, NamesThresholdsAndNothingElse) {
    struct Case {
        BytePredicate predicate;
        tp::Shape shape;
        int limit;
    };
    const Case cases[] = {
        {{BytePredicate::at_most, 0}, tp::Shape::at_most, 0},
        {{BytePredicate::at_most, 128}, tp::Shape::at_most, 128},
        {{BytePredicate::at_most, 254}, tp::Shape::at_most, 254},
        {{BytePredicate::at_most, 255}, tp::Shape::at_most, 255},
        {{BytePredicate::always, 0}, tp::Shape::at_most, 255},
        {{BytePredicate::at_least, 0}, tp::Shape::at_most, 255},
        {{BytePredicate::at_least, 1}, tp::Shape::at_least, 1},
        {{BytePredicate::at_least, 200}, tp::Shape::at_least, 200},
        {{BytePredicate::at_least, 255}, tp::Shape::at_least, 255},
        {{BytePredicate::above, 131}, tp::Shape::at_least, 132},
        {{BytePredicate::above, 254}, tp::Shape::at_least, 255},
        {{BytePredicate::above, 255}, tp::Shape::none, 0},
        {{BytePredicate::never, 0}, tp::Shape::none, 0},
        {{BytePredicate::odd, 0}, tp::Shape::other, 0},
        {{BytePredicate::two_bands, 3}, tp::Shape::other, 0},
    };
    for (const Case& c : cases) {
        BytePredicate predicate = c.predicate;
        const tp::ThresholdShape shape = tp::threshold_shape(predicate);
        EXPECT_EQ(shape.shape, c.shape) << describe(c.predicate);
        EXPECT_EQ(shape.limit, c.limit) << describe(c.predicate);
    }
    int calls = 0;
    const auto counted = [&calls](unsigned char v) {
        ++calls;
        return v == 7;
    };
    auto single_value = counted;
    EXPECT_EQ(tp::threshold_shape(single_value).shape, tp::Shape::other);
    EXPECT_EQ(calls, 256);
}

}  // namespace
