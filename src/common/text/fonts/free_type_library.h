// One FreeType library instance. The font holder and every face loaded into it share it, so a
// face that a caller still holds never outlives the library it was opened in.
#pragma once

#include "api/ovelin_export.h"

typedef struct FT_LibraryRec_* FT_Library;

namespace common {

class OVELIN_API FreeTypeLibrary {
public:
    // Throws the plain text "error while initializing free-type library".
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_Library handle() const { return library_; }

private:
    FT_Library library_;
};

}  // namespace common
