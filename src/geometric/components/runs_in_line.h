// RunsInLine: the runs of foreground pixels of one row, left to right, and the two scans
// that find them (a packed binary row, a grey row).
//
// Foreground is a set bit of a binary row and any byte other than 255 of a grey row. Two runs
// of one row never touch. The binary scan costs about the row's run count plus its width / 64
// (its plain form, a byte at a time through the bit tables, width / 32).
#pragma once

#include <cstdint>

#include "api/ovelin_export.h"
#include "common/image/kernel_path.h"
#include "geometric/components/binary_run.h"

namespace geometric {

class RunsInImage;

class OVELIN_API RunsInLine {
public:
    // Room that a RunsInImage lends one of its rows out of its own storage: the row's runs,
    // already written there. Only the image makes one.
    class Lent {
        friend class RunsInImage;
        Lent(BinaryRun* runs, int count) : runs_(runs), count_(count) {}
        BinaryRun* runs_;
        int count_;
        friend class RunsInLine;
    };

    // Empty, with room for 10 runs.
    RunsInLine();
    // The lent runs, capacity equal to their number; the list grows onto the heap.
    explicit RunsInLine(Lent lent) noexcept;
    // Copies the runs; the copy's capacity is its size.
    RunsInLine(const RunsInLine& other);
    // Take the other's storage and leave it empty; runs lent by an image are copied instead,
    // so that the list never outlives the image's storage (this allocates and may throw).
    RunsInLine(RunsInLine&& other);
    RunsInLine& operator=(RunsInLine&& other);
    RunsInLine& operator=(const RunsInLine& other);
    ~RunsInLine();

    // Replaces the runs by those of a packed binary row (most significant bit first) read from
    // bit start_bit >= 0 on; column 0 is the pixel at start_bit. Bits at or past width are
    // background, so set padding bits never start or extend a run. Allocates only when the
    // row has more runs than the list has room for. The fastest path, on a list with room for
    // scan_room(width) runs and a processor with AVX2, finds the row's changes of colour a
    // block of 64-bit words at a time and writes them without a test for each; otherwise it
    // reads the row 64 bits at a time and takes each change by counting zeros. The plain path
    // scans the row through the byte tables.
    void formulate_runs(const unsigned char* row, int start_bit, int width,
                        common::KernelPath path = common::KernelPath::fastest);
    // The room a list needs for the fastest scan of a row of width pixels (its most runs and
    // four more).
    static int scan_room(int width) { return width / 2 + 5; }
    // Replaces the runs by those of a grey row of width bytes starting start bytes in;
    // columns are counted from there.
    void formulate_gray_runs(const unsigned char* row, int start, int width);

    // Empties the list, keeping its capacity.
    void clear() { count = 0; }
    int size() const { return count; }
    bool empty() const { return count == 0; }
    int capacity() const { return room; }
    void reserve(int runs);
    void push_back(const BinaryRun& run) {
        if (count == room) grow();
        storage[count++] = run;
    }

    const BinaryRun& operator[](int i) const { return storage[i]; }
    BinaryRun& operator[](int i) { return storage[i]; }
    const BinaryRun* begin() const { return storage; }
    const BinaryRun* end() const { return storage + count; }
    BinaryRun* begin() { return storage; }
    BinaryRun* end() { return storage + count; }

    bool operator==(const RunsInLine& other) const;
    bool operator!=(const RunsInLine& other) const { return !(*this == other); }

private:
    // Doubles the room (at least 10 runs).
    void grow();
    void formulate_runs_by_words(const unsigned char* row, int start_bit, int width);
    void release();

    // Takes other's storage, which is not lent, and leaves other empty.
    void take(RunsInLine& other) noexcept;

    BinaryRun* storage;
    int count;
    int room;
    bool lent;  // storage belongs to a RunsInImage
};

}  // namespace geometric
