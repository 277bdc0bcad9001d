// The warp of the projective correction: each output pixel is mapped back into the input by
// the incremental mapping of the unit square onto the page corners, then sampled, copied
// from the outer ring or filled.
//
// Used by ProjectiveCorrection. The plain path runs everywhere; on processors with AVX2 the
// grey, binary and colour rules run eight pixels at a time with the same double and float
// operations in the same order, so every path writes the same bytes.
#pragma once

#include <vector>

#include "geometric/correction/sampling.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

// A point of the mapping before its division: X, Y and the weight W.
struct WarpTriple {
    double x, y, w;
};

// The mapping at the first output pixel and its steps along a row and from row to row, with
// the buffers it reads and writes. Source and destination hold width * height pixels row
// after row without gaps, of the sampling's bytes per pixel.
struct WarpPlan {
    WarpTriple origin, column_step, row_step;
    const unsigned char* source;
    int source_width, source_height;
    unsigned char* destination;
    int output_width, output_height;
};

// The plan for corners top-left, top-right, bottom-right, bottom-left mapped onto an output
// of output_width x output_height (both positive).
WarpPlan make_warp_plan(const std::vector<Geocoordinate<float>>& corners, const unsigned char* source, int source_width,
                        int source_height, unsigned char* destination, int output_width, int output_height);

// The filling colour of a warp, asked of its provider when the first pixel outside the input
// needs it and kept for the rest of the warp.
class WarpFilling {
public:
    using Provider = const unsigned char* (*)(void* context);
    WarpFilling(Provider provider, void* context) : provider_(provider), context_(context) {}

    const unsigned char* colour() {
        if (colour_ == nullptr) colour_ = provider_(context_);
        return colour_;
    }

private:
    Provider provider_;
    void* context_;
    const unsigned char* colour_ = nullptr;
};

enum class WarpPath {
    fastest,  // AVX2 where the processor has it and the rule has a kernel, else plain
    plain,
};

bool warp_avx2_available();

// Writes every output pixel, row after row. Interior positions (1 <= floor <= size - 3 on
// both axes) are sampled; the outer ring of the input takes the nearest pixel; positions
// outside, not finite or beyond the int range take the filling. Throws
// boost::bad_function_call ("call to empty boost::function") when the sampling is empty.
void warp_projective(const WarpPlan& plan, const Sampling& sampling, WarpFilling& filling,
                     WarpPath path = WarpPath::fastest);

}  // namespace geometric
