// The projective correction: warps the quadrilateral given by four page corners onto an
// upright rectangle, the last step of every page-finding road.
//
// Each output pixel is mapped back into the input by the projective mapping of the unit
// square onto the quadrilateral, evaluated incrementally, and sampled there with the rule of
// the input's pixel type. Pixels that fall outside the input take a filling colour, which in
// automatic mode is the mean of the brighter half of the page margins just inside the sides.
#pragma once

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/correction/correction.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

class OVELIN_API ProjectiveCorrection : public Correction {
public:
    // The base's recordings and conversions, no corners, automatic filling, filling colour
    // white (255, 255, 255).
    ProjectiveCorrection(common::BasicImage* input, common::BasicImage* output);
    ProjectiveCorrection(const ProjectiveCorrection& other);
    ProjectiveCorrection& operator=(const ProjectiveCorrection& other);
    ~ProjectiveCorrection() override;

    // The corners top-left, top-right, bottom-right, bottom-left, in input pixels.
    void set_control_points(const std::vector<Geocoordinate<float>>& points);
    const std::vector<Geocoordinate<float>>& control_points() const { return controlPoints_; }

    // 1: automatic, the colour is estimated at the first output pixel that needs it in a run
    // and kept afterwards. Any other value: the stored colour is used as it stands.
    void set_filling_mode(int mode) { fillingMode_ = mode; }
    int filling_mode() const { return fillingMode_; }
    // A grey output uses the first byte, a colour output all three in channel order.
    void set_filling_color(unsigned char first, unsigned char second, unsigned char third);
    const unsigned char* filling_color() const { return fillingColor_; }

    // The output size by the rule of obtain_corrected_dimension; 0 x 0 without four corners
    // or for corners whose size is not representable.
    void obtain_output_img_dimension(int& width, int& height) const override;

    // Warps the input into the output. An output that owns its buffer is reset to the page
    // size, the input's type (grey for a binary input) and 300 x 300 dpi; otherwise the
    // caller's buffer is written, w * h pixels row after row without gaps, and must be of the
    // input's type (binary for a binary input, then exactly w x h). A binary input is sampled
    // from its grey form and thresholded back: 128 or less is black.
    // Returns false, with the output untouched, when there are fewer than four corners, the
    // page size is 0, the input is not binary, grey or colour or lacks its pixels, the output
    // is the input, or a wrapped output is of another type or too small; true otherwise.
    // Throws "error while reseting image, could not allocate enough memory" when an owning
    // output cannot be reset. Other exceptions of the warp (memory) pass through, an owning
    // output then left zero-filled.
    bool run_correction() override;

private:
    void perspective_transformation_general(unsigned char* source, unsigned char* destination, int source_width,
                                            int source_height, int output_width, int output_height,
                                            const std::vector<Geocoordinate<float>>& corners);
    void calculate_filling_pixel();
    void find_above_median_color(int count, const unsigned char* samples, unsigned char* color);
    void get_pixels_on_hor_line(Geocoordinate<float>& from, Geocoordinate<float>& to,
                                std::vector<unsigned char>& samples, bool inward);
    void get_pixels_on_ver_line(Geocoordinate<float>& from, Geocoordinate<float>& to,
                                std::vector<unsigned char>& samples, bool inward);
    template <typename AcrossAt>
    void sample_side(float from_along, float from_across, float to_along, float to_across, AcrossAt across_at,
                     bool along_y, bool inward, std::vector<unsigned char>& samples) const;
    bool output_can_take(int width, int height) const;

    std::vector<Geocoordinate<float>> controlPoints_;
    int fillingMode_;
    unsigned char fillingColor_[3];
};

}  // namespace geometric
