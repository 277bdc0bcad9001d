// The gradient's approximation of a level-line angle, atan2(y, x), for the fastest path of
// the line segment detector, which rounds it to single precision and forms the library's
// angle only where that rounding leaves a test open. Internal: included by no public header.
#pragma once

#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define OVELIN_AVX2_APPROXIMATE_ANGLES 1
#endif

namespace geometric {

// Bound on |approximate_atan2(y, x) - the library's atan2(y, x)| for (y, x) not both zero:
// the reduction to |u| <= tan(pi / 8) < 0.41422 leaves the series of atan u cut after u^19,
// whose error is at most the next term, 0.41422^21 / 21 < 4.5e-10; the roundings of the
// reduction, the polynomial and the quadrant's turns add less than 1e-14, and the
// library's own error, a few ulps, far less than 1e-12.
constexpr double kApproximateAngleError = 4.6e-10;

namespace approximate_angles {

constexpr double kTanEighthTurn = 0.41421356237309503;  // tan(pi / 8)
constexpr double kQuarterPi = 0.78539816339744828;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.1415926535897931;
// (-1)^k / (2k + 1) for k from 9 down to 0: atan u = u (c0 + u^2 (c1 + ...)).
constexpr double kSeries[10] = {-1.0 / 19.0, 1.0 / 17.0, -1.0 / 15.0, 1.0 / 13.0, -1.0 / 11.0,
                                1.0 / 9.0,   -1.0 / 7.0, 1.0 / 5.0,   -1.0 / 3.0, 1.0};

}  // namespace approximate_angles

// atan2(y, x) within kApproximateAngleError, in [-pi, pi]; (0, 0) gives 0. The sign of y
// chooses the half turn, so y must not be -0 (the gradient's never is).
inline double approximate_atan2(double y, double x) {
    namespace a = approximate_angles;
    const double ax = std::fabs(x), ay = std::fabs(y);
    const bool steep = ay > ax;
    const double low = steep ? ax : ay, high = steep ? ay : ax;
    const double t = high > 0.0 ? low / high : 0.0;
    const bool far = t > a::kTanEighthTurn;
    const double u = far ? (t - 1.0) / (t + 1.0) : t;
    const double z = u * u;
    double p = a::kSeries[0];
    for (int k = 1; k < 10; ++k) p = p * z + a::kSeries[k];
    double r = u * p;
    if (far) r = a::kQuarterPi + r;
    if (steep) r = a::kHalfPi - r;
    if (x < 0.0) r = a::kPi - r;
    return y < 0.0 ? -r : r;
}

#if defined(OVELIN_AVX2_APPROXIMATE_ANGLES)
// approximate_atan2 of four lanes, in the same operations.
__attribute__((target("avx2"))) inline __m256d approximate_atan2_four(__m256d y, __m256d x) {
    namespace a = approximate_angles;
    const __m256d sign = _mm256_set1_pd(-0.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d ax = _mm256_andnot_pd(sign, x), ay = _mm256_andnot_pd(sign, y);
    const __m256d steep = _mm256_cmp_pd(ay, ax, _CMP_GT_OQ);
    const __m256d low = _mm256_blendv_pd(ay, ax, steep), high = _mm256_blendv_pd(ax, ay, steep);
    const __m256d t = _mm256_and_pd(_mm256_div_pd(low, high), _mm256_cmp_pd(high, zero, _CMP_GT_OQ));
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d far = _mm256_cmp_pd(t, _mm256_set1_pd(a::kTanEighthTurn), _CMP_GT_OQ);
    const __m256d u = _mm256_blendv_pd(t, _mm256_div_pd(_mm256_sub_pd(t, one), _mm256_add_pd(t, one)), far);
    const __m256d z = _mm256_mul_pd(u, u);
    __m256d p = _mm256_set1_pd(a::kSeries[0]);
    for (int k = 1; k < 10; ++k) p = _mm256_add_pd(_mm256_mul_pd(p, z), _mm256_set1_pd(a::kSeries[k]));
    __m256d r = _mm256_mul_pd(u, p);
    r = _mm256_blendv_pd(r, _mm256_add_pd(_mm256_set1_pd(a::kQuarterPi), r), far);
    r = _mm256_blendv_pd(r, _mm256_sub_pd(_mm256_set1_pd(a::kHalfPi), r), steep);
    r = _mm256_blendv_pd(r, _mm256_sub_pd(_mm256_set1_pd(a::kPi), r), _mm256_cmp_pd(x, zero, _CMP_LT_OQ));
    return _mm256_blendv_pd(r, _mm256_xor_pd(r, sign), _mm256_cmp_pd(y, zero, _CMP_LT_OQ));
}

// approximate_atan2_four of y[0 .. 4) and x[0 .. 4) into out[0 .. 4).
__attribute__((target("avx2"))) inline void approximate_atan2_four(const double* y, const double* x, double* out) {
    _mm256_storeu_pd(out, approximate_atan2_four(_mm256_loadu_pd(y), _mm256_loadu_pd(x)));
}
#endif

}  // namespace geometric
