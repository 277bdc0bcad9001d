// The message text an operation throws, for the toolkits that throw plain texts (C strings,
// std::string, wide strings) rather than exception objects: "no failure" when nothing of that
// kind was thrown.
#pragma once

#include <string>

namespace test_support {

template <typename F>
std::string thrown_c_string(F f) {
    try {
        f();
    } catch (const char* message) {
        return message;
    }
    return "no failure";
}

template <typename F>
std::string thrown_string(F f) {
    try {
        f();
    } catch (const std::string& message) {
        return message;
    }
    return "no failure";
}

template <typename F>
std::u16string thrown_u16string(F f) {
    try {
        f();
    } catch (const std::u16string& message) {
        return message;
    }
    return u"no failure";
}

}  // namespace test_support
