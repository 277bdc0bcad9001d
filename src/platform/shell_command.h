// Running a command line through the system's command interpreter (/bin/sh -c), for the text
// toolkit's command call. The command line is the caller's to trust: it is run as given.
#pragma once

#include <string>

#include "api/ovelin_export.h"

namespace platform {

// Runs the command line and waits for it. Returns the command's exit status (0 to 255),
// 128 plus the signal number when a signal ended it, and -1 when no interpreter could be started.
OVELIN_API int run_shell_command(const std::string& command_line);

}  // namespace platform
