/*
 * Draws a four-sided frame around the image from the angles of its parallel directions. Each pair
 * of sides starts as the image's own border lines and is replaced by slanted lines through two
 * opposite image corners when its direction is parallel and not already axis-aligned. The anchor
 * method runs the corner method first and then picks the outermost corner for each of the four
 * sides.
 */
#include "geometric/registration/corner_calculator_parallel.h"

#include "geometric/registration/corner_calculator_projective.h"
#include "geometric/registration/virtual_side_lines.h"

namespace geometric {

bool CornerCalculatorParallel::estimate_parallel_virtual_corners(bool horizontal_parallel, bool vertical_parallel,
                                                                 float horizontal_line_angle, float vertical_line_angle,
                                                                 std::vector<Geocoordinate<float>>& corners) const {
    const CornerCalculatorProjective frame(width_, height_);
    const Geocoordinate<float> topLeft = frame.frame_corner(0), topRight = frame.frame_corner(1);
    const Geocoordinate<float> bottomRight = frame.frame_corner(2), bottomLeft = frame.frame_corner(3);

    // Lines are a * x + b * y + c = 0, so (1, 0, -(W - 1)) is x = W - 1. These border lines stay
    // in force when the direction is not parallel.
    GeolineBase leftSide(1.0, 0.0, 0.0), rightSide(1.0, 0.0, -static_cast<double>(topRight.x));
    if (vertical_parallel && vertical_line_angle != 90.0f) {
        // The lean decides which diagonal pair of corners keeps the image between the sides. For a
        // 101 x 51 image at 135 degrees the sides are x + y = 0 and x + y = 150, which with y = 0
        // and y = 50 give (0, 0), (150, 0), (100, 50), (-50, 50).
        const bool leansLeft = vertical_line_angle > 90.0f;
        leftSide = line_at_angle(leansLeft ? topLeft : bottomLeft, vertical_line_angle);
        rightSide = line_at_angle(leansLeft ? bottomRight : topRight, vertical_line_angle);
    }
    GeolineBase topSide(0.0, -1.0, 0.0), bottomSide(0.0, -1.0, static_cast<double>(bottomLeft.y));
    if (horizontal_parallel && horizontal_line_angle != 0.0f) {
        const bool fallsLeft = horizontal_line_angle > 90.0f;
        topSide = line_at_angle(fallsLeft ? topLeft : topRight, horizontal_line_angle);
        bottomSide = line_at_angle(fallsLeft ? bottomRight : bottomLeft, horizontal_line_angle);
    }
    return cross_frame_sides(leftSide, topSide, rightSide, bottomSide, corners);
}

bool CornerCalculatorParallel::estimate_anchor_corners(bool horizontal_parallel, bool vertical_parallel,
                                                       float horizontal_line_angle, float vertical_line_angle,
                                                       Geocoordinate<float>& top, Geocoordinate<float>& bottom,
                                                       Geocoordinate<float>& left, Geocoordinate<float>& right) const {
    std::vector<Geocoordinate<float>> c;
    // c holds four points even when met is false, so the indexing below stays in range; a corner
    // whose sides did not meet is then (0, 0).
    const bool met = estimate_parallel_virtual_corners(horizontal_parallel, vertical_parallel, horizontal_line_angle,
                                                       vertical_line_angle, c);
    top = c[0].y < c[1].y ? c[0] : c[1];
    bottom = c[2].y > c[3].y ? c[2] : c[3];
    left = c[0].x < c[3].x ? c[0] : c[3];
    right = c[1].x > c[2].x ? c[1] : c[2];
    return met;
}

}  // namespace geometric
