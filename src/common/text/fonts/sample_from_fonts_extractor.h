// The font engine of the text toolkit: one FreeType library, the registered font files, the
// faces loaded from them (cached by font key and point size), and the operations that choose
// glyphs, lay out text and render character samples. Its callers own it and serialise their
// calls on it: it takes no lock.
//
// A font key names one face of one registered file: the file's name, a full stop and the face
// index in decimal ("times.ttf.0"). Faces are loaded on first use at the holder's resolution.
// Failures are thrown as message texts: plain C strings, std::string, or WideString, as each
// operation says.
#pragma once

#include <array>
#include <boost/filesystem/path.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "common/image/random_generator.h"
#include "common/imageutils/kernels.h"
#include "common/text/fonts/face_info.h"
#include "common/text/fonts/free_type_library.h"
#include "common/text/fonts/glyph_run.h"
#include "common/text/fonts/gsub_driver.h"
#include "common/text/unicode/character_variant_table.h"
#include "common/text/wide_string.h"

namespace common {

class OVELIN_API SampleFromFontsExtractor {
public:
    using GlyphCharacterMap = std::unordered_map<std::uint32_t, WideChar>;
    // The x kernel (a column) and the y kernel (a row) of a Gaussian blur.
    using KernelPair = std::pair<Matrix, Matrix>;
    // x max, y max, x min, y min in pixels from the pen origin, y up (the baseline is y = 0).
    using FontBox = std::array<double, 4>;
    // right, bottom, left, top (x end, y end, x begin, y begin) in image pixels, y down.
    using ImageBox = std::array<double, 4>;

    // A FreeType library, the base substitution driver, 300 dpi, the random engine at state 0.
    // Throws the plain text "error while initializing free-type library".
    SampleFromFontsExtractor();
    ~SampleFromFontsExtractor();
    SampleFromFontsExtractor(const SampleFromFontsExtractor&) = delete;
    SampleFromFontsExtractor& operator=(const SampleFromFontsExtractor&) = delete;

    // A new holder with its own library and base driver, carrying this one's registrations,
    // blur kernels, glyph-to-character maps, resolution and random state; it loads its faces anew.
    boost::shared_ptr<SampleFromFontsExtractor> clone() const;

    // ---- Fonts and faces ---------------------------------------------------------------------
    // Registers a face of a font file under its key and returns the key; a later registration
    // of the same key replaces the record (faces already cached under the key stay). The path
    // is kept as given and made absolute against the initial working folder when the face
    // loads. Throws the std::string of decode_utf8 when the file name is not UTF-8.
    WideString register_font_file(const boost::filesystem::path& path, std::int32_t face_index);
    // The key text of a file name and face index, without registering anything.
    static std::string font_key(const std::string& file_name, std::int32_t face_index);
    bool is_registered(const WideString& font_key) const;
    // The number of faces in the file. Throws std::string "Could not load the font: <path>".
    int count_font_faces(const boost::filesystem::path& path);
    // Registers and loads (at 10 points) each face of the file in turn and returns the key of
    // the first whose family name, and style name unless style is empty, equal the given ones
    // byte for byte; an empty key when none does. Every face tried stays registered and cached.
    // Throws what count_font_faces and get_face throw.
    WideString find_font_key_by_name(const boost::filesystem::path& path, const std::string& family,
                                     const std::string& style);
    // The same walk with wide names, each byte of the face's names taken as one character; an
    // absent name matches any. face receives each face tried; true at the first match.
    bool find_face_by_name(boost::shared_ptr<FaceInfo>& face, const boost::filesystem::path& path,
                           const std::optional<WideString>& family, const std::optional<WideString>& style);

    // The face of the key at the point size, loaded and cached on first use. The face stays
    // valid for as long as the caller holds the pointer, also after set_resolution has emptied
    // the cache or the holder has gone. A key that was never registered is not entered: its
    // load fails with FaceInfo's opening message for the initial working folder, every time.
    // Throws what FaceInfo's constructor throws; nothing is cached then.
    boost::shared_ptr<FaceInfo> get_face(const WideString& font_key, std::uint32_t points);
    // The FreeType face of get_face, valid while the holder caches it (until set_resolution
    // changes the resolution or the holder goes); hold get_face's pointer to keep it longer.
    FT_Face get_ft_face(const WideString& font_key, std::uint32_t points);
    boost::shared_ptr<GSUB_driver_FaceInfo> get_gsub_face_info(const WideString& font_key, std::uint32_t points);

    // A resolution other than the present one empties the face cache; faces load at it from then on.
    void set_resolution(int dots_per_inch);
    int resolution() const { return resolution_; }

    // The Gaussian kernels of make_gaussian_kernels for exactly this sigma, made once and kept.
    // Throws geometric::Geometricexception for a sigma that is not positive; nothing is kept then.
    const KernelPair& blur_kernels(double sigma);

    // Glyph index to character of the face, walked from its character map once and cached; where
    // several characters share a glyph, the highest. Characters beyond U+FFFF are left out.
    const GlyphCharacterMap& glyph_character_map(std::uint32_t points, const WideString& font_key);
    // The characters of the glyphs through glyph_character_map; a glyph without a character
    // gives the character 0 (and is entered in the map with it).
    WideString glyphs_to_text(const std::vector<std::uint32_t>& glyphs, std::uint32_t points,
                              const WideString& font_key);
    static bool has_glyph(WideChar c, FT_Face face);

    // ---- Glyph choice and layout (glyph_choice.cpp) -------------------------------------------
    // Faces are those of get_face; errors of face loading pass through, and a character of the
    // Arabic presentation ranges without a table entry throws the table's message.
    //
    // The glyph for a character by its glyph class, at 10 points: ASCII and fullwidth forms as
    // find_glyph (vertical when not horizontal); vertical presentation forms in vertical mode
    // (leniently from their horizontal character); Arabic characters horizontally, falling back
    // on the characters of their decomposition in turn; 0 when none.
    std::uint32_t pick_glyph(WideChar c, const WideString& font_key, bool horizontal, bool lenient);
    // The glyph of c in the face, or 0: 0 when the font draws c and one of its CJK variants with
    // one glyph. An Arabic presentation form is looked up as its one base letter, with its
    // positional feature applied when the substitution object has it. Vertically: the glyph of
    // c's vertical presentation form when the font has one (vertical_form set), else a "vert",
    // "valt" or "vrt2" substitute (when strict, only one that renders unlike the glyph of c),
    // else 0. Throws WideString "error in font : <key> problem while retrieving glyph of <c>" when
    // the substitution object maps c to another glyph than the character map does.
    std::uint32_t find_glyph(WideChar c, std::uint32_t points, const WideString& font_key, bool vertical, bool lenient,
                             bool& vertical_form);
    // False when the face has no glyph for c or draws one of its variants with the same glyph.
    bool is_distinguishable_from_variants(WideChar c, std::uint32_t points, const WideString& font_key);
    // render_character_sample of pick_glyph(c, font_key, horizontal, strict).
    boost::shared_ptr<BasicImage> render_char_sample(WideChar c, std::uint32_t points, bool bold, double angle,
                                                     const WideString& font_key, double blur_sigma,
                                                     double jitter_distance, double jitter_ratio, bool oblique,
                                                     double black_ratio_factor, bool horizontal);
    // The plain 10-point samples of the two glyphs are equal (two empty samples count as equal).
    bool glyphs_render_identically(const WideString& font_key, std::uint32_t glyph_a, std::uint32_t glyph_b);
    // One glyph per character from the face's character map at the point size (0 for a missing
    // one), Arabic presentation forms as their base letter with the positional feature applied,
    // each space repeated space_repetition times, then "liga" over the whole run when ligatures
    // is set (substitutions at 10 points). Mode 173 hands the text to layout_with_engine.
    GlyphRun layout_text(const WideString& text, std::uint32_t points, bool ligatures, const WideString& font_key,
                         int layout_mode, int space_repetition);
    // The layout of default_layout_engine() with this holder; the base engine throws its message.
    GlyphRun layout_with_engine(const WideString& text, std::uint32_t points, bool ligatures,
                                const WideString& font_key, int layout_mode, int space_repetition);
    // apply_feature of the substitution object of the face at 10 points.
    std::uint32_t* apply_face_feature(std::uint32_t* begin, std::uint32_t* end, const char* feature_tag,
                                      const WideString& font_key);

    // ---- Character samples (character_sample_rendering.cpp) -----------------------------------
    // The glyph as a binary image (1 black) at the holder's resolution, or an empty pointer for
    // glyph 0, a glyph without ink, a bitmap conversion that failed (its code is printed as
    // "error in freetype: <code>"), or a blur that leaves no black pixel. In turn: rotated by
    // angle (radians) and slanted by 0.2 when oblique, in FreeType's 16.16 matrix; bold: grown by
    // one pixel on every side and dilated; jittered (jitter_pixels, trunc(jitter_distance)) when
    // jitter_ratio is not 0; blurred with the Gaussian of blur_sigma and thresholded at 128 in an
    // image trunc(2 sigma + 1) larger on every side, at 300 dpi, when blur_sigma is not 0; its
    // black share moved by adjust_black_ratio with a factor drawn between black_ratio_factor and 1
    // and a blur strength of 1 to 3 when that is not 1.0 (two draws of the holder's random
    // engine, and only then). Throws std::string "error in FT_Load_Glyph, code=<code>" when the
    // glyph cannot be loaded, geometric::Geometricexception for a negative blur_sigma, and what
    // face loading throws.
    boost::shared_ptr<BasicImage> render_character_sample(std::uint32_t glyph, std::uint32_t points, bool bold,
                                                          double angle, const WideString& font_key, double blur_sigma,
                                                          double jitter_distance, double jitter_ratio, bool oblique,
                                                          double black_ratio_factor);

    // ---- Measurement (glyph_run_measurement.cpp) ---------------------------------------------
    // Metrics are FreeType's 26.6 values in whole pixels, truncated toward zero. Glyphs that
    // cannot be loaded throw std::string "error in FT_Load_Glyph, code=<code>"; errors of face
    // loading and glyph choice pass through.
    //
    // The extent of the run from its first glyph's ink to its last glyph's advance (advance_extent)
    // or ink, spacing added after each glyph that advances, the run's offsets added where it has
    // them. All zero for an empty run.
    FontBox glyph_run_box(const GlyphRun& run, std::uint32_t points, const WideString& font_key, int spacing,
                          bool advance_extent);
    // One image box per glyph, in the image a line of these glyphs needs (its height and width,
    // the pen origin at origin, the pen's end at end); slanted by 0.2 when oblique. A blur sigma
    // other than 0 moves every box and widens the image by trunc(2 sigma + 1) on each side. An
    // empty run gives no boxes and writes no output.
    std::vector<ImageBox> measure_glyph_run(const std::vector<std::uint32_t>& glyphs, std::uint32_t points,
                                            const WideString& font_key, double blur_sigma, bool oblique, int spacing,
                                            double origin[2], double end[2], double& height, double& width);
    // The box of a vertical line of the run: (glyphs x line height, maximum advance, 0, 0).
    FontBox glyph_run_line_box(const GlyphRun& run, std::uint32_t points, const WideString& font_key);
    // pick_glyph's glyph for c and, when there is one, its box (horizontal: from the pen origin;
    // vertical: from the vertical origin) and advances in exact 1/64 pixels; 0 leaves the outputs.
    std::uint32_t character_metrics(WideChar c, std::uint32_t points, const WideString& font_key, FontBox& box,
                                    double& horizontal_advance, double& vertical_advance, bool lenient,
                                    bool horizontal);
    // character_metrics, and the glyph's plain sample (bold as asked); empty when there is no glyph.
    boost::shared_ptr<BasicImage> character_metrics_and_sample(WideChar c, std::uint32_t points,
                                                               const WideString& font_key, FontBox& box,
                                                               double& horizontal_advance, double& vertical_advance,
                                                               bool lenient, bool horizontal, bool bold);
    // The sample in a 300 dpi image that also holds the pen origin, with the vertical axis through
    // the origin and the baseline drawn in black; empty when there is no glyph or sample.
    boost::shared_ptr<BasicImage> character_box_image(WideChar c, std::uint32_t points, const WideString& font_key,
                                                      bool lenient);

    // ---- Text lines (text_line_rendering.cpp) -------------------------------------------------
    // A line of the run in a new binary image at 300 dpi, or an empty pointer for an empty run,
    // an extent of no height or width (outputs then untouched), or a blur that leaves no black.
    // Horizontal (direction other than 1 and 3): glyphs kerned and placed on the baseline at row
    // start[1], the pen running from start to end; one box per glyph, a run of spaces from one
    // space repeated space_repetition times merged into one box; the underline at the font's
    // position. Then, in turn: bold (one pixel grown on every side, the outputs not moved);
    // jitter_pixels when jitter_ratio is not 0; adjust_black_ratio with black_ratio_factor and
    // trunc(black_ratio_blur_strength) when the factor is not 1.0; the blur and threshold of the
    // character samples when blur_sigma is not 0 (geometric::Geometricexception for a negative
    // one). Directions 1 and 3 give render_vertical_text_line's strip.
    boost::shared_ptr<BasicImage> render_text_line(const GlyphRun& run, std::uint32_t points, bool bold,
                                                   const WideString& font_key, double blur_sigma, int jitter_distance,
                                                   double jitter_ratio, bool oblique, double black_ratio_factor,
                                                   double black_ratio_blur_strength, int spacing, int space_repetition,
                                                   bool underline, double start[2], double end[2],
                                                   std::vector<ImageBox>& boxes, int direction);
    // A vertical line as a horizontal strip of glyphs turned a quarter turn counter-clockwise
    // (their tops to the left), each centred on the strip's middle row and advanced by the line
    // height (a glyph without ink by its own height); the caller turns it upright. oblique has no
    // effect. The underline runs along the strip at the font's position below row start[1].
    boost::shared_ptr<BasicImage> render_vertical_text_line(const GlyphRun& run, std::uint32_t points, bool bold,
                                                            const WideString& font_key, double blur_sigma,
                                                            int jitter_distance, double jitter_ratio, bool oblique,
                                                            double black_ratio_factor, double black_ratio_blur_strength,
                                                            int spacing, bool underline, double start[2],
                                                            double end[2]);

    const RandomEngine& random_engine() const { return randomEngine_; }

private:
    using FaceKey = std::pair<WideString, std::uint32_t>;
    struct FaceKeyHash {
        std::size_t operator()(const FaceKey& key) const;
    };

    GlyphCharacterMap& cached_glyph_character_map(std::uint32_t points, const WideString& font_key);
    // The binary image blurred with the Gaussian of sigma in a grey image trunc(2 sigma + 1)
    // larger on every side and thresholded at 128; empty when no black pixel is left.
    boost::shared_ptr<BasicImage> blur_and_threshold(const BasicImage& image, double sigma);
    // The degradations of a rendered line, in order: bold, jitter, black-ratio change, blur.
    boost::shared_ptr<BasicImage> finish_line(boost::shared_ptr<BasicImage> image, bool bold, double blur_sigma,
                                              int jitter_distance, double jitter_ratio, double black_ratio_factor,
                                              double black_ratio_blur_strength);

    boost::shared_ptr<FreeTypeLibrary> library_;
    boost::shared_ptr<GSUB_driver> gsubDriver_;
    std::unordered_map<FaceKey, boost::shared_ptr<FaceInfo>, FaceKeyHash> faceCache_;
    std::unordered_map<WideString, RegisteredFont> registeredFonts_;
    std::unordered_map<double, KernelPair> blurKernelCache_;
    std::int32_t resolution_;
    CharacterVariantTable variantTable_;
    RandomEngine randomEngine_;
    std::unordered_map<FaceKey, GlyphCharacterMap, FaceKeyHash> glyphCharacterCache_;
    bool useArabicPresentationFeatures_;
};

}  // namespace common
