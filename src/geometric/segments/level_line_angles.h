// Angle arithmetic shared by the line segment detector's stages: the undefined-angle
// marker, the alignment test of a level-line angle against a direction, angle differences
// folded into (-pi, pi], and the principal axis of a weighted inertia.
#pragma once

#include <cmath>

namespace geometric {

// Level-line angle of a pixel whose gradient is too weak to define one.
constexpr double kUndefinedAngle = -1024.0;
constexpr double kPi = 3.14159265358979323846;
// The detector's full turn and three quarters of it, as the literals it compares with.
constexpr double kFullTurn = 6.28318530718;
constexpr double kThreeQuarterTurn = 4.71238898038;

// |angle - theta|, folded once by a full turn when above three quarters of one: the
// distance the alignment tests compare with their tolerance.
inline double folded_angle_distance(double angle, double theta) {
    double d = std::fabs(angle - theta);
    if (d > kThreeQuarterTurn) d = std::fabs(d - kFullTurn);
    return d;
}

// The fastest path keeps the angles (in [-pi, pi]) rounded to single precision, from an
// approximation within 1e-9 of each (approximate_angles.h): a rounded angle lies within
// half a float ulp at 2 to 4, 2^-23, of that approximation, so within kRoundedAngleError of
// the angle. A distance taken from it lies within that and the rounding of the subtraction
// and the fold (below 1e-14 for values under 16) of the distance from the angle, unless
// the two fall on either side of the fold.
constexpr double kRoundedAngleError = 1.0 / 8388608.0 + 1e-9;
constexpr double kRoundedDistanceMargin = kRoundedAngleError + 1e-12;

// True when a defined angle lies within prec of theta, both in radians; an undefined angle
// is never aligned.
inline bool is_aligned_angle(double angle, double theta, double prec) {
    if (angle == kUndefinedAngle) return false;
    return folded_angle_distance(angle, theta) <= prec;
}

// The folded distance from a defined rounded angle to theta into d; false when the unfolded
// distance lies within kRoundedDistanceMargin of the fold, where the rounding cannot tell on
// which side of it the angle's own distance falls.
inline bool rounded_distance(float rounded, double theta, double& d) {
    const double raw = std::fabs(static_cast<double>(rounded) - theta);
    d = raw > kThreeQuarterTurn ? std::fabs(raw - kFullTurn) : raw;
    return std::fabs(raw - kThreeQuarterTurn) > kRoundedDistanceMargin;
}

// is_aligned_angle(angle, theta, prec) for the angle whose single-precision rounding is
// rounded, when rounded alone decides it: -1 when it cannot (the distance within the margin
// of prec or the unfolded one within it of the fold), else 0 or 1.
inline int rounded_alignment(float rounded, double theta, double prec) {
    if (rounded == static_cast<float>(kUndefinedAngle)) return 0;
    double d;
    if (!rounded_distance(rounded, theta, d)) return -1;
    if (d + kRoundedDistanceMargin <= prec) return 1;
    if (d - kRoundedDistanceMargin > prec) return 0;
    return -1;
}

// a - b brought into (-pi, pi] by whole turns.
inline double signed_angle_difference(double a, double b) {
    double d = a - b;
    while (d <= -kPi) d += kFullTurn;
    while (d > kPi) d -= kFullTurn;
    return d;
}

inline double angle_difference(double a, double b) { return std::fabs(signed_angle_difference(a, b)); }

// Direction of the principal axis of an inertia (Ixx = sum w dy^2, Iyy = sum w dx^2,
// Ixy = -sum w dx dy): the eigenvector of the smaller eigenvalue, as an angle in [-pi, pi].
inline double principal_axis_angle(double ixx, double iyy, double ixy) {
    const double lambda = 0.5 * (ixx + iyy - std::sqrt((ixx - iyy) * (ixx - iyy) + 4.0 * ixy * ixy));
    return std::fabs(ixx) > std::fabs(iyy) ? std::atan2(lambda - ixx, ixy) : std::atan2(ixy, lambda - iyy);
}

}  // namespace geometric
