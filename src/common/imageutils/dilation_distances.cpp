// How far apart two binary images are in 3 x 3 dilation steps: how many dilations of one it
// takes to cover every black pixel of the other, up to a limit.
#include <algorithm>

#include "common/image/image.h"
#include "common/imageutils/imageutils_internal.h"

namespace common {

using namespace imageutils_internal;

namespace {

void require_binary_pair(const Image& a, const Image& b) {
    require_binary(a);
    require_binary(b);
    require_same_size(a, b);
}

// Whether every black pixel of image is black in cover at the same position.
bool covers(const BasicImage& cover, const Image& image) {
    if (image.bit_offset() == 0) return count_uncovered_packed(image, cover) == 0;
    return count_uncovered_packed(BasicImage(image), cover) == 0;
}

// The dilations (3 x 3 in place, or growing by a frame) of a copy of grown, up to limit, after
// which it covers image.
int steps_to_cover(const Image& grown, const Image& image, int limit, bool with_border) {
    BasicImage copy(grown);
    int steps = 0;
    while (steps < limit && !covers(copy, image)) {
        if (with_border) copy.dilate_with_border();
        else copy.dilate_3x3();
        ++steps;
    }
    return steps;
}

}  // namespace

int BasicImage::dilation_distance(const Image& other, int limit) const {
    require_binary_pair(*this, other);
    return std::max(steps_to_cover(other, *this, limit, false), steps_to_cover(*this, other, limit, false));
}

bool BasicImage::is_within_dilation(const Image& other, int steps) const {
    require_binary_pair(*this, other);
    auto grown = [steps](const Image& image) {
        BasicImage copy(image);
        for (int i = 0; i < steps; ++i) copy.dilate_with_border();
        return copy;
    };
    return covers(grown(other), *this) && covers(grown(*this), other);
}

int BasicImage::dilation_distance_of_pairs(const Image& first, const Image& second, const Image& third,
                                           int limit) const {
    require_binary_pair(*this, third);
    require_binary_pair(first, second);
    return std::max(steps_to_cover(third, *this, limit, true), steps_to_cover(first, second, limit, true));
}

}  // namespace common
