// Creating a folder with its missing ancestors, and numbering a wanted file name until it is
// free: for code that writes output files (the toolkit itself calls neither).
#pragma once

#include <boost/filesystem/path.hpp>

#include "api/ovelin_export.h"

namespace common {

// Creates the folder and every missing ancestor, outermost first; an empty or existing path
// does nothing. The last existence test and the creation of each folder run under one
// process-wide mutex. Throws std::string: "could not create: \"<folder>\" root does not exist"
// when a folder is its own parent; "error while creating directory <folder>\n<system error>"
// when a folder cannot be created, wrapped once for each folder below it in
// "while creating: \"<folder>\"\n". Folders made before a failure stay.
OVELIN_API void create_directories_recursively(const boost::filesystem::path& folder);

// The path itself when it does not exist, else the first free parent/stem.N.extension for
// N = 1 to 9999. Throws std::string "could not uniquify <path> too many files already" when all
// are taken. Nothing is reserved: the name may be taken before the caller uses it.
OVELIN_API boost::filesystem::path uniquify_filename(const boost::filesystem::path& path);

}  // namespace common
