/*
 * Checks the random draws against fixed values and against Reference, a small 32-bit generator
 * written out here. Engine and reference start from one seed and are stepped side by side, so a
 * call that consumes the wrong number of draws makes later comparisons fail, even if its own
 * result looks right. RandomEngine is tested first, for raw bits, ranges and probabilities;
 * RandomGenerator follows, with an inclusive range over 15-bit draws.
 */
#include "common/image/random_generator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace {

// The draws depend only on the low 32 bits of the state, so a plain 32-bit generator with the
// same multiplier and increment is an independent reference.
struct Reference {
    explicit Reference(int seed) : state(static_cast<std::uint32_t>(seed)) {}
    // Unsigned overflow wraps, which gives the modulus of 2^32. The result is bits 16 to 30 of the
    // new state: seed 1 steps to 1103527590, and shifting by 16 leaves 16838.
    int draw() {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    int draw30() {
        // The first draw is kept in a variable because C++ doesn't fix the order in which two
        // calls in one sum run. The largest result, 32767 * 32768 + 32767 = 2^30 - 1, fits an int.
        const int first = draw();
        return first * 32768 + draw();
    }
    std::uint32_t state;
};

// Each row: a seed, its first five draws and the 64-bit state after them.
struct GoldenCase {
    int seed;
    std::vector<int> draws;
    std::uint64_t state_after;
};

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, DrawsRepeatFromTheSeed) {
    const GoldenCase& c = GetParam();
    RandomEngine engine(c.seed);
    for (int expected : c.draws) EXPECT_EQ(engine.next_15_bits(), expected);
    // Comparing the full state also covers the upper 32 bits, which no draw reveals.
    EXPECT_EQ(engine.state(), c.state_after);
    Reference reference(c.seed);
    RandomEngine again(c.seed);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(again.next_15_bits(), reference.draw()) << i;
}

std::string golden_name(const ::testing::TestParamInfo<GoldenCase>& info) {
    const GoldenCase& c = info.param;
    return case_names::join("Seed", c.seed);
}

// Carries only move upwards and bit 31 is never read, so INT_MIN repeats the draws of seed 0, and
// INT_MAX those of -1, while the final states differ.
INSTANTIATE_TEST_SUITE_P(
    Table, Golden,
    ::testing::Values(GoldenCase{0, {0, 21468, 9988, 22117, 3498}, 0xb0dc844e0daa96f5ull},
                      GoldenCase{1, {16838, 5758, 10113, 17515, 31051}, 0x522d718f94bdf32ull},
                      GoldenCase{42, {19081, 17033, 15269, 25461, 13856}, 0x84661998b62070f7ull},
                      // sign-extended seeds: the high half differs, the draws follow the low half
                      GoldenCase{-1, {15929, 4409, 9862, 26718, 8713}, 0x5c96318322094eb8ull},
                      GoldenCase{INT_MIN, {0, 21468, 9988, 22117, 3498}, 0x3b0be02f8daa96f5ull},
                      GoldenCase{INT_MAX, {15929, 4409, 9862, 26718, 8713}, 0xd266d5a1a2094eb8ull}),
    golden_name);

TEST(RandomEngine, DefaultStartsAtZeroAndSeedsSignExtend) {
    EXPECT_EQ(RandomEngine().state(), 0u);
    EXPECT_EQ(RandomEngine().next_15_bits(), 0);
    EXPECT_EQ(RandomEngine(-1).state(), UINT64_MAX);
    EXPECT_EQ(RandomEngine(7).state(), 7u);
}

TEST(RandomEngine, DerivedDrawsFollowTheReference) {
    for (int seed : {0, 5, -77}) {
        RandomEngine engine(seed);
        Reference reference(seed);
        for (int i = 0; i < 500; ++i) {
            ASSERT_EQ(engine.next_30_bits(), reference.draw30());
            ASSERT_EQ(engine.next_below(1000003), reference.draw30() % 1000003);
            // The upper bound is exclusive. A span of 95 costs one 15-bit draw, while the span of
            // 32778 below is more than 15 bits can cover and costs two.
            ASSERT_EQ(engine.next_between(5, 100), 5 + reference.draw() % 95);
            ASSERT_EQ(engine.next_between(-10, 32768), -10 + reference.draw30() % 32778);
            // A 30-bit draw is already below 1 << 30, so the remainder changes nothing here.
            ASSERT_EQ(engine.next_between(0, 1 << 30), reference.draw30() % (1 << 30));
        }
    }
    EXPECT_EQ(RandomEngine().next_30_bits(), 21468);  // 0 * 32768 + 21468
}

TEST(RandomEngine, NextBetweenStaysInItsRange) {
    RandomEngine engine(3);
    for (int i = 0; i < 5000; ++i) {
        const int small = engine.next_between(5, 100);
        ASSERT_GE(small, 5);
        ASSERT_LT(small, 100);
        // The span does not fit an int, and a 30-bit draw reaches just the first 2^30 values above
        // INT_MIN, which is the bound checked next.
        const int wide = engine.next_between(INT_MIN, INT_MAX);  // span 2^32 - 1
        ASSERT_LT(wide, INT_MIN + (1 << 30));
        const int large = engine.next_between(100, 40000);
        ASSERT_GE(large, 100);
        ASSERT_LT(large, 40000);
    }
}

TEST(RandomEngine, Bernoulli) {
    RandomEngine engine(11);
    Reference reference(11);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        const bool hit = engine.bernoulli(0.25f);
        // The draw is reduced to 0..999 and compared with the probability times 1000, so 0.25 hits
        // for 250 of 1000 remainders. With 0 nothing is below the limit, and with 1 even 999 is.
        ASSERT_EQ(hit, 250.0f > static_cast<float>(reference.draw() % 1000)) << i;
        hits += hit ? 1 : 0;
        ASSERT_FALSE(engine.bernoulli(0.0f));
        ASSERT_TRUE(engine.bernoulli(1.0f));
        // The two certain outcomes above still consume one draw each, and the reference has to
        // skip them to stay in step.
        reference.draw();
        reference.draw();
    }
    // About 1000 hits are expected from 4000 tries; the seed is fixed, so the outcome doesn't vary
    // between runs.
    EXPECT_GT(hits, 800);
    EXPECT_LT(hits, 1200);
}

TEST(RandomEngine, ZeroSpansStepAndGiveTheLowerBound) {
    RandomEngine engine(9);
    Reference reference(9);
    EXPECT_EQ(engine.next_below(0), 0);
    EXPECT_EQ(engine.next_between(4, 4), 4);
    // An empty span must avoid a division by zero yet still advance the engine: two draws for
    // next_below and one for next_between. The next comparison therefore looks at the fourth draw.
    reference.draw30();
    reference.draw();
    EXPECT_EQ(engine.next_15_bits(), reference.draw());
}

// Each row: lower, upper, seed.
struct RangeCase {
    int lower, upper, seed;
};

class Ranged : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Ranged, DrawModSpanPlusLower) {
    const RangeCase c = GetParam();
    RandomGenerator generator(c.lower, c.upper, c.seed);
    Reference reference(c.seed);
    // Both ends count, hence the + 1. Widening before the subtraction keeps a wide range from
    // overflowing an int.
    const long long span = static_cast<long long>(c.upper) - c.lower + 1;
    for (int i = 0; i < 3000; ++i) {
        const int value = generator.generate();
        ASSERT_EQ(value, c.lower + reference.draw() % span) << i;
        ASSERT_GE(value, c.lower);
        // One draw spans 32768 values, so a wider range is not fully reached: for 0 to 99999,
        // results stop at 32767.
        ASSERT_LE(value, span <= 32768 ? c.upper : c.lower + 32767);
    }
}

std::string ranged_name(const ::testing::TestParamInfo<RangeCase>& info) {
    const RangeCase& c = info.param;
    return case_names::join("Lower", c.lower, "Upper", c.upper, "Seed", c.seed);
}

INSTANTIATE_TEST_SUITE_P(Table, Ranged,
                         ::testing::Values(RangeCase{0, 9, 0}, RangeCase{-5, 5, 17}, RangeCase{0, 0, 3},
                                           RangeCase{100, 32867, 8},  // span 32768
                                           RangeCase{0, 99999, 1},    // span beyond 15 bits
                                           RangeCase{-1000, 1000000, -4}),
                         ranged_name);

TEST(RandomGenerator, FirstDrawsAndDefaults) {
    EXPECT_EQ(RandomGenerator(0, 9, 0).generate(), 0);
    // The remainders 2, 4 and 3 give the rolls 3, 5 and 4.
    RandomGenerator seeded(1, 6, 1);  // draws 16838, 5758, 10113
    EXPECT_EQ(seeded.generate(), 1 + 16838 % 6);
    EXPECT_EQ(seeded.generate(), 1 + 5758 % 6);
    EXPECT_EQ(seeded.generate(), 1 + 10113 % 6);
    RandomGenerator fallback;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(fallback.generate(), 0);
    EXPECT_EQ(RandomGenerator(3, 2, 5).generate(), 3);  // span 0
}

}  // namespace
