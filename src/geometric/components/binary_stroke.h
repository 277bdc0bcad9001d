// BinaryStroke: the runs of one vertically connected piece of a blob, with their pixel count
// and box.
//
// Connected-component labelling starts a stroke with a run and adds one run of each later row
// while the piece continues. The run pointers point into a RunsInImage (or RunsInLine) owned
// elsewhere; the stroke never owns the runs, only its list of (run, row) pairs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "geometric/components/binary_run.h"
#include "geometric/components/stroke_run_arena.h"
#include "geometric/primitives/geobox.h"

namespace geometric {

// One run of a stroke and the row it lies in: a native pointer and an int32, packed without
// padding, so a stroke's list spends 12 bytes a run.
struct __attribute__((packed)) StrokeRun {
    // Left unset, for a list made to its length before its entries are written.
    StrokeRun() = default;
    StrokeRun(const BinaryRun* run, std::int32_t row) : first(run), second(row) {}
    const BinaryRun* first;
    std::int32_t second;
};
static_assert(sizeof(StrokeRun) == sizeof(const BinaryRun*) + 4, "StrokeRun: a run pointer and an int32 row");

class OVELIN_API BinaryStroke {
public:
    using RunAtRow = StrokeRun;
    using RunList = std::vector<RunAtRow, StrokeRunAllocator<RunAtRow>>;

    std::int32_t pixel_count;
    RunList runs;  // in the order added; empty when runs are not kept
    Geobox<int> box;

    // pixel_count 0, no runs, the default (empty) box; the list on the heap.
    BinaryStroke();
    // The same with the list drawn from arena (a moved stroke keeps it; a copy is on the heap).
    explicit BinaryStroke(StrokeRunArena* arena);
    BinaryStroke(const BinaryStroke& other);
    BinaryStroke(BinaryStroke&& other) noexcept;
    BinaryStroke& operator=(const BinaryStroke& other);
    BinaryStroke& operator=(BinaryStroke&& other) noexcept;
    ~BinaryStroke();

    // Starts the stroke afresh with a run found in row; keep records the pair.
    void init(const BinaryRun* run, int row, bool keep) {
        box = Geobox<int>(run->last, row, run->first, row);
        pixel_count = run->last - run->first + 1;
        runs.clear();
        if (keep) runs.emplace_back(run, row);
    }
    // Adds a run of a later row: the box grows to it (its top row stays), the count by its size.
    void update(const BinaryRun* run, int row, bool keep) {
        box.maxY_ = row;
        box.maxX_ = std::max(box.maxX_, run->last);
        box.minX_ = std::min(box.minX_, run->first);
        pixel_count += run->last - run->first + 1;
        if (keep) runs.emplace_back(run, row);
    }
};

}  // namespace geometric
