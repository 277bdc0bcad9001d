// Per-byte moment tables for the black pixels of binary rows: for each of the first 100 bytes
// of a row and each byte value, the sum and the sum of squares of the columns of its set bits.
//
// Summing the entries over a row's bytes gives the first and second moments of the columns of
// its black pixels, a byte at a time, for rows of up to 800 pixels. Built once and shared
// (held by a boost::shared_ptr) by the callers that measure many images.
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"

namespace common {

class OVELIN_API ImageStatsMappingTables {
public:
    static constexpr int kBytePositions = 100;

    // Fills both tables.
    ImageStatsMappingTables();

    // [k][b]: sum of the columns 8k + i of the set bits of b, i = 0 for the most significant bit.
    std::uint32_t sum_x[kBytePositions][256];
    // [k][b]: sum of the squares (8k + i)^2 of the same columns.
    std::uint32_t sum_x_squared[kBytePositions][256];
};

static_assert(sizeof(ImageStatsMappingTables) == 204800, "two tables of 100 x 256 32-bit entries");

}  // namespace common
