// Text brought to a canonical form before it is compared: vertical, fullwidth and typographic
// variants folded onto plain characters (character_folding.h) and each CJK character replaced
// by the smaller code of it and its Z-variant. Nothing in the library calls them.
//
// Each of the two normalisers reads its own table from "Unihan_Variants.txt" on its first
// successful call: the file in the resource folder of the project "common", else in
// get_compile_dir()/"additional_resources". A call that fails to load leaves nothing behind,
// so a later call (after the project is registered, say) tries again. Loading runs under the
// normaliser's own mutex; lookups then run without it.
#pragma once

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

// The Z-variant canonical of fold_bullets(fold_to_ascii(from_vertical_form(c)), 1).
// Throws, while the table is not loaded: the std::string of resource_directory (project
// "common" unregistered or without resource folder), the const char* of get_compile_dir, and
// the file device's std::string "creation of easy_file_sink failed for file: <path>".
OVELIN_API WideChar unihan_z_variant_canonical_char(WideChar c);

// Each character as unihan_z_variant_canonical_char gives it, Arabic presentation forms then as
// their letters; besides: a run of more than three U+30FB as as many full stops, U+2026 as
// "...", U+2474..U+2487 as "(1)" to "(20)", line feeds dropped, a TAB as a space. Throws what
// unihan_z_variant_canonical_char throws, and the const char* "error, not a presentation
// character" for a character of the presentation ranges that the forms table lacks.
OVELIN_API WideString unihan_z_variant_canonical(const WideString& text);

}  // namespace common
