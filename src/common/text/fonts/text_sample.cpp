/*
 * Draws one line of UTF-8 text into an image with a font that the whole process shares. The public
 * entry takes the lock, checks the target, settles the font if none is settled yet, and hands the
 * shared extractor and font key to render_into, which decodes, lays out, renders and copies the
 * line. Failures travel as exceptions, and pixels are written in the last step, so a throw before
 * the copying leaves the target as it was.
 */
#include "common/text/fonts/text_sample.h"

#include <algorithm>
#include <boost/filesystem/operations.hpp>
#include <memory>

#include "common/text/files/file_search.h"
#include "common/text/files/project_directory_registry.h"
#include "common/text/files/system_queries.h"
#include "common/text/fonts/text_sample_internal.h"
#include "common/text/text_messages.h"
#include "common/text/utf8_conversion.h"
#include "platform/mutex.h"

namespace fs = boost::filesystem;

namespace common {
namespace text_sample_internal {
namespace {

// A lookup error goes into the error code instead of being thrown, so an unreadable folder counts
// as absent and the search goes on.
bool present(const fs::path& path) {
    boost::system::error_code unreadable;
    return fs::exists(path, unreadable);
}

// A candidate whose folder cannot be found counts as absent.
template <typename MakePath>
fs::path candidate(MakePath make_path) {
    // A lookup that fails by throwing a text yields an empty path, which default_font_path skips;
    // exceptions of other types still pass through.
    try {
        return make_path();
    } catch (const std::string&) {
    } catch (const char*) {}
    return fs::path();
}

}  // namespace

void check_target(const Image& target) {
    const ImageType type = target.image_type();
    if (type != IMAGE_BINARY && type != IMAGE_GRAY && type != IMAGE_RGB) throw text_messages::kTextSampleTarget;
}

std::vector<fs::path> system_serif_fonts() {
    const fs::path fonts = "/usr/share/fonts/truetype";
    return {fonts / "msttcorefonts/times.ttf", fonts / "liberation2/LiberationSerif-Regular.ttf",
            fonts / "liberation/LiberationSerif-Regular.ttf"};
}

fs::path default_font_path(const std::vector<fs::path>& system_fonts) {
    std::vector<fs::path> candidates{executable_directory() / "times.ttf", candidate([] {
                                         return find_project_root("common") / "common_resources/latin_fonts/times.ttf";
                                     })};
    candidates.insert(candidates.end(), system_fonts.begin(), system_fonts.end());
    candidates.push_back(
        candidate([] { return resource_directory("Voxtrel") / "thai_fonts" / "Macos_Library" / "Arial Unicode.ttf"; }));
    for (const fs::path& path : candidates)
        if (!path.empty() && present(path)) return path;
    throw text_messages::kDefaultFontNotFound;
}

void render_into(SampleFromFontsExtractor& fonts, const WideString& font_key, Image& target,
                 const std::string& utf8_text, const double position[2], std::uint32_t points, int pixel_value) {
    check_target(target);
    const GlyphRun run = fonts.layout_text(decode_utf8(utf8_text), points, true, font_key, 1, 1);
    double start[2], end[2];
    std::vector<SampleFromFontsExtractor::ImageBox> boxes;
    const auto line = fonts.render_text_line(run, points, false, font_key, 0.0, 0, 0.0, false, 1.0, 1.0, 0, 1, false,
                                             start, end, boxes, 0);
    if (!line) return;

    if (target.image_type() == IMAGE_BINARY) {
        const int x = static_cast<int>(position[0]), y = static_cast<int>(position[1]);
        const int last_row = std::min(y + line->height() - 1, target.height() - 1);
        const int last_column = std::min(x + line->width() - 1, target.width() - 1);
        for (int ty = std::max(y, 0); ty <= last_row; ++ty)
            for (int tx = std::max(x, 0); tx <= last_column; ++tx)
                target.set_pixel(tx, ty, line->get_pixel(tx - x, ty - y));
        return;
    }
    BasicImage& basic_target = dynamic_cast<BasicImage&>(target);
    BasicImage coloured;
    coloured.assign_gray_from_binary(*line);
    // The conversion to RGB comes before the replacement, so that a packed colour is put into
    // colour pixels. The text pixels are the ones with value 0 at this point.
    if (target.image_type() == IMAGE_RGB) coloured.convert_gray_to_rgb();
    coloured.replace_value(0, pixel_value);
    basic_target.paste_rgb(coloured, position);
}

}  // namespace text_sample_internal

void render_text_sample(Image& target, const std::string& utf8_text, const double position[2], std::uint32_t points,
                        int pixel_value, const fs::path& font_path) {
    static platform::Mutex mutex;
    static std::unique_ptr<SampleFromFontsExtractor> fonts;
    static WideString font_key;
    static bool font_unregistered = true;

    // Held until the text is drawn, because the extractor and the key are shared by callers on
    // other threads.
    const platform::MutexLock lock(mutex);
    if (!fonts) fonts.reset(new SampleFromFontsExtractor);
    // Checked before the font is chosen, so that a call with an unsuitable target cannot settle
    // the font for the process.
    text_sample_internal::check_target(target);
    if (font_unregistered) {
        const fs::path path = font_path.empty()
                                  ? text_sample_internal::default_font_path(text_sample_internal::system_serif_fonts())
                                  : font_path;
        fonts->count_font_faces(fs::absolute(path, fs::initial_path()));
        font_key = fonts->register_font_file(path, 0);
        // Cleared only after registration has returned: an exception above leaves it true, and the
        // next call chooses again with its own font_path.
        font_unregistered = false;
    }
    text_sample_internal::render_into(*fonts, font_key, target, utf8_text, position, points, pixel_value);
}

}  // namespace common
