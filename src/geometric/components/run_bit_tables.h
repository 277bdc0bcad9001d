// The first set and first clear bit of every byte, for the run scan of packed binary rows.
// Internal to the components: RunsInLine reads them, and so do its tests.
#pragma once

#include <cstdint>

namespace geometric {

namespace run_bits {

// Bit position 0 is the most significant bit of a byte, the leftmost pixel. The masks of the
// bits from position p on and of the bits before p are common::bits::kFromBit and kLeadingBits.
struct FirstBitTables {
    std::int32_t first_set[256];    // -1 for 0
    std::int32_t first_clear[256];  // -1 for 255
};

constexpr FirstBitTables make_first_bit_tables() {
    FirstBitTables tables{};
    for (int value = 0; value < 256; ++value) {
        tables.first_set[value] = -1;
        tables.first_clear[value] = -1;
        for (int p = 7; p >= 0; --p) {
            if ((value & (0x80 >> p)) != 0) tables.first_set[value] = p;
            else tables.first_clear[value] = p;
        }
    }
    return tables;
}

inline constexpr FirstBitTables kFirstBit = make_first_bit_tables();

}  // namespace run_bits

}  // namespace geometric
