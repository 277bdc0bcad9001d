// Photographed pages for the page-side tests, rendered once per case and kept for the
// executable's run, and the tolerances their sides are held to.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometric/primitives/geocoordinate.h"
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
    int page_level = 215;
    int background_level = 95;
    bool text = true;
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
        settings.page_level = c.page_level;
        settings.background_level = c.background_level;
        settings.text = c.text;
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

// How far corner k (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left) may lie from the
// truth when each of its two sides lies within reach(side) of the true side: the farthest
// crossing of the two true sides, each shifted along its normal by up to its reach. For a
// right angle with reaches d1 and d2 it is sqrt(d1^2 + d2^2).
template <typename Reach>
double corner_reach_of(const Photo& photo, int corner, Reach reach) {
    static const Side sides_of[4][2] = {{photographed_page::kLeft, photographed_page::kTop},
                                        {photographed_page::kTop, photographed_page::kRight},
                                        {photographed_page::kRight, photographed_page::kBottom},
                                        {photographed_page::kBottom, photographed_page::kLeft}};
    double nx[2], ny[2], d[2];
    for (int i = 0; i < 2; ++i) {
        const Side s = sides_of[corner][i];
        const auto ends = photo.side(s);
        const double length = std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
        nx[i] = -(ends[1].y - ends[0].y) / length;
        ny[i] = (ends[1].x - ends[0].x) / length;
        d[i] = reach(s);
    }
    const double det = nx[0] * ny[1] - nx[1] * ny[0];
    double farthest = 0.0;
    for (double e0 : {-1.0, 1.0}) {
        for (double e1 : {-1.0, 1.0}) {
            const double dx = (e0 * d[0] * ny[1] - e1 * d[1] * ny[0]) / det;
            const double dy = (nx[0] * e1 * d[1] - nx[1] * e0 * d[0]) / det;
            farthest = std::max(farthest, std::hypot(dx, dy));
        }
    }
    return farthest;
}

// The corner reach of sides within their dilated reach plus extra: 2.83 pixels at a right
// angle of a level page of the binary chain (extra 0).
inline double corner_reach(const Photo& photo, int corner, double extra) {
    return corner_reach_of(photo, corner, [&](Side s) { return dilated_reach(photo, s) + extra; });
}

// Every corner of a found page (top-left, top-right, bottom-right, bottom-left) that lies
// inside the image is within corner_reach(photo, k, extra) of the truth; corners off the frame
// are extrapolated and not held to it.
inline void expect_corners_near_truth(const Photo& photo, const std::vector<geometric::Geocoordinate<float>>& corners,
                                      double extra) {
    ASSERT_EQ(corners.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const photographed_page::Point truth = photo.corners()[k];
        if (truth.x < 0.0 || truth.y < 0.0 || truth.x > photo.settings().width - 1.0 ||
            truth.y > photo.settings().height - 1.0) {
            continue;
        }
        EXPECT_LE(std::hypot(corners[k].x - truth.x, corners[k].y - truth.y), corner_reach(photo, k, extra))
            << "corner " << k;
    }
}

inline std::string name_of(const ::testing::TestParamInfo<PhotoCase>& info) { return info.param.name; }

}  // namespace photo_cases
