// Readable names for the cases of parameter tables. A table's name generator joins labelled
// values into one name (case_names::join("Width", 13, "Radius", 2) is "Width13Radius2"), so
// that every ctest line and every failure names its case and `ctest -R` finds it.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/image/image.h"
#include "geometric/correction/interpolation_type.h"
#include "geometric/primitives/bounding_line_kinds.h"

namespace case_names {

// Text keeps its letters, digits and underscores; anything else is dropped, and the letter after
// it capitalised, as is the first ("further out, shorter" is "FurtherOutShorter").
inline std::string part(const std::string& text) {
    std::string name;
    bool capital = true;
    for (const char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') {
            capital = true;
            continue;
        }
        name += capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        capital = false;
    }
    return name;
}
inline std::string part(const char* text) { return part(std::string(text)); }

// A number: "m" for the minus sign, "p" for the point ("m0p25" is -0.25).
template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>>
std::string part(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "Yes" : "No";
    } else if constexpr (std::is_enum_v<T>) {
        return part(static_cast<long long>(value));
    } else {
        char text[64];
        if constexpr (std::is_floating_point_v<T>) std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
        else if constexpr (std::is_signed_v<T>) std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
        else std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
        std::string name;
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c == '-') name += 'm';
            else if (*c == '.') name += 'p';
            else if (*c == '+') continue;
            else name += *c;
        }
        return name;
    }
}

// The library's enumerations by name.
inline std::string part(common::ImageType type) {
    switch (type) {
        case common::IMAGE_NONE: return "None";
        case common::IMAGE_BINARY: return "Binary";
        case common::IMAGE_GRAY: return "Grey";
        case common::IMAGE_RGB: return "Colour";
        case common::IMAGE_FOUR_BYTES: return "FourBytes";
    }
    return "Type" + part(static_cast<long long>(type));
}
inline std::string part(geometric::BoundingLinePosition position) {
    switch (position) {
        case geometric::BOUNDING_LINE_NOT_ASSIGNED: return "Unassigned";
        case geometric::BOUNDING_LINE_LEFT: return "Left";
        case geometric::BOUNDING_LINE_TOP: return "Top";
        case geometric::BOUNDING_LINE_RIGHT: return "Right";
        case geometric::BOUNDING_LINE_BOTTOM: return "Bottom";
    }
    return "Position" + part(static_cast<long long>(position));
}
inline std::string part(geometric::Direction direction) {
    return direction == geometric::DIRECTION_HORIZONTAL ? "Horizontal"
           : direction == geometric::DIRECTION_VERTICAL ? "Vertical"
                                                        : "Direction" + part(static_cast<long long>(direction));
}
inline std::string part(geometric::InterpolationType type) {
    switch (type) {
        case geometric::INTERPOLATION_NEAREST: return "Nearest";
        case geometric::INTERPOLATION_BILINEAR: return "Bilinear";
        case geometric::INTERPOLATION_BICUBIC: return "Bicubic";
        case geometric::INTERPOLATION_YCBCR_BILINEAR: return "YcbcrBilinear";
        case geometric::INTERPOLATION_COLOR_BILINEAR: return "ColourBilinear";
    }
    return "Interpolation" + part(static_cast<long long>(type));
}

// Art rows ("#." for black and white) as rows of X and o, joined by underscores.
inline std::string part(const std::vector<std::string>& rows) {
    std::string name;
    for (const std::string& row : rows) {
        if (!name.empty()) name += '_';
        for (const char c : row) name += c == '#' ? 'X' : c == '.' ? 'o' : c;
    }
    return part(name);
}

// Pairs, points (anything with x and y) and sequences: their values joined by underscores.
template <typename A, typename B>
std::string part(const std::pair<A, B>& pair) {
    return part(pair.first) + "_" + part(pair.second);
}
template <typename P, typename = decltype(std::declval<const P&>().x, std::declval<const P&>().y)>
std::string part(const P& point) {
    return part(point.x) + "_" + part(point.y);
}
template <typename T>
std::string part(const std::vector<T>& values) {
    std::string name;
    for (const T& value : values) name += (name.empty() ? "" : "_") + part(value);
    return name.empty() ? "None" : name;
}
template <typename T, std::size_t N>
std::string part(const std::array<T, N>& values) {
    return part(std::vector<T>(values.begin(), values.end()));
}

inline std::string join() { return {}; }

template <typename First, typename... Rest>
std::string join(const First& first, const Rest&... rest) {
    return part(first) + join(rest...);
}

}  // namespace case_names
