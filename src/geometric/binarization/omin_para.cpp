/*
 * Holds the defaults and derives blob limits per scale; the list starts empty and must be rebuilt
 * whenever firstScale_ or lastScale_ changes.
 */
#include "geometric/binarization/omin_para.h"

#include <algorithm>

namespace geometric {

OminPara::OminPara()
    : estimateCharacterSize_(false),
      lastScale_(3),
      firstScale_(1),
      brightLimit_(200),
      flatnessLimit_(20.0),
      smallPageSide_(1000),
      pyramidMaxSide_(750),
      pyramidMinSide_(650),
      k_(0.1f) {}

OminPara::OminPara(const OminPara&) = default;
OminPara& OminPara::operator=(const OminPara&) = default;
OminPara::~OminPara() = default;

int OminPara::last_scale_in_use() const {
    return std::max<int>(firstScale_, std::min<int>(lastScale_, kCoarsestScale));
}

void OminPara::set_up_scale_definitions(int window) {
    // Widened before multiplying, so a large window cannot overflow int.
    double pixels = static_cast<double>(window) * window;
    scaleDefinitions_.assign(1, std::make_pair(2.0, pixels));
    float c = 0.1f;
    for (int t = firstScale_ + 1; t <= last_scale_in_use(); ++t) {
        // With window 10 and scales 1 to 3, about (20, 400) then (70, 1600) follow (2, 100);
        // neighbouring ranges overlap.
        scaleDefinitions_.emplace_back((0.9 - c) * pixels * 0.25, 4.0 * pixels);
        pixels = 4.0 * pixels;
        c = static_cast<float>(c + 0.1);
    }
    // Leaves the coarsest scale practically unbounded; with a single scale this is the first
    // entry, giving (2, 1e16).
    scaleDefinitions_.back().second = 1e16;
}

}  // namespace geometric
