// Registration: the root of every page registration, the object that looks at one working
// image (a grey page, down-sampled by the corrector) and finds where the page lies in it.
//
// ProjectiveRegistration adds the records and the corner derivation every corrector stage
// shares; the edge and feature stages derive from that.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API Registration {
public:
    // The image is borrowed: it must outlive the registration, which never frees it. It may
    // be null, and a registration without an image finds nothing.
    explicit Registration(const common::Image* image) : image_(image) {}
    Registration(const Registration&) = default;
    Registration& operator=(const Registration&) = default;
    virtual ~Registration() = 0;

    // The working image, not owned.
    const common::Image* image_;
};

}  // namespace geometric
