// HybridRegistration: the corrector, the library's main engine object. It wraps the host's
// photographed page, prepares a grey working image reduced by an integer rate, runs the edge
// stage (the page's sides) and in hybrid mode the feature stage (the page's text) on it, maps
// their results to result codes after validating the page quadrilateral, and makes every
// output: the corners and vanishing points in photo
// pixels, the corrected page at full size, down-sampled grey or binarized, and the page's
// spatial resolution. The corrector functions of src/api/ drive it.
//
// One corrector serves one page: the working image and the rate are made once; the outputs
// are sampled from the page wrapped last. Corners run top-left, top-right, bottom-right,
// bottom-left, in photo pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "geometric/primitives/control_points.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/primitives/vanishing_point_hor_ver_info.h"
#include "geometric/registration/projective_registration.h"
#include "geometric/registration/projective_registration_para.h"
#include "geometric/registration/registration_output_type.h"
#include "geometric/textlines/feature_registration.h"

namespace hybrid {

// The registration parameters and the choice of edge stage: 0 the first-generation edge
// registration, any other value the line registration (which no flat function changes).
struct OVELIN_API HybridRegPara : ProjectiveRegistrationPara {
    std::int32_t edge_registration_type = 1;
};

enum HybridMethod : std::int32_t {
    HYBRID_EDGE_ONLY = 0,
    // The edge stage followed by the text-based feature stage.
    HYBRID_EDGE_AND_FEATURE = 1,
};

// The corrector's result codes, as the host receives them.
enum CorrectorResult : int {
    CORRECTOR_ANGLE_OR_CONVEXITY = -5,
    CORRECTOR_LARGEST_DIMENSION_TOO_SMALL = -6,
    CORRECTOR_AREA_TOO_SMALL = -4,
    CORRECTOR_CORNER_OUTSIDE = -3,
    // Internal only: reported to the host as CORRECTOR_NOTHING_FOUND.
    CORRECTOR_REFUSED = -1,
    CORRECTOR_FAILED = 0,
    CORRECTOR_CORNERS_FOUND = 1,
    CORRECTOR_PARALLEL_ALIGNED = 2,
    CORRECTOR_NOTHING_FOUND = 3,
};

class OVELIN_API HybridRegistration {
public:
    // An empty input holder of its own, which input_holder() gives to be filled.
    HybridRegistration();
    // input is the holder of the page, borrowed: it must outlive the corrector.
    explicit HybridRegistration(common::BasicImage* input);
    // A corrector owns its working image: it is neither copied nor assigned.
    HybridRegistration(const HybridRegistration&) = delete;
    HybridRegistration& operator=(const HybridRegistration&) = delete;
    ~HybridRegistration();

    // The holder of the page: the corrector functions make it wrap the host's record (no
    // copy), and the host keeps that buffer valid while the corrector reads it.
    common::BasicImage& input_holder() { return *inputImage_; }

    // ---- Settings (the flat setters; clamping as stated) --------------------------------
    void set_hybrid_method(HybridMethod method) { hybridMethod_ = method; }
    void set_corner_type(bool edge_corners) { para_.corner_type = edge_corners; }
    // Keeps the pointer (not the bytes) when it is not null; null keeps the previous one.
    void set_filling_color(const std::uint8_t* colour);
    void set_angle_disparity(float horizontal, float vertical);
    // Below 0: 0.01; above 1: 0.99.
    void set_binarization_k(float k);
    // Below 0: 0; 2 or more: 1.
    void set_binarization_method(std::int32_t method);
    // Below 1: 3.
    void set_binarization_window(std::int32_t window);
    // Taken only above 0.001 (compared in double).
    void set_minimum_aoi_area(float area);
    void set_minimum_largest_dimension_percentage(float share) { para_.minimum_largest_dimension_percentage = share; }
    void set_minimum_quadrilateral_angle(float degrees) { para_.minimum_quadrilateral_angle = degrees; }
    void set_within_the_image() { para_.within_the_image = true; }
    // 0: the first-generation edge registration as edge stage (the corner search engine's
    // method 0); any other value the line registration. Read when the edge stage is made.
    void set_edge_registration_type(std::int32_t type) { para_.edge_registration_type = type; }

    const HybridRegPara& parameters() const { return para_; }
    HybridMethod hybrid_method() const { return hybridMethod_; }
    std::int32_t binarization_method() const { return binarizationMethod_; }
    float binarization_k() const { return binarizationK_; }
    std::int32_t binarization_window() const { return binarizationWindow_; }
    std::int32_t downsampling_rate() const { return downsamplingRate_; }
    const common::BasicImage* working_image() const { return workingImage_.get(); }
    const common::BasicImage& input_image() const { return *inputImage_; }

    // ---- Runs ------------------------------------------------------------------------------
    // Forgets the held corners, runs the edge stage and, in hybrid mode, the feature stage;
    // the result code (-1 for nothing found, which the host sees as 3). Every exception ends
    // the run with 0.
    int run_program();
    // Prepares the working image (once), makes the edge stage (once: the line registration,
    // binary contours then the edge map in hybrid mode, then also line segments in edge mode;
    // the first-generation edge registration when edge_registration_type is 0), copies the
    // parameters into it and runs it; its result, validated when validate is set. -1 for a
    // page that is no camera document. Throws what the preparation and the stage throw.
    int run_edge_searching(bool validate);
    // Runs the feature stage (made once) seeded with the edge stage's result, derives its
    // corners and answers its validated result; -1 for a page that is no camera document and
    // before any edge search. Throws what the stages throw.
    int run_feature_searching();
    const geometric::ProjectiveRegistration* edge_stage() const { return edgeStage_.get(); }
    const FeatureRegistration* feature_stage() const { return featureStage_.get(); }

    // ---- Corners -------------------------------------------------------------------------
    // Replaces the held corners by the given ones unless they are equal (exactly, as floats);
    // the corners-replaced flag is set when different corners replaced held ones.
    void reset_four_corners(const ControlPointCorners& corners);
    // The held corners (fixed first as obtain_internal_corners does), rounded half up.
    void obtain_four_corners(ControlPointCorners& corners);
    const std::vector<geometric::Geocoordinate<float>>& corners() const { return corners_; }
    bool corners_replaced() const { return cornersReplaced_; }

    // The feature stage's current records, else the edge stage's, else info as the caller
    // prepared it; the coordinates multiplied by the rate.
    void obtain_vanishing_points(geometric::VanishingPointHorVerInfo& info) const;

    // ---- Outputs ---------------------------------------------------------------------------
    // The corrected page's size by the size rule, from the held corners fixed as
    // obtain_internal_corners does; 0 x 0 without a page.
    void obtain_corrected_img_dimension(int& width, int& height);
    // Takes corners as the held corners first.
    void obtain_corrected_img_dimension(const std::vector<geometric::Geocoordinate<float>>& corners, int& width,
                                        int& height);
    // The size of the down-sampled page: the rule on the held corners over the rate; the
    // input's own size before a working image exists.
    void obtain_corrected_downsampled_img_dimension(int& width, int& height);

    // Warps the held quadrilateral of the input into output (the filling colour by the rules
    // of the corrector: the host's colour, the corner pixels after replaced corners, or the
    // page's border). False when the warp refused the images (output untouched). A binary
    // input holder becomes an owned grey copy. Throws the image class's allocation messages.
    bool perform_correction(common::BasicImage& output);
    // The same on the grey working image with the corners over the rate; false, with nothing
    // written, before a working image exists.
    bool perform_correction_on_downsampled_gray_image(common::BasicImage& output);
    // Binarizes corrected into output: the multi-scale method (method 1, k) or fast Sauvola
    // (window, k). The binarization's answer; its exceptions pass through.
    bool obtain_binarized_corrected_image(const common::Image& corrected, common::BasicImage& output) const;

    // ---- Resolution -----------------------------------------------------------------------
    // dpi read from the text of image (grey and colour: the a-priori analysis, binary: the
    // area analysis of a copy); 300 when the analysis fails or the image is of another type.
    static int estimate_spatial_resolution(const common::Image& image);
    // The feature stage's page analysis times the rate; without one, the a-priori analysis of
    // the working image times the rate; 300 when that fails or without a working image.
    int estimate_spatial_resolution() const;

private:
    friend class HybridRegistrationProbe;

    // 2 when the working image exists already, 1 when it was made now, -1 when the input is
    // no camera document. Throws the grey conversion's texts (four-byte pages).
    int preprocessing();
    int obtain_downsampling_rate() const;
    // The stage's registration result as a corrector result, validated when validate is set
    // and the corners are edge corners.
    int return_hybrid_result(geometric::RegistrationOutputType result, bool validate);
    // 1, or the first check the held corners fail: -3, -5, -4, -6.
    int check_projective_output();
    // Held corners stay; without any, the feature stage's corners (when that stage exists),
    // else the edge stage's, times the rate; when still none, the image frame of the input
    // (none for an empty input).
    void obtain_internal_corners();
    // Corners that a stage or the frame supplied, not the host, are dropped before a stage
    // runs again, so that they follow the stage's new result.
    void forget_derived_corners();
    // The held corners divided by the rate.
    std::vector<geometric::Geocoordinate<float>> downsampled_corners();

    HybridRegPara para_;
    std::int32_t binarizationMethod_ = 0;
    float binarizationK_ = 0.1f;
    std::int32_t binarizationWindow_ = 35;
    std::int32_t downsamplingRate_ = 1;
    boost::shared_ptr<common::BasicImage> workingImage_;
    common::BasicImage* inputImage_;
    bool cornersReplaced_ = false;
    bool ownsInput_;
    HybridMethod hybridMethod_ = HYBRID_EDGE_AND_FEATURE;
    const std::uint8_t* fillingColor_ = nullptr;
    std::vector<geometric::Geocoordinate<float>> corners_;
    // The held corners came from a stage or the frame, not from the host.
    bool cornersDerived_ = false;
    std::unique_ptr<geometric::ProjectiveRegistration> edgeStage_;
    std::unique_ptr<FeatureRegistration> featureStage_;
};

}  // namespace hybrid
