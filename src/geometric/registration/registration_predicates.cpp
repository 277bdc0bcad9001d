/*
 * Classifies side angles against the image axes and compares corner lists, keeping no state.
 */
#include "geometric/registration/registration_predicates.h"

namespace geometric {

bool is_near_horizontal_angle(float angle, double tolerance) {
    // Line angles wrap at 180, so both ends count: with tolerance 0.3, 0.2 and 179.8 pass.
    return angle < static_cast<float>(tolerance) || angle > static_cast<float>(180.0 - tolerance);
}

bool is_near_vertical_angle(float angle, double tolerance) {
    return static_cast<float>(90.0 - tolerance) <= angle && angle <= static_cast<float>(90.0 + tolerance);
}

bool is_angle_within_range(float angle, float upper, float lower) { return lower <= angle && angle <= upper; }

bool operator==(const std::vector<Geocoordinate<float>>& first, const std::vector<Geocoordinate<float>>& second) {
    // Equal lengths keep second[i] in range; two empty lists compare equal.
    if (first.size() != second.size()) return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (!(first[i] == second[i])) return false;
    }
    return true;
}

}  // namespace geometric
