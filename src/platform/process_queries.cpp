/*
 * Wraps two system calls as strings, with an empty string for failure.
 */
#include "platform/process_queries.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace platform {

std::string executable_path() {
    std::vector<char> buffer(PATH_MAX);
    while (true) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return std::string();
        // A completely filled buffer may hold a cut path, since readlink does not report
        // truncation, so it is doubled and read again.
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string host_name() {
    char buffer[1025] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0) return std::string();
    return std::string(buffer);
}

}  // namespace platform
