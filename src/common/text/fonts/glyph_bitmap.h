// One glyph of a face drawn as a monochrome bitmap, for the sample, measurement and line
// renderers of the font holder: the glyph is loaded into the face's slot, copied, transformed
// by a 16.16 matrix and converted. Not part of the public interface.
//
// A glyph without ink (an outline without points) has no bitmap, whatever FreeType version
// sizes its empty raster. A conversion that fails is printed as "error in freetype: <code>" on
// standard output and the glyph then has no bitmap either; so has a bitmap glyph that is not
// one bit a pixel.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "common/image/image.h"

namespace common {
namespace glyph_bitmap {

// (65536, 0, 0, 65536).
FT_Matrix identity();
// The matrix of a sample turned by angle radians (trunc of cos, sin and -sin times 65536;
// the identity for angle 0) and, when oblique, slanted by 0.2 (xy + 13107.2, truncated).
FT_Matrix sample_matrix(double angle, bool oblique);

// Loads the glyph into the face's slot with default flags. Throws std::string
// "error in FT_Load_Glyph, code=<code>".
void load_glyph(FT_Face face, std::uint32_t glyph);

class RenderedGlyph {
public:
    // A copy of the glyph in the slot (load_glyph first), transformed and converted. Throws
    // std::string "error in FT_Get_Glyph, code=<code>" when the slot cannot be copied.
    RenderedGlyph(FT_GlyphSlot slot, const FT_Matrix& matrix);
    ~RenderedGlyph();
    RenderedGlyph(const RenderedGlyph&) = delete;
    RenderedGlyph& operator=(const RenderedGlyph&) = delete;

    // Columns and rows of the bitmap; 0 without one.
    int columns() const { return bitmap_ != nullptr ? static_cast<int>(bitmap_->width) : 0; }
    int rows() const { return bitmap_ != nullptr ? static_cast<int>(bitmap_->rows) : 0; }
    bool empty() const { return columns() == 0 || rows() == 0; }
    // Pixels from the pen origin to the bitmap's left column and up to its top row.
    int left() const { return left_; }
    int top() const { return top_; }
    // The bitmap as a new binary image (1 black) at dots_per_inch both ways; not empty().
    boost::shared_ptr<BasicImage> image(int dots_per_inch) const;

private:
    FT_Glyph glyph_;
    const FT_Bitmap* bitmap_;
    int left_;
    int top_;
};

}  // namespace glyph_bitmap
}  // namespace common
