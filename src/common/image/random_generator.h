// Seedable linear congruential generators that repeat their draws from a seed: the RANSAC
// estimations draw sample indices from them with fixed seeds, so that an image always gives
// the same result, and the image utilities degrade sample images with them.
//
// One step: state = state * 1103515245 + 12345 (mod 2^64); a draw is bits 16 to 30 of the
// state's low 32 bits, in [0, 32767]. The state is the generator's own: the runtime's random
// generator is never touched.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"

class OVELIN_API RandomEngine {
public:
    // State 0: the first draw is 0.
    RandomEngine() = default;
    // The state is the seed sign-extended to 64 bits.
    explicit RandomEngine(int seed);

    // One step; the draw.
    int next_15_bits();
    // Two steps: first draw * 32768 + second draw.
    int next_30_bits();
    // next_30_bits() mod n. A zero n still steps and gives 0.
    int next_below(int n);
    // In [low, high) for high > low, span = high - low: low + next_30_bits() mod span when
    // high >= 32768, else one step and low + draw mod span. A zero span still steps and gives
    // low.
    int next_between(int low, int high);
    // One step; true when p * 1000 > draw mod 1000, compared in single precision.
    bool bernoulli(float p);

    std::uint64_t state() const { return state_; }

private:
    std::uint64_t state_ = 0;
};

// A generator of values in [lower, upper]: one step a value, draw mod (upper - lower + 1) +
// lower. With a span above 32768 the values stop at lower + 32767.
class OVELIN_API RandomGenerator {
public:
    // State 0, bounds 0 and 0, span 1.
    RandomGenerator() = default;
    // State from the seed as RandomEngine's.
    RandomGenerator(int lower, int upper, int seed);

    // A zero span (upper = lower - 1) still steps and gives lower.
    int generate();

    int lower_bound() const { return lower_; }
    int upper_bound() const { return upper_; }

private:
    RandomEngine engine_;
    std::int32_t lower_ = 0;
    std::int32_t upper_ = 0;
    std::int32_t span_ = 1;
};

static_assert(sizeof(RandomEngine) == 8, "RandomEngine: one 64-bit state");
static_assert(sizeof(RandomGenerator) == 24, "RandomGenerator: state, lower, upper, span");
