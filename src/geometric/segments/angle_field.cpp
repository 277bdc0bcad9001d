/*
 * Binds the angle storage to its gradient source and computes single angles on demand. With the
 * first constructor formed_ stays null and exact() reads the stored angles; with the second,
 * exact() calls form() once for each pixel asked for.
 */
#include "geometric/segments/angle_field.h"

#include <cmath>

namespace geometric {

AngleField::AngleField(const ImageObject<float>& rounded, const ImageObject<double>& angles)
    : rounded_(rounded), angles_(angles.data()), width_(static_cast<long>(angles.width())) {}

AngleField::AngleField(const ImageObject<float>& rounded, const ImageObject<double>& angles, std::uint64_t* formed,
                       const ImageObject<unsigned char>& source, const GaussianSampler* sampler)
    : rounded_(rounded),
      angles_(angles.data()),
      formed_(formed),
      source_(source),
      sampler_(sampler),
      width_(static_cast<long>(angles.width())) {}

// Reads the right and lower neighbours too, so index must not lie in the last column or row. Top
// values 10, 10 over 20, 20 give gx 0 and gy 20, hence the angle pi.
double AngleField::form(long index) const {
    const long x = index % width_;
    const long y = index / width_;
    double top[2], bottom[2];
    for (long k = 0; k < 2; ++k) {
        if (sampler_ != nullptr) {
            top[k] = sampler_->sample_at(x + k, y);
            bottom[k] = sampler_->sample_at(x + k, y + 1);
        } else {
            top[k] = static_cast<double>(source_.row(static_cast<std::uint32_t>(y))[x + k]);
            bottom[k] = static_cast<double>(source_.row(static_cast<std::uint32_t>(y + 1))[x + k]);
        }
    }
    double gx, gy;
    level_line_gradient(top[0], top[1], bottom[0], bottom[1], gx, gy);
    return std::atan2(gx, -gy);
}

}  // namespace geometric
