/*
 * Tests the eight bits of every byte value at each position, adding up their columns and squares.
 */
#include "common/image/image_stats_mapping_tables.h"

#include "common/image/bit_tables.h"

namespace common {

ImageStatsMappingTables::ImageStatsMappingTables() {
    for (int k = 0; k < kBytePositions; ++k) {
        for (int b = 0; b < 256; ++b) {
            std::uint32_t sum = 0, squares = 0;
            for (int i = 0; i < 8; ++i) {
                if ((b & bits::kSetMask[i]) == 0) continue;
                // With k = 2, b = 0xA0 gives columns 16 and 18: sum 34, squares 580.
                const std::uint32_t column = static_cast<std::uint32_t>(8 * k + i);
                sum += column;
                squares += column * column;
            }
            sum_x[k][b] = sum;
            sum_x_squared[k][b] = squares;
        }
    }
}

}  // namespace common
