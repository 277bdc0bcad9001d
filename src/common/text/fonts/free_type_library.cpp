/*
 * Ties one FreeType library handle to the lifetime of an object: the constructor opens it or
 * throws, the destructor closes it.
 */
#include "common/text/fonts/free_type_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "common/text/text_messages.h"

namespace common {

FreeTypeLibrary::FreeTypeLibrary() : library_(nullptr) {
    if (FT_Init_FreeType(&library_) != 0) throw text_messages::kFreeTypeNotInitialised;
}

FreeTypeLibrary::~FreeTypeLibrary() { FT_Done_FreeType(library_); }

}  // namespace common
