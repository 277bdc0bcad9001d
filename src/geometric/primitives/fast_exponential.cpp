#include "geometric/primitives/fast_exponential.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace geometric {

double fast_exponential(double t) {
    if (std::isnan(t)) return t;
    if (t < -100.0) return 0.0;
    const double upper = t * 1512775.0 + 1072632447.0;
    // 0x7FF00000 is the upper half of +infinity; beyond it the bits would spell NaN.
    if (upper >= 2146435072.0) return std::numeric_limits<double>::infinity();
    const std::uint64_t bits = static_cast<std::uint64_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(upper)))
                               << 32;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace geometric
