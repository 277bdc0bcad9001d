#include "common/image/random_generator.h"

namespace {

// Remainder of a draw by a span; 0 for a zero span instead of a division by zero.
std::int64_t reduce(std::int64_t draw, std::int64_t span) { return span == 0 ? 0 : draw % span; }

}  // namespace

RandomEngine::RandomEngine(int seed) : state_(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed))) {}

int RandomEngine::next_15_bits() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((static_cast<std::uint32_t>(state_) >> 16) & 0x7FFFu);
}

int RandomEngine::next_30_bits() {
    const int first = next_15_bits();
    return first * 32768 + next_15_bits();
}

int RandomEngine::next_below(int n) { return static_cast<int>(reduce(next_30_bits(), n)); }

int RandomEngine::next_between(int low, int high) {
    // 64-bit: high - low does not fit 32 bits for the widest ranges.
    const std::int64_t span = static_cast<std::int64_t>(high) - low;
    const std::int64_t draw = high >= 32768 ? next_30_bits() : next_15_bits();
    return static_cast<int>(low + reduce(draw, span));
}

bool RandomEngine::bernoulli(float p) {
    const int draw = next_15_bits();
    return p * 1000.0f > static_cast<float>(draw % 1000);
}

RandomGenerator::RandomGenerator(int lower, int upper, int seed)
    : engine_(seed),
      lower_(lower),
      upper_(upper),
      span_(static_cast<std::int32_t>(static_cast<std::uint32_t>(upper) - static_cast<std::uint32_t>(lower) + 1u)) {}

int RandomGenerator::generate() {
    const int draw = engine_.next_15_bits();
    return static_cast<int>(lower_ + reduce(draw, span_));
}
