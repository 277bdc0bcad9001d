// Substitution objects for the font tests: they substitute what the test tells them to, so
// that the paths glyph choice and layout take on a real engine's answers can be seen.
#pragma once

#include <boost/make_shared.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/text/fonts/gsub_driver.h"

namespace font_fixtures {

class TableSubstitution : public common::GSUB_driver_FaceInfo {
public:
    // Per feature, glyph to glyph.
    std::map<std::string, std::map<std::uint32_t, std::uint32_t>> features;
    // "liga": two glyphs to one.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> ligatures;
    // When not empty, map_characters maps with it (a character it lacks gives 0).
    std::map<std::uint32_t, std::uint32_t> characters;
    // has_feature answers for the features above only when set.
    bool advertise = true;
    std::vector<std::string> applied;

    bool has_feature(const char* tag) override {
        return advertise && (features.count(tag) || tag == std::string("liga"));
    }

    std::uint32_t* apply_feature(std::uint32_t* begin, std::uint32_t* end, const char* tag) override {
        applied.push_back(tag);
        if (tag == std::string("liga")) return apply_ligatures(begin, end);
        const auto feature = features.find(tag);
        if (feature == features.end()) return begin;
        bool changed = false;
        for (std::uint32_t* p = begin; p != end; ++p) {
            const auto substitute = feature->second.find(*p);
            if (substitute != feature->second.end()) *p = substitute->second, changed = true;
        }
        return changed ? end : begin;
    }

    std::uint32_t* map_characters(std::uint32_t* begin, std::uint32_t* end) override {
        if (characters.empty()) return begin;
        for (std::uint32_t* p = begin; p != end; ++p) *p = characters.count(*p) ? characters.at(*p) : 0;
        return end;
    }

private:
    std::uint32_t* apply_ligatures(std::uint32_t* begin, std::uint32_t* end) {
        std::uint32_t* out = begin;
        bool changed = false;
        for (std::uint32_t* p = begin; p != end; ++p) {
            const auto ligature = p + 1 != end ? ligatures.find({p[0], p[1]}) : ligatures.end();
            if (ligature != ligatures.end()) {
                *out++ = ligature->second, ++p, changed = true;
            } else {
                *out++ = *p;
            }
        }
        return changed ? out : begin;
    }
};

// Hands out one shared substitution object for every face.
class FixedDriver : public common::GSUB_driver {
public:
    boost::shared_ptr<TableSubstitution> substitution = boost::make_shared<TableSubstitution>();
    boost::shared_ptr<common::GSUB_driver_FaceInfo> create_face_info(FT_Face) override { return substitution; }
};

}  // namespace font_fixtures
