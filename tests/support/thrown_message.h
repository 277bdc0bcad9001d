// The message text an operation throws: plain texts (C strings, std::string, wide strings), as
// the toolkits throw them, or the text of a geometric::Geometricexception, as the algorithm
// classes throw it; "no failure" when nothing of that kind was thrown.
#pragma once

#include <string>

#include "common/image/geometricexception.h"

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

template <typename F>
std::string thrown_geometric_text(F f) {
    try {
        f();
    } catch (const geometric::Geometricexception& e) {
        return e.what();
    }
    return "no failure";
}

}  // namespace test_support
