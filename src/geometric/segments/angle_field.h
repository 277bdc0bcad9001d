// The level-line angles of the line segment detector's fastest path: each pixel's angle
// rounded to single precision, which the alignment tests read, and the angle itself, formed
// from the gradient's source only for the few pixels whose tests the rounding leaves open.
//
// Made by LineSegmentGenerator's gradient; read by region growing, the rectangle fit and
// its refinement, the NFA and the merge stage.
#pragma once

#include <cstdint>

#include "geometric/segments/gaussian_sampler.h"
#include "geometric/segments/image_object.h"
#include "geometric/segments/level_line_angles.h"

namespace geometric {

// The 2 x 2 gradient of a pixel from its value and its right neighbour's in its row (top)
// and the row below (bottom), in the detector's order of operations.
inline void level_line_gradient(double top0, double top1, double bottom0, double bottom1, double& gx, double& gy) {
    const double com1 = bottom1 - top0;
    const double com2 = top1 - bottom0;
    gx = com1 + com2;
    gy = com1 - com2;
}

class AngleField {
public:
    // The angles of a complete angle image, and rounded: kUndefinedAngle where the angle is
    // undefined, elsewhere a value within kRoundedAngleError of the angle.
    AngleField(const ImageObject<float>& rounded, const ImageObject<double>& angles);
    // The angles of the 2 x 2 gradient of source, or of its down-sampling by sampler when
    // one is given, each formed on first use into angles (which is written only there);
    // formed holds a clear bit for each pixel of angles. rounded as above.
    AngleField(const ImageObject<float>& rounded, const ImageObject<double>& angles, std::uint64_t* formed,
               const ImageObject<unsigned char>& source, const GaussianSampler* sampler);

    const ImageObject<float>& rounded() const { return rounded_; }
    bool defined(long index) const { return rounded_.data()[index] != static_cast<float>(kUndefinedAngle); }
    // The angle of a pixel whose angle is defined, bit for bit the plain gradient's.
    double exact(long index) {
        if (formed_ == nullptr) return angles_[index];
        std::uint64_t& word = formed_[index >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (index & 63);
        if ((word & bit) == 0) {
            angles_[index] = form(index);
            word |= bit;
        }
        return angles_[index];
    }

private:
    double form(long index) const;

    ImageObject<float> rounded_;
    double* angles_;
    std::uint64_t* formed_ = nullptr;
    ImageObject<unsigned char> source_;
    const GaussianSampler* sampler_ = nullptr;
    long width_;
};

// Exact angles by index from an angle image or, when field is given, from the field.
struct ExactAngles {
    const double* image;
    AngleField* field;
    double operator()(long index) const { return field != nullptr ? field->exact(index) : image[index]; }
};

}  // namespace geometric
