#include "geometric/components/runs_in_line.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "common/image/bit_tables.h"
#include "geometric/components/run_bit_tables.h"

namespace geometric {

namespace {

constexpr int kReservedRuns = 10;

// The 64 bits of a word in reverse order.
inline std::uint64_t reversed_bits(std::uint64_t v) {
    v = ((v >> 1) & 0x5555555555555555u) | ((v & 0x5555555555555555u) << 1);
    v = ((v >> 2) & 0x3333333333333333u) | ((v & 0x3333333333333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((v & 0x0F0F0F0F0F0F0F0Fu) << 4);
    return __builtin_bswap64(v);
}

// A 32-bit word from any byte position; only its being zero matters.
inline std::uint32_t word_at(const unsigned char* p) {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

}  // namespace

RunsInLine::RunsInLine() : storage(nullptr), count(0), room(0) { reserve(kReservedRuns); }

RunsInLine::RunsInLine(const RunsInLine& other) : storage(nullptr), count(0), room(0) {
    reserve(other.count);
    std::copy(other.begin(), other.end(), storage);
    count = other.count;
}

RunsInLine::RunsInLine(RunsInLine&& other) noexcept : storage(other.storage), count(other.count), room(other.room) {
    other.storage = nullptr;
    other.count = 0;
    other.room = 0;
}

RunsInLine& RunsInLine::operator=(RunsInLine&& other) noexcept {
    if (this != &other) {
        release();
        storage = std::exchange(other.storage, nullptr);
        count = std::exchange(other.count, 0);
        room = std::exchange(other.room, 0);
    }
    return *this;
}

RunsInLine& RunsInLine::operator=(const RunsInLine& other) {
    if (this != &other) {
        count = 0;
        reserve(other.count);
        std::copy(other.begin(), other.end(), storage);
        count = other.count;
    }
    return *this;
}

RunsInLine::~RunsInLine() { release(); }

void RunsInLine::release() {
    ::operator delete(storage);
    storage = nullptr;
    room = 0;
}

void RunsInLine::reserve(int runs) {
    if (runs <= room) return;
    BinaryRun* fresh = static_cast<BinaryRun*>(::operator new(static_cast<std::size_t>(runs) * sizeof(BinaryRun)));
    std::copy(begin(), end(), fresh);
    ::operator delete(storage);
    storage = fresh;
    room = runs;
}

void RunsInLine::grow() { reserve(room < kReservedRuns ? kReservedRuns : 2 * room); }

bool RunsInLine::operator==(const RunsInLine& other) const {
    return count == other.count && std::equal(begin(), end(), other.begin());
}

void RunsInLine::formulate_runs(const unsigned char* row, int start_bit, int width, common::KernelPath path) {
    if (path == common::KernelPath::fastest) {
        formulate_runs_by_words(row, start_bit, width);
        return;
    }
    using run_bits::kFirstBit;
    count = 0;
    if (width <= 0) return;
    // The list is worked on through locals, so storing a run never forces the row scan to
    // reload them.
    BinaryRun* out = storage;
    int n = 0;
    int limit = room;
    auto append = [&](int first, int last) {
        if (n == limit) {
            count = n;
            grow();
            out = storage;
            limit = room;
        }
        out[n++] = BinaryRun(first, last);
    };
    const unsigned char* byte = row + start_bit / 8;
    int p = start_bit % 8;  // bit position of the search within *byte
    int base = -p;          // column of bit 0 of *byte
    for (;;) {
        // A run start: the first set bit from position p on.
        int q = kFirstBit.first_set[*byte & common::bits::kFromBit[p]];
        while (q < 0) {
            base += 8;
            ++byte;
            if (base >= width) break;
            while (base + 32 < width && word_at(byte) == 0) {
                base += 32;
                byte += 4;
            }
            q = kFirstBit.first_set[*byte];
        }
        if (q < 0 || base + q >= width) break;
        const int first = base + q;
        // Its end: the first clear bit after q.
        int e = kFirstBit.first_clear[*byte | common::bits::kLeadingBits[q]];
        while (e < 0) {
            base += 8;
            ++byte;
            if (base >= width) break;
            e = kFirstBit.first_clear[*byte];
        }
        if (e < 0 || base + e >= width) {
            append(first, width - 1);
            break;
        }
        append(first, base + e - 1);
        p = e;
    }
    count = n;
}

void RunsInLine::formulate_runs_by_words(const unsigned char* row, int start_bit, int width) {
    count = 0;
    if (width <= 0) return;
    BinaryRun* out = storage;
    int n = 0;
    int limit = room;
    auto append = [&](int first, int last) {
        if (n == limit) {
            count = n;
            grow();
            out = storage;
            limit = room;
        }
        out[n++] = BinaryRun(first, last);
    };
    // The row in 64-bit words from the byte holding start_bit, each byte's bits turned so
    // that bit i of a word is its i-th pixel. Bits before start_bit and from the width on
    // read as background; only the row's own bytes are read.
    const unsigned char* byte = row + start_bit / 8;
    const int lead = start_bit % 8;
    const std::int64_t end_bit = static_cast<std::int64_t>(lead) + width;  // bits from *byte on
    const std::int64_t bytes = (end_bit + 7) / 8;
    std::uint64_t previous = 0;  // the pixel before the word, in bit 0
    int first = 0;
    for (std::int64_t at = 0; at < bytes; at += 8) {
        std::uint64_t word = 0;
        if (at + 8 <= bytes) {
            std::memcpy(&word, byte + at, 8);
            word = __builtin_bswap64(word);
        } else {
            for (std::int64_t k = at; k < bytes; ++k)
                word |= static_cast<std::uint64_t>(byte[k]) << (56 - 8 * (k - at));
        }
        if (at == 0) word &= ~std::uint64_t{0} >> lead;
        const std::int64_t past = 8 * at + 64 - end_bit;  // bits of this word from the width on
        if (past > 0) word &= ~std::uint64_t{0} << past;
        if (word == previous * ~std::uint64_t{0}) continue;  // no change of colour in the word
        word = reversed_bits(word);
        // Set where a pixel differs from the one before: starts of runs and ends plus one,
        // alternately, from the lowest bit up.
        std::uint64_t changes = word ^ ((word << 1) | previous);
        previous = word >> 63;
        const int base = static_cast<int>(8 * at - lead);  // column of bit 0
        if (first < 0) {                                   // a run goes on from the word before
            const int bit = __builtin_ctzll(changes);
            append(~first, base + bit - 1);
            changes &= changes - 1;
            first = 0;
        }
        while (changes != 0) {
            const int start = base + __builtin_ctzll(changes);
            changes &= changes - 1;
            if (changes == 0) {
                first = ~start;  // runs on into the next word
                break;
            }
            append(start, base + __builtin_ctzll(changes) - 1);
            changes &= changes - 1;
        }
    }
    if (first < 0) append(~first, width - 1);
    count = n;
}

void RunsInLine::formulate_gray_runs(const unsigned char* row, int start, int width) {
    count = 0;
    if (start > 0) row += start;
    int x = 0;
    while (x < width) {
        while (x < width && row[x] == 255) ++x;
        if (x == width) return;
        const int first = x;
        while (x < width && row[x] != 255) ++x;
        push_back(BinaryRun(first, x - 1));
    }
}

}  // namespace geometric
