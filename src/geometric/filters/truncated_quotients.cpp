/*
 * Divides eight integers at a time through single-precision reciprocals of their divisors, once a
 * run-time check has found AVX2; otherwise the caller is told that nothing was done.
 */
#include "geometric/filters/truncated_quotients.h"

#include "common/image/kernel_path.h"

namespace geometric {
namespace truncated_quotients_internal {

#if defined(__x86_64__) && defined(__GNUC__)
namespace {

__attribute__((target("avx2"))) void avx2_quotients(const std::int32_t* numerators, const std::int32_t* divisors,
                                                    std::int32_t* quotients) {
    const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(numerators));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(divisors));
    // A zero divisor has no usable reciprocal here; the quotient routine relies on divisors of 1
    // to 255.
    const __m256 reciprocal = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(c));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(quotients), truncated_quotients(n, c, reciprocal));
}

}  // namespace
#endif

bool truncated_quotients_of_eight(const std::int32_t* numerators, const std::int32_t* divisors,
                                  std::int32_t* quotients) {
#if defined(__x86_64__) && defined(__GNUC__)
    // The check must come before the call, because a processor without AVX2 cannot execute the
    // instructions in avx2_quotients.
    if (!common::has_avx2()) return false;
    avx2_quotients(numerators, divisors, quotients);
    return true;
#else
    (void)numerators;
    (void)divisors;
    (void)quotients;
    return false;
#endif
}

}  // namespace truncated_quotients_internal
}  // namespace geometric
