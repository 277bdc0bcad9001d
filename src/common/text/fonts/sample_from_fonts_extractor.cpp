/*
 * Registers font files under text keys, opens their faces on demand and keeps them by key and
 * point size. A file must go through register_font_file before get_face can find its path; the
 * name searches and glyph maps then rely on get_face. A face depends on the resolution at which it
 * was made, so set_resolution empties that cache. Blur kernels and glyph-to-character maps have
 * caches of their own, which survive the change.
 */
#include "common/text/fonts/sample_from_fonts_extractor.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <boost/filesystem/operations.hpp>
#include <boost/make_shared.hpp>
#include <functional>

#include "common/text/text_messages.h"
#include "common/text/utf8_conversion.h"

namespace fs = boost::filesystem;

namespace common {
namespace {

// Each byte of a face name as one character.
WideString widen_bytes(const char* name) {
    WideString wide;
    // Going through unsigned char keeps a byte such as 0xE9 at U+00E9 where char is signed. A null
    // name gives an empty string.
    for (const char* p = name; p != nullptr && *p != '\0'; ++p)
        wide += static_cast<WideChar>(static_cast<unsigned char>(*p));
    return wide;
}

std::string face_name(const char* name) { return name != nullptr ? name : ""; }

}  // namespace

std::size_t SampleFromFontsExtractor::FaceKeyHash::operator()(const FaceKey& key) const {
    return std::hash<WideString>()(key.first) * 31u + key.second;
}

SampleFromFontsExtractor::SampleFromFontsExtractor()
    : library_(boost::make_shared<FreeTypeLibrary>()),
      gsubDriver_(boost::make_shared<GSUB_driver>()),
      resolution_(300),
      useArabicPresentationFeatures_(true) {}

// The body runs before the members are destroyed, so the cache lets go of its faces while library_
// and the driver still exist.
SampleFromFontsExtractor::~SampleFromFontsExtractor() { faceCache_.clear(); }

// Faces are not copied: the copy has its own FreeType library and opens them again when asked.
// Whatever is not assigned here, such as the substitution driver, starts as the constructor leaves
// it.
boost::shared_ptr<SampleFromFontsExtractor> SampleFromFontsExtractor::clone() const {
    auto copy = boost::make_shared<SampleFromFontsExtractor>();
    copy->registeredFonts_ = registeredFonts_;
    copy->blurKernelCache_ = blurKernelCache_;
    copy->glyphCharacterCache_ = glyphCharacterCache_;
    copy->resolution_ = resolution_;
    copy->randomEngine_ = randomEngine_;
    return copy;
}

std::string SampleFromFontsExtractor::font_key(const std::string& file_name, std::int32_t face_index) {
    return file_name + "." + std::to_string(face_index);
}

WideString SampleFromFontsExtractor::register_font_file(const fs::path& path, std::int32_t face_index) {
    // The key holds no directory: face 0 of a.ttf gives "a.ttf.0" wherever it lies, and a later
    // file of that name takes over the entry.
    const WideString key = decode_utf8(font_key(path.filename().string(), face_index));
    registeredFonts_[key] = RegisteredFont{path, face_index};
    return key;
}

bool SampleFromFontsExtractor::is_registered(const WideString& key) const { return registeredFonts_.count(key) != 0; }

// Opens face 0 just to read the count, outside the face cache, so it has to close it itself.
int SampleFromFontsExtractor::count_font_faces(const fs::path& path) {
    FT_Face face = nullptr;
    if (FT_New_Face(library_->handle(), path.string().c_str(), 0, &face) != 0)
        throw text_messages::font_not_loaded(path.string());
    const int count = static_cast<int>(face->num_faces);
    FT_Done_Face(face);
    return count;
}

// Tries the faces in index order and returns the first match; an empty style accepts any. The
// faces tried stay registered and cached at 10 points, also when the result is the empty key.
WideString SampleFromFontsExtractor::find_font_key_by_name(const fs::path& path, const std::string& family,
                                                           const std::string& style) {
    const int count = count_font_faces(path);
    for (int index = 0; index < count; ++index) {
        const WideString key = register_font_file(path, index);
        const FT_Face face = get_face(key, 10)->face();
        if (face_name(face->family_name) == family && (style.empty() || face_name(face->style_name) == style))
            return key;
    }
    return WideString();
}

// An absent name matches any face. On false, face can still hold the last one tried.
bool SampleFromFontsExtractor::find_face_by_name(boost::shared_ptr<FaceInfo>& face, const fs::path& path,
                                                 const std::optional<WideString>& family,
                                                 const std::optional<WideString>& style) {
    const int count = count_font_faces(path);
    for (int index = 0; index < count; ++index) {
        face = get_face(register_font_file(path, index), 10);
        const FT_Face ft_face = face->face();
        if ((!family || widen_bytes(ft_face->family_name) == *family) &&
            (!style || widen_bytes(ft_face->style_name) == *style))
            return true;
    }
    return false;
}

boost::shared_ptr<FaceInfo> SampleFromFontsExtractor::get_face(const WideString& key, std::uint32_t points) {
    FaceKey cache_key(key, points);
    const auto cached = faceCache_.find(cache_key);
    if (cached != faceCache_.end()) return cached->second;

    RegisteredFont record;
    const auto registered = registeredFonts_.find(key);
    if (registered != registeredFonts_.end()) record = registered->second;
    // initial_path remembers the working directory of its first call, so a later change of
    // directory does not alter where a relative font path leads.
    record.path = fs::absolute(record.path, fs::initial_path());
    auto face = boost::make_shared<FaceInfo>(library_, *gsubDriver_, record, points, resolution_);
    // Stored only once built, so an exception while making the face leaves no entry.
    faceCache_.emplace(std::move(cache_key), face);
    return face;
}

FT_Face SampleFromFontsExtractor::get_ft_face(const WideString& key, std::uint32_t points) {
    return get_face(key, points)->face();
}

boost::shared_ptr<GSUB_driver_FaceInfo> SampleFromFontsExtractor::get_gsub_face_info(const WideString& key,
                                                                                     std::uint32_t points) {
    return get_face(key, points)->gsub_info();
}

void SampleFromFontsExtractor::set_resolution(int dots_per_inch) {
    if (dots_per_inch == resolution_) return;
    // Callers holding a FaceInfo keep it at the old resolution; a bare FT_Face from get_ft_face
    // keeps nothing alive.
    faceCache_.clear();
    resolution_ = dots_per_inch;
}

const SampleFromFontsExtractor::KernelPair& SampleFromFontsExtractor::blur_kernels(double sigma) {
    const auto cached = blurKernelCache_.find(sigma);
    if (cached != blurKernelCache_.end()) return cached->second;
    KernelPair kernels;
    make_gaussian_kernels(kernels.first, kernels.second, sigma);
    return blurKernelCache_.emplace(sigma, std::move(kernels)).first->second;
}

SampleFromFontsExtractor::GlyphCharacterMap& SampleFromFontsExtractor::cached_glyph_character_map(
    std::uint32_t points, const WideString& key) {
    const auto cached = glyphCharacterCache_.find(FaceKey(key, points));
    if (cached != glyphCharacterCache_.end() && !cached->second.empty()) return cached->second;

    // The face comes first, so that a failure to get it leaves no empty map behind.
    const FT_Face face = get_ft_face(key, points);
    GlyphCharacterMap& map = glyphCharacterCache_[FaceKey(key, points)];
    FT_UInt glyph = 0;
    // Codes arrive in ascending order and glyph 0 ends them. When several share a glyph, the
    // highest up to 0xFFFF wins: U+0041 and U+0391 on one glyph leave U+0391.
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph))
        if (code <= 0xFFFF) map[glyph] = static_cast<WideChar>(code);
    return map;
}

const SampleFromFontsExtractor::GlyphCharacterMap& SampleFromFontsExtractor::glyph_character_map(
    std::uint32_t points, const WideString& key) {
    return cached_glyph_character_map(points, key);
}

WideString SampleFromFontsExtractor::glyphs_to_text(const std::vector<std::uint32_t>& glyphs, std::uint32_t points,
                                                    const WideString& key) {
    GlyphCharacterMap& map = cached_glyph_character_map(points, key);
    WideString text;
    text.reserve(glyphs.size());
    // A glyph without a character adds U+0000, so the text has as many characters as there are
    // glyphs.
    for (const std::uint32_t glyph : glyphs) text += map[glyph];
    return text;
}

bool SampleFromFontsExtractor::has_glyph(WideChar c, FT_Face face) { return FT_Get_Char_Index(face, c) != 0; }

}  // namespace common
