// TextBlob: one blob of a page analysis's text lists: its box, its pixel count and the
// component it was taken from.
//
// The component lives in the connected component calculator of the analysis (or of its
// separator) and is borrowed: a blob is valid only while that calculator lives.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "geometric/primitives/geobox.h"

namespace geometric {

class BinaryConnectedComponent;

class OVELIN_API TextBlob {
public:
    TextBlob(const Geobox<int>& blob_box, unsigned int pixels, BinaryConnectedComponent* blob_component)
        : box(blob_box), pixel_count(pixels), component(blob_component) {}
    TextBlob(const TextBlob&) = default;
    TextBlob& operator=(const TextBlob&) = default;

    Geobox<int> box;
    std::uint32_t pixel_count;
    BinaryConnectedComponent* component;  // head of the blob's chain; not owned
};

}  // namespace geometric
