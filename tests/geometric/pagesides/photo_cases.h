// Photographed pages for the page-side tests, rendered once per case and kept for the
// executable's run, and the tolerances their sides are held to.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/photographed_page.h"

namespace photo_cases {

using photographed_page::Photo;
using photographed_page::Side;

struct PhotoCase {
    std::string name;
    double tilt;      // degrees
    double keystone;  // top side shrunk by this share
    double cx, cy;    // page centre in the 640 x 480 photo
    double page_width = 280.0, page_height = 340.0;
    int texture = 22;
    std::uint32_t seed = 1;
};

inline const Photo& photo_of(const PhotoCase& c) {
    static std::map<std::string, std::unique_ptr<Photo>> photos;
    std::unique_ptr<Photo>& photo = photos[c.name];
    if (!photo) {
        photographed_page::Settings settings;
        settings.corners =
            photographed_page::tilted_corners(c.cx, c.cy, c.page_width, c.page_height, c.tilt, c.keystone);
        settings.texture_amplitude = c.texture;
        settings.seed = c.seed;
        photo = std::make_unique<Photo>(settings);
    }
    return *photo;
}

// The blob chains trace the outline of contour images dilated twice by a 3 x 3 square, which
// moves a side at angle t out by 2 (|cos t| + |sin t|) pixels: 2 pixels for a level side,
// 2.8 on a diagonal. Their sides are held to that reach, the Hough sides to 2 pixels.
inline double dilated_reach(const Photo& photo, Side side) {
    const auto ends = photo.side(side);
    const double angle = std::atan2(ends[1].y - ends[0].y, ends[1].x - ends[0].x);
    return 2.0 * (std::fabs(std::cos(angle)) + std::fabs(std::sin(angle)));
}

inline std::string name_of(const ::testing::TestParamInfo<PhotoCase>& info) { return info.param.name; }

}  // namespace photo_cases
