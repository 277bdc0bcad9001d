// The process-wide table of reciprocals 1/n for n below 100,000 that the binomial tail of
// the NFA multiplies by instead of dividing.
//
// The table is filled completely on first use, under the thread-safe initialisation of a
// function-local static, so concurrent first detections never race on an entry; entries
// never change afterwards.
#pragma once

namespace geometric {

constexpr int kReciprocalTableSize = 100000;

// The filled table: entry n holds 1.0 / n, entry 0 holds 0.0.
const double* reciprocal_table();

// 1.0 / n for 0 < n; from the table below kReciprocalTableSize, divided directly above.
inline double reciprocal(int n) {
    if (n < kReciprocalTableSize) return reciprocal_table()[n];
    return 1.0 / n;
}

}  // namespace geometric
