#include "geometric/components/runs_in_line.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define OVELIN_CHANGE_SCAN 1
#endif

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

#if defined(OVELIN_CHANGE_SCAN)
// The run list seen as the column numbers it holds, first and last of each run in turn.
using ColumnSlot = std::int32_t __attribute__((may_alias));

bool has_change_scan() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return common::has_avx2() && __builtin_cpu_supports("bmi") != 0 && __builtin_cpu_supports("popcnt") != 0;
    }();
    return supported;
}

constexpr int kBlockWords = 64;  // words of a row turned and compared at a time

// The changes of colour of a packed binary row, found a block of 64 words at a time: the
// block's bytes are turned bit for bit (pixel i of a word in its bit i) 32 at a time, each word
// compared with itself moved by one pixel, and the words with a change visited through a mask
// of them. Every change becomes a column in turn: a run's first column, then its last (the
// change's column - 1). Eight slots are written for every such word whatever its changes, so
// out needs room for width + 9 slots. Returns the slots filled, an even number; reads only the
// row's own bytes.
__attribute__((target("avx2,bmi,popcnt"))) int scan_changes_avx2(const unsigned char* byte, int lead, int width,
                                                                 ColumnSlot* out) {
    const std::int64_t end_bit = static_cast<std::int64_t>(lead) + width;  // bits from *byte on
    const std::int64_t bytes = (end_bit + 7) / 8;
    const std::int64_t words = (end_bit + 63) / 64;
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    // A nibble's bits in reverse order, moved to the other half of the byte.
    const __m256i low_turned = _mm256_setr_epi8(0x00, -0x80, 0x40, -0x40, 0x20, -0x60, 0x60, -0x20, 0x10, -0x70, 0x50,
                                                -0x30, 0x30, -0x50, 0x70, -0x10, 0x00, -0x80, 0x40, -0x40, 0x20, -0x60,
                                                0x60, -0x20, 0x10, -0x70, 0x50, -0x30, 0x30, -0x50, 0x70, -0x10);
    const __m256i high_turned = _mm256_setr_epi8(0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15, 0, 8, 4, 12, 2,
                                                 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15);
    // turned[3] holds the word before the block; the block's words start at turned[4].
    alignas(32) std::uint64_t turned[kBlockWords + 4];
    alignas(32) std::uint64_t changes[kBlockWords];
    turned[3] = 0;
    int n = 0;
    for (std::int64_t first_word = 0; first_word < words; first_word += kBlockWords) {
        const int count = static_cast<int>(std::min<std::int64_t>(kBlockWords, words - first_word));
        for (int k = 0; k < count; k += 4) {
            const std::int64_t at = 8 * (first_word + k);
            __m256i v;
            if (at + 32 <= bytes) {
                v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(byte + at));
            } else {
                alignas(32) unsigned char tail[32] = {};
                if (at < bytes) std::memcpy(tail, byte + at, static_cast<std::size_t>(bytes - at));
                v = _mm256_load_si256(reinterpret_cast<const __m256i*>(tail));
            }
            const __m256i low = _mm256_shuffle_epi8(low_turned, _mm256_and_si256(v, nibble));
            const __m256i high = _mm256_shuffle_epi8(high_turned, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
            _mm256_store_si256(reinterpret_cast<__m256i*>(turned + 4 + k), _mm256_or_si256(low, high));
        }
        // Bits before the start bit and from the width on are background.
        if (first_word == 0) turned[4] &= ~std::uint64_t{0} << lead;
        const int past = static_cast<int>(end_bit & 63);
        if (first_word + count == words && past != 0) turned[4 + count - 1] &= (std::uint64_t{1} << past) - 1;
        std::uint64_t with_changes = 0;
        for (int k = 0; k < count; k += 4) {
            const __m256i word = _mm256_load_si256(reinterpret_cast<const __m256i*>(turned + 4 + k));
            const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(turned + 3 + k));
            const __m256i change =
                _mm256_xor_si256(word, _mm256_or_si256(_mm256_slli_epi64(word, 1), _mm256_srli_epi64(before, 63)));
            _mm256_store_si256(reinterpret_cast<__m256i*>(changes + k), change);
            const int unchanged =
                _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(change, _mm256_setzero_si256())));
            with_changes |= static_cast<std::uint64_t>(~unchanged & 0xf) << k;
        }
        if (count < kBlockWords) with_changes &= (std::uint64_t{1} << count) - 1;
        while (with_changes != 0) {
            const int k = static_cast<int>(_tzcnt_u64(with_changes));
            with_changes = _blsr_u64(with_changes);
            std::uint64_t change = changes[k];
            const int total = static_cast<int>(_mm_popcnt_u64(change));
            // Column of bit 0, less one where the slot holds a run's last column (odd slots).
            const std::uint32_t base = static_cast<std::uint32_t>(64 * (first_word + k) - lead);
            const std::uint32_t even = base - static_cast<std::uint32_t>(n & 1);
            const std::uint32_t odd = base - static_cast<std::uint32_t>(~n & 1);
            ColumnSlot* slot = out + n;
            for (;;) {
                // A word out of changes counts 64 zeros; such slots, past n + total, are
                // written over later.
#pragma GCC unroll 4
                for (int s = 0; s < 8; s += 2) {
                    slot[s] = static_cast<std::int32_t>(even + static_cast<std::uint32_t>(_tzcnt_u64(change)));
                    change = _blsr_u64(change);
                    slot[s + 1] = static_cast<std::int32_t>(odd + static_cast<std::uint32_t>(_tzcnt_u64(change)));
                    change = _blsr_u64(change);
                }
                if (change == 0) break;
                slot += 8;
            }
            n += total;
        }
        turned[3] = turned[4 + count - 1];
    }
    if ((n & 1) != 0) out[n++] = width - 1;  // the last run reaches the width
    return n;
}
#endif

}  // namespace

RunsInLine::RunsInLine() : storage(nullptr), count(0), room(0), lent(false) { reserve(kReservedRuns); }

RunsInLine::RunsInLine(Lent lent_runs) noexcept
    : storage(lent_runs.runs_), count(lent_runs.count_), room(lent_runs.count_), lent(true) {}

RunsInLine::RunsInLine(const RunsInLine& other) : storage(nullptr), count(0), room(0), lent(false) {
    reserve(other.count);
    std::copy(other.begin(), other.end(), storage);
    count = other.count;
}

RunsInLine::RunsInLine(RunsInLine&& other) : storage(nullptr), count(0), room(0), lent(false) {
    if (other.lent) *this = other;
    else take(other);
    other.release();
    other.count = 0;
}

RunsInLine& RunsInLine::operator=(RunsInLine&& other) {
    if (this != &other) {
        if (other.lent) {
            *this = other;
        } else {
            release();
            take(other);
        }
        other.release();
        other.count = 0;
    }
    return *this;
}

void RunsInLine::take(RunsInLine& other) noexcept {
    storage = std::exchange(other.storage, nullptr);
    count = std::exchange(other.count, 0);
    room = std::exchange(other.room, 0);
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
    if (!lent) ::operator delete(storage);
    storage = nullptr;
    room = 0;
    lent = false;
}

void RunsInLine::reserve(int runs) {
    if (runs <= room) return;
    BinaryRun* fresh = static_cast<BinaryRun*>(::operator new(static_cast<std::size_t>(runs) * sizeof(BinaryRun)));
    std::copy(begin(), end(), fresh);
    if (!lent) ::operator delete(storage);
    storage = fresh;
    room = runs;
    lent = false;
}

void RunsInLine::grow() { reserve(room < kReservedRuns ? kReservedRuns : 2 * room); }

bool RunsInLine::operator==(const RunsInLine& other) const {
    return count == other.count && std::equal(begin(), end(), other.begin());
}

void RunsInLine::formulate_runs(const unsigned char* row, int start_bit, int width, common::KernelPath path) {
    if (path == common::KernelPath::fastest) {
#if defined(OVELIN_CHANGE_SCAN)
        if (width > 0 && room >= scan_room(width) && has_change_scan()) {
            count =
                scan_changes_avx2(row + start_bit / 8, start_bit % 8, width, reinterpret_cast<ColumnSlot*>(storage)) /
                2;
            return;
        }
#endif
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
