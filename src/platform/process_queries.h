// What the operating system tells about the running process and its machine: the path of the
// program's executable file and the computer's name. The bottom of the tree: the text
// toolkit's folder search starts from the executable's folder.
#pragma once

#include <string>

#include "api/ovelin_export.h"

namespace platform {

// Full path of the executable file of the running program (not of this library), as the
// kernel links it from /proc/self/exe: UTF-8 on a UTF-8 system, never cut to a fixed length.
// Empty when the link cannot be read.
OVELIN_API std::string executable_path();

// The computer's host name; empty when the system does not give it.
OVELIN_API std::string host_name();

}  // namespace platform
