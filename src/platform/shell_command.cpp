/*
 * Turns the wait status of std::system into one number: an end by signal 9, for example, gives
 * 137.
 */
#include "platform/shell_command.h"

#include <sys/wait.h>

#include <cstdlib>

namespace platform {

int run_shell_command(const std::string& command_line) {
    const int status = std::system(command_line.c_str());
    if (status == -1) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace platform
