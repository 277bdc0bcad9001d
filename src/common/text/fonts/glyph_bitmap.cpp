/*
 * Turns one glyph of a face into a one-bit image. The order is fixed: load_glyph fills the face's
 * slot, RenderedGlyph copies and rasterises it, and image() copies the rows out. The slot belongs
 * to the face, so the next load overwrites it, while a RenderedGlyph keeps its own copy.
 */
#include "common/text/fonts/glyph_bitmap.h"

#include <boost/make_shared.hpp>
#include <cmath>
#include <cstring>
#include <iostream>
#include <string>

#include "common/text/text_messages.h"

namespace common {
namespace glyph_bitmap {
namespace {

void report_conversion_error(FT_Error error) {
    std::cout << text_messages::kBitmapConversionReport << error << std::endl;
}

}  // namespace

FT_Matrix identity() { return FT_Matrix{65536, 0, 0, 65536}; }

// With FreeType's y axis pointing up, the sine signs make a positive angle turn the glyph
// clockwise: at a quarter turn (1, 0) goes to (0, -1).
FT_Matrix sample_matrix(double angle, bool oblique) {
    FT_Matrix matrix = identity();
    if (angle != 0.0) {
        matrix.xx = matrix.yy = static_cast<FT_Fixed>(std::cos(angle) * 65536.0);
        matrix.xy = static_cast<FT_Fixed>(std::sin(angle) * 65536.0);
        matrix.yx = static_cast<FT_Fixed>(-std::sin(angle) * 65536.0);
    }
    if (oblique) matrix.xy = static_cast<FT_Fixed>(static_cast<double>(matrix.xy) + 13107.2);
    return matrix;
}

void load_glyph(FT_Face face, std::uint32_t glyph) {
    const FT_Error error = FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT);
    if (error != 0) throw text_messages::glyph_not_loaded(error);
}

RenderedGlyph::RenderedGlyph(FT_GlyphSlot slot, const FT_Matrix& matrix)
    : glyph_(nullptr), bitmap_(nullptr), left_(0), top_(0) {
    const FT_Error copied = FT_Get_Glyph(slot, &glyph_);
    if (copied != 0) throw text_messages::glyph_not_copied(copied);

    if (glyph_->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (reinterpret_cast<FT_OutlineGlyph>(glyph_)->outline.n_points == 0) return;
        FT_Matrix transform = matrix;
        FT_Error error = FT_Glyph_Transform(glyph_, &transform, nullptr);
        // On success the final 1 destroys the outline and glyph_ becomes the bitmap glyph, so the
        // destructor has one object to free either way; on failure glyph_ is still the outline.
        if (error == 0) error = FT_Glyph_To_Bitmap(&glyph_, FT_RENDER_MODE_MONO, nullptr, 1);
        if (error != 0) {
            report_conversion_error(error);
            return;
        }
    }
    if (glyph_->format != FT_GLYPH_FORMAT_BITMAP) return;
    const FT_BitmapGlyph bitmap_glyph = reinterpret_cast<FT_BitmapGlyph>(glyph_);
    if (bitmap_glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
    bitmap_ = &bitmap_glyph->bitmap;
    left_ = bitmap_glyph->left;
    top_ = bitmap_glyph->top;
}

RenderedGlyph::~RenderedGlyph() { FT_Done_Glyph(glyph_); }

boost::shared_ptr<BasicImage> RenderedGlyph::image(int dots_per_inch) const {
    const int width = columns(), height = rows();
    auto result = boost::make_shared<BasicImage>(height, width, IMAGE_BINARY, dots_per_inch, dots_per_inch);
    const int pitch = bitmap_->pitch;
    // Rounds up to whole bytes: 10 columns take 2. The pitch may be larger, so only these bytes
    // are copied.
    const std::size_t row_bytes = static_cast<std::size_t>((width + 7) / 8);
    for (int y = 0; y < height; ++y) {
        // A negative pitch stores the rows bottom up.
        const int source_row = pitch >= 0 ? y : height - 1 - y;
        std::memcpy(result->row(y), bitmap_->buffer + static_cast<std::ptrdiff_t>(source_row) * std::abs(pitch),
                    row_bytes);
    }
    // The last byte copied can carry bits beyond the width, 6 of them for 10 columns.
    result->clear_padding_bits();
    return result;
}

}  // namespace glyph_bitmap
}  // namespace common
