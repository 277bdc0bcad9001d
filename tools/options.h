// The host program's command line: one table of options, each with its argument and its
// effect on the settings, so that a new option is one more row.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <ovelin/api/ovelin.h>

namespace tool {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PageOutput { colour, grey, binary };

// The corrector's setters as the command line gave them; unset ones keep the defaults.
struct CorrectorSettings {
    std::optional<std::pair<float, float>> angle_disparity;
    std::optional<float> binarization_k;
    std::optional<int> binarization_method;
    std::optional<int> binarization_window;
    std::optional<int> corner_type;
    std::optional<std::vector<unsigned char>> filling_color;  // three bytes
    std::optional<float> minimum_aoi_area;
    std::optional<float> minimum_largest_dimension;
    std::optional<float> minimum_angle;
    std::optional<int> registration_method;
    bool within_the_image = false;
};

struct Options {
    std::string photo;    // empty: the sample photo
    std::string output;   // empty: derived from the photo's name
    std::string overlay;  // empty: no overlay
    PageOutput page = PageOutput::colour;
    bool quality = false;
    bool help = false;
    std::optional<ControlPointCorners> corners;  // given: no search, these corners
    std::optional<int> engine;                   // given: the corner search engine's method
    CorrectorSettings settings;
};

// Reads argv[1..argc). Throws UsageError with a one-line text for an unknown option, a
// missing or malformed argument, or a second photo.
Options parse_options(int argc, const char* const* argv);

// The option list, one option a line, for --help.
std::string usage(const std::string& program);

}  // namespace tool
