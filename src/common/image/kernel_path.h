// Which form of a vectorised kernel runs: the fastest one the processor offers, or the plain
// scalar form every faster one is checked against byte for byte.
//
// Kernels with SIMD or word-parallel forms take the path as a last, defaulted argument (or a
// field of their class); hosts never need anything but the default.
#pragma once

namespace common {

enum class KernelPath { fastest, plain };

// Whether the processor runs AVX2 code (the AVX2 forms are compiled on x86-64 with GCC or
// Clang and chosen at run time).
inline bool has_avx2() {
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported;
#else
    return false;
#endif
}

}  // namespace common
