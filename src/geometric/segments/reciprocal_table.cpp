/*
 * The table's constructor does one division per entry, so a lookup returns the very double that
 * 1.0 / n gives.
 */
#include "geometric/segments/reciprocal_table.h"

namespace geometric {
namespace {

struct ReciprocalTable {
    ReciprocalTable() {
        values[0] = 0.0;
        for (int n = 1; n < kReciprocalTableSize; ++n) values[n] = 1.0 / n;
    }
    double values[kReciprocalTableSize];
};

}  // namespace

const double* reciprocal_table() {
    static const ReciprocalTable table;
    return table.values;
}

}  // namespace geometric
