/*
 * Moves page corners between the integer record and lists of four float points, keeping the same
 * corner order on both sides. Going to float resizes the list to four; going to integers rounds.
 * reset_control_points combines the comparison with the conversion, so a list that already matches
 * is not rewritten.
 */
#include "geometric/primitives/control_points.h"

#include "geometric/primitives/int_conversion.h"

namespace geometric {

void clean_control_points(ControlPointCorners& corners) {
    for (int i = 0; i < 4; ++i) {
        corners.x[i] = 0;
        corners.y[i] = 0;
    }
}

bool operator==(const ControlPointCorners& first, const ControlPointCorners& second) {
    for (int i = 0; i < 4; ++i) {
        if (first.x[i] != second.x[i] || first.y[i] != second.y[i]) return false;
    }
    return true;
}

void intialize_control_points(std::vector<Geocoordinate<float>>& corners, int width, int height) {
    corners.resize(4);
    // Corners are pixel positions, so a width of 100 puts the right side at 99.
    const float right = static_cast<float>(width - 1);
    const float bottom = static_cast<float>(height - 1);
    corners[0] = Geocoordinate<float>(0.0f, 0.0f);
    corners[1] = Geocoordinate<float>(right, 0.0f);
    corners[2] = Geocoordinate<float>(right, bottom);
    corners[3] = Geocoordinate<float>(0.0f, bottom);
}

void ControlPointsTransformer<float>::transform(const ControlPointCorners& corners,
                                                std::vector<Geocoordinate<float>>& points) {
    points.resize(4);
    for (int i = 0; i < 4; ++i) {
        points[i] = Geocoordinate<float>(static_cast<float>(corners.x[i]), static_cast<float>(corners.y[i]));
    }
}

void ControlPointsTransformer<float>::transform(const std::vector<Geocoordinate<float>>& points,
                                                ControlPointCorners& corners) {
    if (points.size() < 4) return;
    for (int i = 0; i < 4; ++i) {
        // Half up also applies below zero: 2.5 becomes 3, while -2.5 becomes -2.
        corners.x[i] = round_half_up_to_int(static_cast<double>(points[i].x));
        corners.y[i] = round_half_up_to_int(static_cast<double>(points[i].y));
    }
}

bool ControlPointsTransformer<float>::is_control_points_equal(const ControlPointCorners& corners,
                                                              const std::vector<Geocoordinate<float>>& points) {
    if (points.size() < 4) return false;
    for (int i = 0; i < 4; ++i) {
        // The comparison does not round: a point at 10.4 differs from a corner at 10, although
        // converting it would give 10.
        if (static_cast<float>(corners.x[i]) != points[i].x || static_cast<float>(corners.y[i]) != points[i].y) {
            return false;
        }
    }
    return true;
}

void ControlPointsTransformer<float>::reset_control_points(const ControlPointCorners& corners,
                                                           std::vector<Geocoordinate<float>>& points, bool& unchanged) {
    // Compare first, because transform overwrites points. A list shorter than four counts as
    // changed and is resized and filled.
    unchanged = is_control_points_equal(corners, points);
    if (!unchanged) transform(corners, points);
}

}  // namespace geometric
