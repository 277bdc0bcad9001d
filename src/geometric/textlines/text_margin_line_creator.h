// TextMarginLineCreator: an empty member of the feature stage's exported class set; the
// text and margin lines themselves come from TextLineCreator and MarginLineCreator.
#pragma once

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API TextMarginLineCreator {
public:
    TextMarginLineCreator() = default;
    TextMarginLineCreator(const TextMarginLineCreator&) = default;
    TextMarginLineCreator& operator=(const TextMarginLineCreator&) = default;
    ~TextMarginLineCreator() = default;
};

}  // namespace geometric
