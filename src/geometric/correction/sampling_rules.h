// The sampling rules as inline function objects, and the dispatch that hands a loop the rule
// a Sampling is bound to, so that the projective warp's loops are compiled for each rule.
// Internal to the library: the colour rule is written in SSE2 lanes.
#pragma once

#include <emmintrin.h>

#include <boost/function.hpp>
#include <boost/throw_exception.hpp>
#include <cstdint>
#include <cstring>

#include "geometric/correction/color_transform.h"
#include "geometric/correction/sampling.h"

namespace geometric {

// The rules as inline function objects over (source, fx, fy, out); s is the bytes per pixel
// and r the row stride. Every intermediate value is truncated toward zero and kept to its
// low byte; nothing is clamped except the YCbCr rule's final R, G, B.
namespace sampling_rules {

// first * (1 - t) + second * t in single precision, truncated.
inline unsigned char blend(int first, int second, float t) {
    return static_cast<unsigned char>(
        static_cast<int>(static_cast<float>(second) * t + static_cast<float>(first) * (1.0f - t)));
}

// One bilinear channel, p at that channel's byte of pixel (ix, iy).
inline unsigned char bilinear(const unsigned char* p, int s, int r, float fx, float fy) {
    return blend(blend(p[0], p[s], fx), blend(p[r], p[r + s], fx), fy);
}

// The Catmull-Rom cubic through b (t = 0) and c (t = 1): integer combinations, a float
// polynomial, then 0.5 times it in double.
inline int cubic(int a, int b, int c, int d, float t) {
    const float c3 = static_cast<float>(-a + 3 * b - 3 * c + d);
    const float c2 = static_cast<float>(2 * a - 5 * b + 4 * c - d);
    const float c1 = static_cast<float>(c - a);
    const float c0 = static_cast<float>(2 * b);
    return static_cast<int>(0.5 * static_cast<double>(((c2 + c3 * t) * t + c1) * t + c0));
}

// Each rule names the bytes it writes; the others of an output pixel are left as they are.
struct Nearest {
    static constexpr int bytes_written = 1;
    int s, r;
    void operator()(const unsigned char* p, float, float, unsigned char* out) const { out[0] = p[0]; }
};

struct Linear {
    static constexpr int bytes_written = 1;
    int s, r;
    void operator()(const unsigned char* p, float fx, float fy, unsigned char* out) const {
        out[0] = bilinear(p, s, r, fx, fy);
    }
};

struct Bicubic {
    static constexpr int bytes_written = 1;
    int s, r;
    void operator()(const unsigned char* p, float fx, float fy, unsigned char* out) const {
        int rows[4];
        for (int j = 0; j < 4; ++j) {
            const unsigned char* q = p + (j - 1) * r;
            rows[j] = static_cast<unsigned char>(cubic(q[-s], q[0], q[s], q[2 * s], fx));
        }
        out[0] = static_cast<unsigned char>(cubic(rows[0], rows[1], rows[2], rows[3], fy));
    }
};

// Bilinear Y, Cr, Cb, turned into R, G, B.
struct YcbcrLinear {
    static constexpr int bytes_written = 3;
    int s, r;
    void operator()(const unsigned char* p, float fx, float fy, unsigned char* out) const {
        ColorTransform::ycbcr_to_rgb(bilinear(p, s, r, fx, fy), bilinear(p + 1, s, r, fx, fy),
                                     bilinear(p + 2, s, r, fx, fy), out);
    }
};

// Three bilinear channels at once in SSE2 lanes: the same single-precision products, sums
// and truncations as bilinear(), so the same bytes. Reads the two pixels' 3 bytes per row.
struct ColourLinear {
    static constexpr int bytes_written = 3;
    int s, r;
    void operator()(const unsigned char* p, float fx, float fy, unsigned char* out) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i top = _mm_unpacklo_epi8(load_two_pixels(p), zero);  // words l0 l1 l2 r0 r1 r2
        const __m128i bottom = _mm_unpacklo_epi8(load_two_pixels(p + r), zero);
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 vx = _mm_set1_ps(fx), gx = _mm_sub_ps(one, vx);
        const __m128 vy = _mm_set1_ps(fy), gy = _mm_sub_ps(one, vy);
        const __m128 upper = blend_lanes(left_of(top, zero), right_of(top, zero), vx, gx);
        const __m128 lower = blend_lanes(left_of(bottom, zero), right_of(bottom, zero), vx, gx);
        const __m128i value = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(lower, vy), _mm_mul_ps(upper, gy)));
        const auto packed =
            static_cast<unsigned>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(value, value), zero)));
        const auto low = static_cast<std::uint16_t>(packed);
        std::memcpy(out, &low, 2);
        out[2] = static_cast<unsigned char>(packed >> 16);
    }

private:
    static __m128i load_two_pixels(const unsigned char* q) {
        std::uint32_t first;
        std::uint16_t last;
        std::memcpy(&first, q, 4);
        std::memcpy(&last, q + 4, 2);
        return _mm_insert_epi16(_mm_cvtsi32_si128(static_cast<int>(first)), last, 2);
    }
    static __m128 left_of(__m128i words, __m128i zero) { return _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero)); }
    static __m128 right_of(__m128i words, __m128i zero) {
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_srli_si128(words, 6), zero));
    }
    // second * t + first * (1 - t), truncated, back in float.
    static __m128 blend_lanes(__m128 first, __m128 second, __m128 t, __m128 one_minus_t) {
        return _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(second, t), _mm_mul_ps(first, one_minus_t))));
    }
};

}  // namespace sampling_rules

template <typename Visitor>
void Sampling::visit_rule(Visitor&& visit) const {
    const int s = bytesPerPixel_, r = rowStride_;
    if (sampler_.empty()) boost::throw_exception(boost::bad_function_call());
    switch (rule_) {
        case INTERPOLATION_NEAREST: visit(sampling_rules::Nearest{s, r}); break;
        case INTERPOLATION_BILINEAR: visit(sampling_rules::Linear{s, r}); break;
        case INTERPOLATION_BICUBIC: visit(sampling_rules::Bicubic{s, r}); break;
        case INTERPOLATION_YCBCR_BILINEAR: visit(sampling_rules::YcbcrLinear{s, r}); break;
        case INTERPOLATION_COLOR_BILINEAR: visit(sampling_rules::ColourLinear{s, r}); break;
    }
}

}  // namespace geometric
