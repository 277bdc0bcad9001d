// BinaryRun: a maximal horizontal stretch of foreground pixels in one row.
//
// The unit of connected-component labelling and of the run-based morphology: a row's runs
// are found by RunsInLine, a page's by RunsInImage.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API BinaryRun {
public:
    std::int32_t first;  // first column
    std::int32_t last;   // last column, inclusive

    BinaryRun(int first_column, int last_column) : first(first_column), last(last_column) {}

    int begin() const { return first; }
    // One past the last column.
    int end() const { return last + 1; }
    int size() const { return last - first + 1; }

    bool operator==(const BinaryRun& other) const { return first == other.first && last == other.last; }
    bool operator!=(const BinaryRun& other) const { return !(*this == other); }
};

static_assert(sizeof(BinaryRun) == 8, "BinaryRun: two int32 columns");

}  // namespace geometric
