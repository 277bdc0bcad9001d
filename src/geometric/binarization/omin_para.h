// Parameters of the multi-scale binarization: the scales it may visit, the blob sizes that
// belong to each scale, the limits that spare bright and flat windows a statistical
// threshold, and the sides of its image pyramid.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

// Scale s is the page halved s times: one of its pixels stands for 2^s x 2^s page pixels.
struct OVELIN_API OminPara {
    // The coarsest scale the blob painting can enlarge from the finest (2^4 = 16 times).
    static constexpr int kCoarsestScale = 4;

    OminPara();
    OminPara(const OminPara&);
    OminPara& operator=(const OminPara&);
    ~OminPara();

    // The scale list for that window (in pixels of the first scale): entry i belongs to
    // scale firstScale_ + i, up to last_scale_in_use(). The first entry is (2, U) with
    // U = window x window; each next one is ((0.9 - c) x U / 4, 4 U) for the U of the
    // entry before, with c = 0.1, 0.2, ... in single precision. The last maximum is 1e16.
    void set_up_scale_definitions(int window);

    // The last scale a run visits: lastScale_, but neither above kCoarsestScale nor below
    // firstScale_.
    int last_scale_in_use() const;

    bool estimateCharacterSize_;                               // ask the character-size estimate for the window
    std::vector<std::pair<double, double>> scaleDefinitions_;  // blob pixel counts (minimum, maximum) a scale keeps
    std::int32_t lastScale_;                                   // last scale to binarize
    std::int32_t firstScale_;                                  // first scale to binarize, 0 to kCoarsestScale
    std::int32_t brightLimit_;                                 // grey values above it get no statistical threshold
    double flatnessLimit_;         // windows with mean / (deviation + 1e-10) at least this get none either
    std::int32_t smallPageSide_;   // pages whose larger side is at most this start at scale 0
    std::int32_t pyramidMaxSide_;  // sides of the image pyramid (ImagePyramid)
    std::int32_t pyramidMinSide_;
    float k_;  // k of the per-scale threshold k m 0.0078 s + (1 - k) m
};

}  // namespace geometric
