// CornerCalculatorProjective: the virtual corners of one or two vanishing points, a
// quadrilateral anchored on the image frame whose sides point at the vanishing points.
//
// The registrations take them as page corners when the corner type asks for corners from
// vanishing points, and ProjectiveMatrixEstimator pairs them with the image frame
// (estimate_cp_pairs) to build the homography that scores a vanishing point.
// Corner lists are top-left, top-right, bottom-right, bottom-left.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/primitives/bounding_line_kinds.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

class OVELIN_API CornerCalculatorProjective {
public:
    // Where a point lies against the image, row by row: above (y < 0), beside (0 <= y < H),
    // below (y >= H); left (x < 0), over (0 <= x < W), right (x >= W).
    enum VpPosition : std::int32_t {
        VP_TOP_LEFT = 0,
        VP_TOP = 1,
        VP_TOP_RIGHT = 2,
        VP_LEFT = 3,
        VP_INSIDE = 4,
        VP_RIGHT = 5,
        VP_BOTTOM_LEFT = 6,
        VP_BOTTOM = 7,
        VP_BOTTOM_RIGHT = 8,
    };

    CornerCalculatorProjective(int width, int height) : width_(width), height_(height) {}
    CornerCalculatorProjective(const CornerCalculatorProjective&) = default;
    CornerCalculatorProjective& operator=(const CornerCalculatorProjective&) = default;
    ~CornerCalculatorProjective() = default;

    // The grid cell of vp. False, position untouched, when a coordinate is not finite.
    bool estimate_vp_position(const Geocoordinate<double>& vp, VpPosition& position) const;

    // Corner index (0 to 3) of the image frame (0, 0), (W - 1, 0), (W - 1, H - 1), (0, H - 1).
    Geocoordinate<float> frame_corner(int index) const;
    // Resizes corners to four: the frame.
    void obtain_reference_corners(std::vector<Geocoordinate<float>>& corners) const;

    // p0 = (0, 0) and p1 = (W - 1, 0), then the two frame corners that the lines from a
    // horizontal vanishing point pass through. False for a point inside, above or below
    // the image (or not finite); p0 and p1 are written all the same.
    bool calculate_horizontal_virtual_reference_point(const Geocoordinate<double>& vp, Geocoordinate<float>& p0,
                                                      Geocoordinate<float>& p1, Geocoordinate<float>& p2,
                                                      Geocoordinate<float>& p3) const;
    // p2 = (0, 0) and p3 = (0, H - 1), then p0 and p1 for a vertical vanishing point. False
    // for a point left of, inside or right of the image; p2 and p3 are written all the same.
    bool calculate_vertical_virtual_reference_point(const Geocoordinate<double>& vp, Geocoordinate<float>& p0,
                                                    Geocoordinate<float>& p1, Geocoordinate<float>& p2,
                                                    Geocoordinate<float>& p3) const;

    // The virtual corners. False, corners untouched, when the vanishing point's position
    // gives no reference points; false as well, with the corners written, when two sides do
    // not meet (such a corner repeats the one before it).
    bool estimate_horizontal_virtual_corners(const Geocoordinate<double>& vp,
                                             std::vector<Geocoordinate<float>>& corners) const;
    bool estimate_vertical_virtual_corners(const Geocoordinate<double>& vp,
                                           std::vector<Geocoordinate<float>>& corners) const;
    bool estimate_two_direction_virtual_corners(const Geocoordinate<double>& hvp, const Geocoordinate<double>& vvp,
                                                std::vector<Geocoordinate<float>>& corners) const;
    // Both found: two-direction; one found: that one; neither: false.
    bool estimate_virtual_corners(const Geocoordinate<double>& hvp, const Geocoordinate<double>& vvp,
                                  bool horizontal_found, bool vertical_found,
                                  std::vector<Geocoordinate<float>>& corners) const;

    // reference_corners becomes the image frame and virtual_corners the vertical (non-zero
    // direction) or horizontal virtual corners of vp; the result is theirs.
    bool estimate_cp_pairs(const Geocoordinate<double>& vp, Direction direction,
                           std::vector<Geocoordinate<float>>& virtual_corners,
                           std::vector<Geocoordinate<float>>& reference_corners) const;

private:
    bool calculate_two_direction_virtual_reference_point(const Geocoordinate<double>& hvp,
                                                         const Geocoordinate<double>& vvp, Geocoordinate<float>& p0,
                                                         Geocoordinate<float>& p1, Geocoordinate<float>& p2,
                                                         Geocoordinate<float>& p3) const;

    std::int32_t width_;
    std::int32_t height_;
};

}  // namespace geometric
