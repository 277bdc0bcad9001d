// Integer quotients of eight lanes through a single-precision reciprocal, mended by the
// remainder; used by the edge detector's non-maximum suppression. Not part of the public
// interface.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace geometric {
namespace truncated_quotients_internal {

#if defined(__x86_64__) && defined(__GNUC__)
// trunc(n / c) of eight lanes, |n| < 2^24 and 1 <= c <= 255, with `reciprocal` 1 / c in single
// precision: the product of |n| and the reciprocal lies within |n| / c * 2^-23 < 1 of the
// quotient (and is the quotient for c = 1), so its truncation is the integer quotient or one
// off it, which the remainder mends; the sign is n's.
__attribute__((target("avx2"))) inline __m256i truncated_quotients(__m256i n, __m256i c, __m256 reciprocal) {
    const __m256i magnitude = _mm256_abs_epi32(n);
    __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(magnitude), reciprocal));
    const __m256i remainder = _mm256_sub_epi32(magnitude, _mm256_mullo_epi32(q, c));
    q = _mm256_add_epi32(q, _mm256_cmpgt_epi32(_mm256_setzero_si256(), remainder));
    q = _mm256_sub_epi32(q, _mm256_cmpgt_epi32(remainder, _mm256_sub_epi32(c, _mm256_set1_epi32(1))));
    return _mm256_sign_epi32(q, n);
}
#endif

// quotients[i] = trunc(numerators[i] / divisors[i]) for eight lanes, through the form above;
// false, with nothing written, where the processor has no AVX2.
bool truncated_quotients_of_eight(const std::int32_t* numerators, const std::int32_t* divisors,
                                  std::int32_t* quotients);

}  // namespace truncated_quotients_internal
}  // namespace geometric
