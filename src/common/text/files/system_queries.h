// The host program's executable file and folder, the computer's name, the path separator, the
// command call, and paths made from UTF-8 or wide text: the ground of the folder searches
// (file_search.h), which start at executable_directory(). Over the queries of src/platform/.
//
// Path text is UTF-8, as Linux file names are; a wide text becomes a path through standard
// UTF-8, so that a surrogate pair names the character it stands for.
#pragma once

#include <boost/filesystem/path.hpp>
#include <string>

#include "api/ovelin_export.h"
#include "common/text/wide_string.h"

namespace common {

// UTF-8 path of the host program's executable file (not of this library), whatever its length;
// empty when the system does not give it.
OVELIN_API std::string executable_path();
// The folder that holds the host program's executable; empty when its path is unknown.
OVELIN_API boost::filesystem::path executable_directory();
// UTF-8 name of the computer; empty when the system does not give it.
OVELIN_API std::string computer_name();
// The one-byte separator of path elements: "/".
OVELIN_API std::string path_separator();

// Runs the command line through /bin/sh -c. Returns the command's exit status, 128 plus the
// signal number when a signal ended it, -1 when no shell could be started.
OVELIN_API int run_system_command(const WideString& command_line);

// The path named by UTF-8 text, its bytes kept. Throws the std::string of decode_utf8 when the
// text is not UTF-8.
OVELIN_API boost::filesystem::path path_from_utf8(std::string text);
// The path named by wide text, in standard UTF-8 (a surrogate pair becomes one four-byte
// sequence; a lone surrogate unit is written as three bytes of its own).
OVELIN_API boost::filesystem::path path_from_wide(WideString text);

}  // namespace common
