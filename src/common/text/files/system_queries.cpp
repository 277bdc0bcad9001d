/*
 * Passes system queries on to the platform layer and converts text on the way. Wide text, whether
 * a command line or a path, goes through system_text, which joins surrogate pairs. UTF-8 text is
 * only checked and keeps its bytes.
 */
#include "common/text/files/system_queries.h"

#include "common/text/utf8_conversion.h"
#include "platform/process_queries.h"
#include "platform/shell_command.h"

namespace common {
namespace {

bool is_high_surrogate(WideChar u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(WideChar u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Standard UTF-8, as the system's file names and command lines are written.
std::string system_text(const WideString& text) {
    std::string out;
    // Three bytes for each unit are enough: a unit outside a pair takes at most three, and a pair
    // takes four for two units.
    out.reserve(text.size() * 3);
    char buffer[4];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const WideChar unit = text[i];
        if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            // Each half carries ten bits above 0x10000. D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600, written as F0 9F 98 80.
            const unsigned code = 0x10000u + ((unit - 0xD800u) << 10) + (text[i + 1] - 0xDC00u);
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
            // Skips the low half, which would otherwise be encoded a second time on its own.
            ++i;
        } else {
            out += encode_utf8_char(unit, buffer);
        }
    }
    return out;
}

}  // namespace

std::string executable_path() { return platform::executable_path(); }

boost::filesystem::path executable_directory() {
    return boost::filesystem::path(platform::executable_path()).parent_path();
}

std::string computer_name() { return platform::host_name(); }

std::string path_separator() { return "/"; }

int run_system_command(const WideString& command_line) {
    return platform::run_shell_command(system_text(command_line));
}

boost::filesystem::path path_from_utf8(std::string text) {
    // Called only for its exception on malformed text; the decoded result is dropped.
    decode_utf8(text);
    return boost::filesystem::path(std::move(text));
}

boost::filesystem::path path_from_wide(WideString text) { return boost::filesystem::path(system_text(text)); }

}  // namespace common
