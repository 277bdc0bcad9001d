// The inner loop of the toolkit's blurs: weighted sums of rows of doubles, each output summed
// from 0 term by term in the order given, as a plain loop over the terms would, but eight
// outputs at a time in SSE2 registers. Internal to the toolkit.
#pragma once

#include <emmintrin.h>

namespace common {
namespace weighted {

// out[x] = ((0 + weights[0] rows[0][x]) + weights[1] rows[1][x]) + .. for x in [0, n).
inline void sum_of_rows(const double* const* rows, const double* weights, int terms, double* out, int n) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        __m128d s0 = _mm_setzero_pd(), s1 = _mm_setzero_pd(), s2 = _mm_setzero_pd(), s3 = _mm_setzero_pd();
        for (int t = 0; t < terms; ++t) {
            const __m128d w = _mm_set1_pd(weights[t]);
            const double* r = rows[t] + x;
            s0 = _mm_add_pd(s0, _mm_mul_pd(w, _mm_loadu_pd(r)));
            s1 = _mm_add_pd(s1, _mm_mul_pd(w, _mm_loadu_pd(r + 2)));
            s2 = _mm_add_pd(s2, _mm_mul_pd(w, _mm_loadu_pd(r + 4)));
            s3 = _mm_add_pd(s3, _mm_mul_pd(w, _mm_loadu_pd(r + 6)));
        }
        _mm_storeu_pd(out + x, s0);
        _mm_storeu_pd(out + x + 2, s1);
        _mm_storeu_pd(out + x + 4, s2);
        _mm_storeu_pd(out + x + 6, s3);
    }
    for (; x < n; ++x) {
        double s = 0.0;
        for (int t = 0; t < terms; ++t) s += weights[t] * rows[t][x];
        out[x] = s;
    }
}

}  // namespace weighted
}  // namespace common
