#include "geometric/components/runs_in_line.h"

#include <cstring>
#include <utility>

namespace geometric {

namespace {

constexpr int kReservedRuns = 10;

// A 32-bit word from any byte position; only its being zero matters.
inline std::uint32_t word_at(const unsigned char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

}  // namespace

RunsInLine::RunsInLine() { runs.reserve(kReservedRuns); }

RunsInLine::RunsInLine(const RunsInLine& other) : runs(other.runs) {}

RunsInLine::RunsInLine(RunsInLine&& other) noexcept : runs(std::move(other.runs)) { other.runs.clear(); }

RunsInLine& RunsInLine::operator=(RunsInLine&& other) noexcept {
    if (this != &other) {
        runs = std::move(other.runs);
        other.runs.clear();
    }
    return *this;
}

RunsInLine& RunsInLine::operator=(const RunsInLine& other) {
    runs = other.runs;
    return *this;
}

RunsInLine::~RunsInLine() = default;

void RunsInLine::formulate_runs(const unsigned char* row, int start_bit, int width) {
    using run_bits::kFirstBit;
    runs.clear();
    if (width <= 0) return;
    const unsigned char* byte = row + start_bit / 8;
    int p = start_bit % 8;  // bit position of the search within *byte
    int base = -p;          // column of bit 0 of *byte
    for (;;) {
        // A run start: the first set bit from position p on.
        int q = kFirstBit.first_set[*byte & run_bits::kKeepFrom[p]];
        while (q < 0) {
            base += 8;
            ++byte;
            if (base >= width) return;
            while (base + 32 < width && word_at(byte) == 0) {
                base += 32;
                byte += 4;
            }
            q = kFirstBit.first_set[*byte];
        }
        const int first = base + q;
        if (first >= width) return;
        // Its end: the first clear bit after q.
        int e = kFirstBit.first_clear[*byte | run_bits::kSetBefore[q]];
        while (e < 0) {
            base += 8;
            ++byte;
            if (base >= width) {
                runs.emplace_back(first, width - 1);
                return;
            }
            e = kFirstBit.first_clear[*byte];
        }
        const int after = base + e;
        if (after >= width) {
            runs.emplace_back(first, width - 1);
            return;
        }
        runs.emplace_back(first, after - 1);
        p = e;
    }
}

void RunsInLine::formulate_gray_runs(const unsigned char* row, int start, int width) {
    runs.clear();
    if (start > 0) row += start;
    int x = 0;
    while (x < width) {
        while (x < width && row[x] == 255) ++x;
        if (x == width) return;
        const int first = x;
        while (x < width && row[x] != 255) ++x;
        runs.emplace_back(first, x - 1);
    }
}

}  // namespace geometric
