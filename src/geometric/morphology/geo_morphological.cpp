#include "geometric/morphology/geo_morphological.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/image/bit_tables.h"
#include "common/image/geometricexception.h"
#include "geometric/components/runs_in_line.h"
#include "geometric/morphology/binary_output.h"
#include "geometric/morphology/morphology_messages.h"

namespace geometric {
namespace {

using common::bits::kClearMask;
using common::bits::kFromBit;
using common::bits::kLeadingBits;
using common::bits::kSetMask;

// Sets or clears columns from to to (inclusive) of a packed row; nothing when from > to.
void set_columns(unsigned char* row, long long from, long long to) {
    if (from > to) return;
    const long long b0 = from >> 3, b1 = to >> 3;
    const unsigned char head = kFromBit[from & 7];
    const unsigned char tail = kLeadingBits[(to & 7) + 1];
    if (b0 == b1) {
        row[b0] |= static_cast<unsigned char>(head & tail);
        return;
    }
    row[b0] |= head;
    std::memset(row + b0 + 1, 0xFF, static_cast<std::size_t>(b1 - b0 - 1));
    row[b1] |= tail;
}

void clear_columns(unsigned char* row, long long from, long long to) {
    if (from > to) return;
    const long long b0 = from >> 3, b1 = to >> 3;
    const unsigned char head = kFromBit[from & 7];
    const unsigned char tail = kLeadingBits[(to & 7) + 1];
    if (b0 == b1) {
        row[b0] &= static_cast<unsigned char>(~(head & tail));
        return;
    }
    row[b0] &= static_cast<unsigned char>(~head);
    std::memset(row + b0 + 1, 0, static_cast<std::size_t>(b1 - b0 - 1));
    row[b1] &= static_cast<unsigned char>(~tail);
}

bool is_black(const unsigned char* row, int x) { return (row[x >> 3] & kSetMask[x & 7]) != 0; }

// Sets or clears rows from to to (inclusive) of column x.
void set_rows(unsigned char* data, int stride, int x, long long from, long long to) {
    for (long long y = from; y <= to; ++y) data[y * stride + (x >> 3)] |= kSetMask[x & 7];
}

void clear_rows(unsigned char* data, int stride, int x, long long from, long long to) {
    for (long long y = from; y <= to; ++y) data[y * stride + (x >> 3)] &= kClearMask[x & 7];
}

// Calls change(row, first, last) for every run of every region row, with image columns;
// a row's runs are all found before the row is changed.
template <typename Change>
void change_row_runs(unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end, Change change) {
    if (data == nullptr || x_end <= x_begin) return;
    RunsInLine runs;
    for (int y = y_begin; y < y_end; ++y) {
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        runs.formulate_runs(row, x_begin, x_end - x_begin);
        for (const BinaryRun& run : runs) change(row, x_begin + run.first, x_begin + run.last);
    }
}

// The columns where two region rows differ, as runs of the XOR of their bytes.
class Transitions {
public:
    Transitions(int x_begin, int x_end)
        : x_begin_(x_begin),
          x_end_(x_end),
          first_byte_(x_begin / 8),
          bytes_(static_cast<std::size_t>((x_end + 7) / 8 - x_begin / 8)),
          difference_(bytes_ + 4, 0) {}

    // Calls visit(x) for every column x where the rows differ.
    template <typename Visit>
    void between(const unsigned char* previous, const unsigned char* current, Visit visit) {
        for (std::size_t i = 0; i < bytes_; ++i) difference_[i] = previous[first_byte_ + i] ^ current[first_byte_ + i];
        runs_.formulate_runs(difference_.data(), x_begin_ % 8, x_end_ - x_begin_);
        for (const BinaryRun& run : runs_)
            for (int x = x_begin_ + run.first; x <= x_begin_ + run.last; ++x) visit(x);
    }

private:
    int x_begin_;
    int x_end_;
    std::size_t first_byte_;
    std::size_t bytes_;
    std::vector<unsigned char> difference_;
    RunsInLine runs_;
};

// Walks the vertical black runs of every region column from the transitions between
// consecutive rows of `rows` (region row y_begin first, rows stride bytes apart);
// ended(x, t, y) is called for the run of rows t to y - 1, also for runs reaching the last
// row (y = y_end). When `rows` is the buffer being changed, ended may change only rows above
// the current one, whose transitions have been read.
template <typename Ended>
void walk_column_runs(const unsigned char* rows, int stride, int x_begin, int x_end, int y_begin, int y_end,
                      Ended ended) {
    if (rows == nullptr || x_end <= x_begin || y_end <= y_begin) return;
    auto row = [&](int y) { return rows + static_cast<std::ptrdiff_t>(y - y_begin) * stride; };
    std::vector<int> start(static_cast<std::size_t>(x_end - x_begin));
    for (int x = x_begin; x < x_end; ++x) start[x - x_begin] = is_black(row(y_begin), x) ? y_begin : -1;
    Transitions transitions(x_begin, x_end);
    for (int y = y_begin + 1; y < y_end; ++y) {
        transitions.between(row(y - 1), row(y), [&](int x) {
            int& s = start[x - x_begin];
            if (s == -1) {
                s = y;
            } else {
                ended(x, s, y);
                s = -1;
            }
        });
    }
    for (int x = x_begin; x < x_end; ++x)
        if (start[x - x_begin] != -1) ended(x, start[x - x_begin], y_end);
}

// ---- Whole words at a time -----------------------------------------------------------------
//
// Dilation and erosion by 2n + 1 pixels are the OR and the AND of the region shifted by -n
// to n pixels, pixels outside the region counting as white: the same pixels the run forms
// give, for small n in a few word operations per 64 pixels.

// Shifts up to this many pixels go through the word forms; longer ones walk the runs.
constexpr int kLongestWordShift = 8;

// The bytes of a region's columns in one row: the first and last byte are shared with the
// columns outside, which are kept.
class ColumnBytes {
public:
    ColumnBytes(int x_begin, int x_end)
        : first_(x_begin >> 3),
          count_(((x_end - 1) >> 3) - first_ + 1),
          head_(kFromBit[x_begin & 7]),
          tail_(kLeadingBits[((x_end - 1) & 7) + 1]) {
        if (count_ == 1) head_ = tail_ = static_cast<unsigned char>(head_ & tail_);
    }
    int first() const { return first_; }
    int count() const { return count_; }
    unsigned char head() const { return head_; }
    unsigned char tail() const { return tail_; }
    // Writes the region's bits of `bits` (count() bytes from the first) into row.
    void store(const unsigned char* bits, unsigned char* row) const {
        unsigned char* p = row + first_;
        const int last = count_ - 1;
        const unsigned char first_byte = static_cast<unsigned char>((p[0] & ~head_) | (bits[0] & head_));
        if (last > 1) std::memcpy(p + 1, bits + 1, static_cast<std::size_t>(last - 1));
        if (last > 0) p[last] = static_cast<unsigned char>((p[last] & ~tail_) | (bits[last] & tail_));
        p[0] = first_byte;
    }

private:
    int first_;
    int count_;
    unsigned char head_;
    unsigned char tail_;
};

// A region row as big-endian 64-bit words (the region's first byte in the top bits of word
// 0), bits outside the region clear, with a clear word on either side.
class RowWords {
public:
    explicit RowWords(const ColumnBytes& columns)
        : columns_(columns),
          count_((columns.count() + 7) / 8),
          full_(columns.count() / 8),
          words_(static_cast<std::size_t>(count_) + 2, 0) {
        const int last = columns.count() - 1;
        head_mask_ = ~(std::uint64_t{static_cast<unsigned char>(~columns.head())} << 56);
        tail_mask_ = ~(std::uint64_t{static_cast<unsigned char>(~columns.tail())} << (56 - 8 * (last % 8)));
        tail_word_ = last / 8;
    }
    int count() const { return count_; }
    const std::uint64_t* load(const unsigned char* row) {
        const unsigned char* p = row + columns_.first();
        std::uint64_t* words = words_.data() + 1;
        for (int k = 0; k < full_; ++k) words[k] = big_endian_word(p + 8 * k);
        if (full_ < count_) {
            unsigned char rest[8] = {};
            std::memcpy(rest, p + 8 * full_, static_cast<std::size_t>(columns_.count() - 8 * full_));
            words[full_] = big_endian_word(rest);
        }
        words[0] &= head_mask_;
        words[tail_word_] &= tail_mask_;
        return words;
    }
    // Writes count() words of results into the region of row, keeping the bits outside.
    void store(const std::uint64_t* results, unsigned char* row) const {
        unsigned char* p = row + columns_.first();
        const int last = columns_.count() - 1;
        const unsigned char first_byte = p[0], last_byte = p[last];
        for (int k = 0; k < full_; ++k) {
            const std::uint64_t v = __builtin_bswap64(results[k]);
            std::memcpy(p + 8 * k, &v, 8);
        }
        if (full_ < count_) {
            const std::uint64_t v = __builtin_bswap64(results[full_]);
            std::memcpy(p + 8 * full_, &v, static_cast<std::size_t>(columns_.count() - 8 * full_));
        }
        p[last] = static_cast<unsigned char>((last_byte & ~columns_.tail()) | (p[last] & columns_.tail()));
        p[0] = static_cast<unsigned char>((first_byte & ~columns_.head()) | (p[0] & columns_.head()));
    }

private:
    static std::uint64_t big_endian_word(const unsigned char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return __builtin_bswap64(v);
    }

    ColumnBytes columns_;
    int count_;
    int full_;  // words made of region bytes only
    std::uint64_t head_mask_ = 0;
    std::uint64_t tail_mask_ = 0;
    int tail_word_ = 0;
    std::vector<std::uint64_t> words_;
};

// Dilation (OR) or erosion (AND) along rows by 2n + 1 pixels, 1 <= n <= 63; N is n when
// fixed at compile time (the 3 x 3 brick), else 0.
template <bool Dilate, int N = 0>
void shift_rows(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end) {
    if (N == 0 && n == 1) {
        shift_rows<Dilate, 1>(1, data, stride, x_begin, x_end, y_begin, y_end);
        return;
    }
    const int shifts = N != 0 ? N : n;
    RowWords words(ColumnBytes(x_begin, x_end));
    std::vector<std::uint64_t> results(static_cast<std::size_t>(words.count()));
    for (int y = y_begin; y < y_end; ++y) {
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        const std::uint64_t* w = words.load(row);
        for (int k = 0; k < words.count(); ++k) {
            const std::uint64_t before = w[k - 1], word = w[k], after = w[k + 1];
            std::uint64_t result = word;
            for (int s = 1; s <= shifts; ++s) {
                const std::uint64_t from_right = (word << s) | (after >> (64 - s));  // pixel x + s
                const std::uint64_t from_left = (word >> s) | (before << (64 - s));  // pixel x - s
                result = Dilate ? (result | from_right | from_left) : (result & from_right & from_left);
            }
            results[static_cast<std::size_t>(k)] = result;
        }
        words.store(results.data(), row);
    }
}

// Dilation (OR) or erosion (AND) along columns by 2n + 1 rows, n >= 1. The rows above the
// current one are read from a ring of their inputs, the rows below from the buffer itself.
template <bool Dilate>
void shift_columns(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end) {
    const ColumnBytes columns(x_begin, x_end);
    const std::size_t bytes = static_cast<std::size_t>(columns.count());
    const int slots = n + 1;
    std::vector<unsigned char> inputs(static_cast<std::size_t>(slots) * bytes);
    std::vector<unsigned char> result(bytes);
    auto row = [&](int y) { return data + static_cast<std::ptrdiff_t>(y) * stride + columns.first(); };
    auto input = [&](int y) { return inputs.data() + static_cast<std::size_t>((y - y_begin) % slots) * bytes; };
    unsigned char* r = result.data();
    for (int y = y_begin; y < y_end; ++y) {
        std::memcpy(input(y), row(y), bytes);
        if (!Dilate && (y - n < y_begin || y + n >= y_end)) {
            std::memset(r, 0, bytes);  // a row outside the region is white
        } else {
            std::memcpy(r, input(y), bytes);
            for (int d = 1; d <= n; ++d) {
                if (y - d >= y_begin) {
                    const unsigned char* q = input(y - d);
                    for (std::size_t i = 0; i < bytes; ++i) r[i] = Dilate ? (r[i] | q[i]) : (r[i] & q[i]);
                }
                if (y + d < y_end) {
                    const unsigned char* q = row(y + d);
                    for (std::size_t i = 0; i < bytes; ++i) r[i] = Dilate ? (r[i] | q[i]) : (r[i] & q[i]);
                }
            }
        }
        columns.store(r, row(y) - columns.first());
    }
}

unsigned char* first_row(common::Image& image) { return image.height() > 0 ? image.row(0) : nullptr; }

// b's rows must be laid out like a's: the same stride and at least as many rows.
void require_layout_of(const common::Image& a, const common::Image& b) {
    if (b.bytes_per_line() != a.bytes_per_line() || b.height() < a.height()) {
        throw Geometricexception(morphology_messages::kCombinedLayoutsDiffer);
    }
}

}  // namespace

// ---- Along rows --------------------------------------------------------------------------

bool GeoMorphological::by_words(int n) const {
    return path_ == common::KernelPath::fastest && n >= 1 && n <= kLongestWordShift;
}

void GeoMorphological::dilate_x(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin,
                                int y_end) {
    if (data != nullptr && x_end > x_begin && y_end > y_begin && by_words(n)) {
        shift_rows<true>(n, data, stride, x_begin, x_end, y_begin, y_end);
        return;
    }
    change_row_runs(data, stride, x_begin, x_end, y_begin, y_end,
                    [&](unsigned char* row, long long first, long long last) {
        set_columns(row, std::max(first - n, static_cast<long long>(x_begin)), first - 1);
        set_columns(row, last + 1, std::min(last + n, static_cast<long long>(x_end) - 1));
    });
}

void GeoMorphological::erode_x(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end) {
    if (data != nullptr && x_end > x_begin && y_end > y_begin && by_words(n)) {
        shift_rows<false>(n, data, stride, x_begin, x_end, y_begin, y_end);
        return;
    }
    change_row_runs(data, stride, x_begin, x_end, y_begin, y_end,
                    [&](unsigned char* row, long long first, long long last) {
        if (last - first + 1 > 2LL * n) {
            clear_columns(row, first, first + n - 1);
            clear_columns(row, last - n + 1, last);
        } else {
            clear_columns(row, first, last);
        }
    });
}

void GeoMorphological::open_x(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end) {
    change_row_runs(data, stride, x_begin, x_end, y_begin, y_end,
                    [&](unsigned char* row, long long first, long long last) {
        if (last - first + 1 < n) clear_columns(row, first, last);
    });
}

// ---- Along columns -----------------------------------------------------------------------

void GeoMorphological::dilate_y(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin,
                                int y_end) {
    if (data == nullptr || x_end <= x_begin || y_end <= y_begin) return;
    if (by_words(n)) {
        shift_columns<true>(n, data, stride, x_begin, x_end, y_begin, y_end);
        return;
    }
    // The runs are read from a copy of the input: the extensions below a run reach rows whose
    // transitions are still to be read.
    const std::size_t row_bytes = static_cast<std::size_t>(stride);
    unsigned char* region = data + static_cast<std::ptrdiff_t>(y_begin) * stride;
    std::vector<unsigned char> input(region, region + row_bytes * static_cast<std::size_t>(y_end - y_begin));
    const long long last_row = y_end - 1;
    walk_column_runs(input.data(), stride, x_begin, x_end, y_begin, y_end, [&](int x, long long t, long long y) {
        set_rows(data, stride, x, std::max(t - n, static_cast<long long>(y_begin)), t - 1);
        set_rows(data, stride, x, y, std::min(y - 1 + n, last_row));
    });
}

void GeoMorphological::erode_y(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end) {
    if (data == nullptr) return;
    if (x_end > x_begin && y_end > y_begin && by_words(n)) {
        shift_columns<false>(n, data, stride, x_begin, x_end, y_begin, y_end);
        return;
    }
    walk_column_runs(data + static_cast<std::ptrdiff_t>(y_begin) * stride, stride, x_begin, x_end, y_begin, y_end,
                     [&](int x, long long t, long long y) {
        if (t + n < y - n) {
            clear_rows(data, stride, x, t, t + n - 1);
            clear_rows(data, stride, x, y - n, y - 1);
        } else {
            clear_rows(data, stride, x, t, y - 1);
        }
    });
}

void GeoMorphological::open_y(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end) {
    if (data == nullptr) return;
    walk_column_runs(data + static_cast<std::ptrdiff_t>(y_begin) * stride, stride, x_begin, x_end, y_begin, y_end,
                     [&](int x, long long t, long long y) {
        if (y - t < n) clear_rows(data, stride, x, t, y - 1);
    });
}

// ---- Image forms -------------------------------------------------------------------------

void GeoMorphological::dilate_x(common::Image& image, int n) {
    dilate_x(n, first_row(image), image.bytes_per_line(), 0, image.width(), 0, image.height());
}
void GeoMorphological::erode_x(common::Image& image, int n) {
    erode_x(n, first_row(image), image.bytes_per_line(), 0, image.width(), 0, image.height());
}
void GeoMorphological::open_x(common::Image& image, int n) {
    open_x(n, first_row(image), image.bytes_per_line(), 0, image.width(), 0, image.height());
}
void GeoMorphological::dilate_y(common::Image& image, int n) {
    dilate_y(n, first_row(image), image.bytes_per_line(), 0, image.width(), 0, image.height());
}
void GeoMorphological::erode_y(common::Image& image, int n) {
    erode_y(n, first_row(image), image.bytes_per_line(), 0, image.width(), 0, image.height());
}
void GeoMorphological::open_y(common::Image& image, int n) {
    open_y(n, first_row(image), image.bytes_per_line(), 0, image.width(), 0, image.height());
}

// ---- 3 x 3 neighbour dilation ------------------------------------------------------------

void GeoMorphological::dilate_xy(const unsigned char* source, unsigned char* destination, int height, int stride) {
    if (source == nullptr || destination == nullptr || height <= 0 || stride <= 0) return;
    const std::size_t row_bytes = static_cast<std::size_t>(stride);
    std::vector<unsigned char> kept;
    if (source == destination) {
        kept.assign(source, source + row_bytes * static_cast<std::size_t>(height));
        source = kept.data();
    }
    for (int r = 0; r < height; ++r) {
        const unsigned char* mid = source + r * row_bytes;
        const unsigned char* up = r > 0 ? mid - row_bytes : nullptr;
        const unsigned char* down = r + 1 < height ? mid + row_bytes : nullptr;
        unsigned char* out = destination + r * row_bytes;
        // The column union of the three rows, shifted one pixel each way, covers the side
        // neighbours; the rows above and below as they are cover the vertical ones.
        auto column = [&](int b) -> unsigned {
            return (up != nullptr ? up[b] : 0u) | mid[b] | (down != nullptr ? down[b] : 0u);
        };
        unsigned previous = 0;
        unsigned current = column(0);
        for (int b = 0; b < stride; ++b) {
            const unsigned next = b + 1 < stride ? column(b + 1) : 0u;
            const unsigned vertical = (up != nullptr ? up[b] : 0u) | (down != nullptr ? down[b] : 0u);
            const unsigned sides = (current >> 1) | (previous << 7) | (current << 1) | (next >> 7);
            out[b] |= static_cast<unsigned char>(vertical | sides);
            previous = current;
            current = next;
        }
    }
}

void GeoMorphological::dilate_xy(const common::Image& input, common::BasicImage& output) {
    prepare_binary_output(input, output);
    if (input.height() <= 0) return;
    dilate_xy(input.row(0), output.data(), input.height(), input.bytes_per_line());
}

// ---- Pixel-wise combinations -------------------------------------------------------------

void GeoMorphological::or2(common::Image& a, const common::Image& b) {
    require_layout_of(a, b);
    unsigned char* p = first_row(a);
    if (p == nullptr) return;
    const unsigned char* q = b.row(0);
    const std::size_t bytes = static_cast<std::size_t>(a.bytes_per_line()) * static_cast<std::size_t>(a.height());
    for (std::size_t i = 0; i < bytes; ++i) p[i] |= q[i];
}

void GeoMorphological::xor2(common::Image& a, const common::Image& b) {
    require_layout_of(a, b);
    unsigned char* p = first_row(a);
    if (p == nullptr) return;
    const unsigned char* q = b.row(0);
    const std::size_t row_bytes = static_cast<std::size_t>(a.bytes_per_line());
    for (int y = 0; y < a.height(); ++y, p += row_bytes, q += row_bytes)
        for (std::size_t i = 0; i < row_bytes; ++i) p[i] ^= q[i];
}

void GeoMorphological::remove_denotation(common::Image& a, const common::Image& b) {
    require_layout_of(a, b);
    unsigned char* p = first_row(a);
    if (p == nullptr) return;
    const unsigned char* q = b.row(0);
    const std::size_t bytes = static_cast<std::size_t>(a.bytes_per_line()) * static_cast<std::size_t>(a.height());
    for (std::size_t i = 0; i < bytes; ++i) p[i] &= static_cast<unsigned char>(~q[i]);
}

}  // namespace geometric
