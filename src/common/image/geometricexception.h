// The exception the algorithm classes throw when an operation cannot go on
// (a missing output image, a window larger than the page, an unimplemented mode).
//
// The image class throws plain message texts instead; allocation failures std::bad_alloc.
#pragma once

#include <exception>
#include <string>

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API Geometricexception : public std::exception {
public:
    explicit Geometricexception(std::string message);
    Geometricexception(const Geometricexception& other);
    ~Geometricexception() override;

    // The message, valid while the object lives.
    const char* what() const noexcept override;

private:
    std::string message;
};

}  // namespace geometric
