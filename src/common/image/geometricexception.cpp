/*
 * Keeps its own copy of the message, so what() does not depend on the text the exception was built
 * from.
 */
#include "common/image/geometricexception.h"

#include <utility>

namespace geometric {

Geometricexception::Geometricexception(std::string message_) : message(std::move(message_)) {}

Geometricexception::Geometricexception(const Geometricexception& other)
    : std::exception(other), message(other.message) {}

Geometricexception::~Geometricexception() = default;

const char* Geometricexception::what() const noexcept { return message.c_str(); }

}  // namespace geometric
