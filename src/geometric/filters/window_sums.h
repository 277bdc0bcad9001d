// Building blocks the box filters share: running sums along a row, and the rounded window
// mean, written so that they vectorize.
//
// Window sums are differences of running sums held in 32 bits: the running sums may wrap,
// the differences are exact as long as a window's sum stays below 2^31 (255 * kw * kh does
// up to windows of 8.4 million pixels; larger ones take the 64-bit paths of the filters).
#pragma once

#include <cstdint>

#include "common/image/kernel_path.h"

namespace geometric {

// current[0] = 0 and current[c + 1] = above[c + 1] + line[0] + ... + line[c] for c < count:
// one row of a summed-area table from the row above it.
void add_running_sums(const unsigned char* line, int count, const std::uint32_t* above, std::uint32_t* current,
                      common::KernelPath path = common::KernelPath::fastest);

// The same for the squares: current[c + 1] = above[c + 1] + line[0]^2 + ... + line[c]^2.
void add_running_square_sums(const unsigned char* line, int count, const std::uint32_t* above, std::uint32_t* current,
                             common::KernelPath path = common::KernelPath::fastest);

// running[0] = 0 and running[c + 1] = values[0] + ... + values[c] for c < count.
void running_sums(const std::uint32_t* values, int count, std::uint32_t* running,
                  common::KernelPath path = common::KernelPath::fastest);

// The window mean rounded half up, (2 * sum + n) / (2 * n), for sums of up to 255 * n.
class RoundedMean {
public:
    explicit RoundedMean(std::int64_t count);

    // Computed as (2 * sum + n + 0.5) / (2 * n), truncated, with the reciprocal of 2n in
    // double: the product is within 2^-44 of the quotient, far closer than the 1 / (4n) that
    // separates it from the next integer, so the result is the integer division's.
    template <typename Sum>
    unsigned char operator()(Sum sum) const {
        return static_cast<unsigned char>(
            static_cast<int>((2.0 * static_cast<double>(sum) + count_ + 0.5) * reciprocal_));
    }

    // out[i] = the mean of sum_at(i) for i < length, sum_at(i) being a window sum below 2^31
    // as uint32. Windows of up to 8192 pixels use single precision, which gives the same
    // results (the product is within 2^-15 of the quotient; the tests check every such count
    // on both sides of every step of the mean) four pixels at a time.
    template <typename SumAt>
    void write(int length, unsigned char* __restrict out, SumAt sum_at) const {
        if (n_ <= kSinglePrecisionLimit) {
            const float count = count_single_;
            const float reciprocal = reciprocal_single_;
            for (int i = 0; i < length; ++i) {
                const auto sum = static_cast<float>(static_cast<std::int32_t>(sum_at(i)));
                out[i] = static_cast<unsigned char>(static_cast<int>((2.0f * sum + count + 0.5f) * reciprocal));
            }
        } else {
            for (int i = 0; i < length; ++i) out[i] = (*this)(static_cast<std::int32_t>(sum_at(i)));
        }
    }

    // out[i] = the mean of running[i + window] - running[i] for i < length: write() over the
    // differences of running sums, compiled also for AVX2 and chosen at run time.
    void write_differences(int length, const std::uint32_t* running, int window, unsigned char* out) const;

    // Windows of up to kSinglePrecisionLimit pixels only: out[i] = the mean of the window
    // sum values[i] + ... + values[i + window - 1] for i < length, as write() gives it. The
    // plain path slides one sum along the row; the fastest carries 4 s + 2 n + 1 along it
    // eight windows a step in AVX2 lanes (that integer is the single-precision numerator of
    // write() doubled, exactly, so its product with half the reciprocal is write()'s product).
    void write_window_means(int length, const std::uint16_t* values, int window, unsigned char* out,
                            common::KernelPath path = common::KernelPath::fastest) const;
    void write_window_means(int length, const std::uint32_t* values, int window, unsigned char* out,
                            common::KernelPath path = common::KernelPath::fastest) const;

    static constexpr std::int64_t kSinglePrecisionLimit = 8192;

    // Windows of up to kSinglePrecisionLimit pixels: the factor that turns the numerator
    // 4 s + 2 n + 1 (exact in single precision) into write()'s product for the sum s.
    float half_single_reciprocal() const { return 0.5f * reciprocal_single_; }

private:
    template <typename Value>
    void window_means(int length, const Value* values, int window, unsigned char* out, common::KernelPath path) const;

    std::int64_t n_;
    double count_;
    double reciprocal_;
    float count_single_;
    float reciprocal_single_;
};

}  // namespace geometric
