// Conversions of real coordinates to int32 that stay defined for every input.
//
// Intersections of nearly parallel lines and lines divided by a zero coefficient give
// coordinates far outside int32, infinities or NaN; these conversions saturate such values
// (NaN becomes INT_MIN, the value x86 produces for any unrepresentable conversion) and equal
// the plain conversions for every value in range.
#pragma once

#include <climits>
#include <cmath>

namespace geometric {

// Truncation toward zero.
inline int truncate_to_int(double value) {
    if (std::isnan(value)) return INT_MIN;
    if (value >= 2147483648.0) return INT_MAX;
    if (value <= -2147483649.0) return INT_MIN;
    return static_cast<int>(value);
}

// floor(value + 0.5): corners leave the engine rounded half up.
inline int round_half_up_to_int(double value) { return truncate_to_int(std::floor(value + 0.5)); }

}  // namespace geometric
