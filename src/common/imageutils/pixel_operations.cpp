// Whole-image pixel operations: value replacement, inversion, shifts, multiplication, AND-NOT,
// quarter turns, salt noise and projections. Binary images are handled a byte or a word of
// pixels at a time, grey and colour rows with block copies.
#include "common/imageutils/pixel_operations.h"

#include <boost/make_shared.hpp>
#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_int_distribution.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/image/bit_tables.h"
#include "common/imageutils/imageutils_internal.h"
#include "common/imageutils/packed_bits.h"

namespace common {

using namespace imageutils_internal;

namespace {

// Bytes a row of pixels occupies: binary ceil(w / 8), grey w, colour 3w.
std::size_t pixel_bytes(ImageType type, int width) {
    switch (type) {
        case IMAGE_BINARY: return (static_cast<std::size_t>(width) + 7) / 8;
        case IMAGE_GRAY: return static_cast<std::size_t>(width);
        case IMAGE_RGB: return 3 * static_cast<std::size_t>(width);
        default: return 0;
    }
}

int bytes_per_pixel(ImageType type) { return type == IMAGE_RGB ? 3 : 1; }

}  // namespace

void BasicImage::replace_value(unsigned int old_value, int new_value) {
    const int w = image_width;
    switch (pixel_type) {
        case IMAGE_BINARY: {
            const unsigned int black = new_value != 0 ? 1u : 0u;
            if (old_value > 1 || old_value == black) return;
            for (int y = 0; y < image_height; ++y) packed::fill_bits(row(y), 0, w, black != 0);
            return;
        }
        case IMAGE_GRAY: {
            if (old_value > 255) return;
            const unsigned char from = static_cast<unsigned char>(old_value);
            const unsigned char to = static_cast<unsigned char>(new_value);
            for (int y = 0; y < image_height; ++y) {
                unsigned char* r = row(y);
                for (int x = 0; x < w; ++x) r[x] = r[x] == from ? to : r[x];
            }
            return;
        }
        case IMAGE_RGB: {
            if (old_value > 0xFFFFFFu) return;
            const unsigned char from[3] = {static_cast<unsigned char>(old_value >> 16),
                                           static_cast<unsigned char>(old_value >> 8),
                                           static_cast<unsigned char>(old_value)};
            const unsigned int v = static_cast<unsigned int>(new_value);
            const unsigned char to[3] = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                                         static_cast<unsigned char>(v)};
            for (int y = 0; y < image_height; ++y) {
                unsigned char* p = row(y);
                for (int x = 0; x < w; ++x, p += 3)
                    if (p[0] == from[0] && p[1] == from[1] && p[2] == from[2]) std::memcpy(p, to, 3);
            }
            return;
        }
        default: return;
    }
}

void BasicImage::invert() {
    if (!has_rows(pixel_type)) return;
    const std::size_t bytes = pixel_bytes(pixel_type, image_width);
    const int tail = pixel_type == IMAGE_BINARY ? image_width % 8 : 0;
    const std::size_t whole = tail != 0 ? bytes - 1 : bytes;
    for (int y = 0; y < image_height; ++y) {
        unsigned char* r = row(y);
        for (std::size_t i = 0; i < whole; ++i) r[i] = static_cast<unsigned char>(~r[i]);
        if (tail != 0) r[whole] ^= bits::kLeadingBits[tail];
    }
}

void BasicImage::shift(int direction, int amount) {
    long long dx = 0, dy = 0;
    switch (direction) {
        case 0: dx = amount; break;
        case 1: dx = -static_cast<long long>(amount); break;
        case 2: dy = amount; break;
        case 3: dy = -static_cast<long long>(amount); break;
        case 4: return;
        default: throw imageutils_messages::kWrongDirection;
    }
    if (!has_rows(pixel_type) || image_width <= 0 || image_height <= 0) return;
    const long long w = image_width, h = image_height;
    const bool binary = pixel_type == IMAGE_BINARY;
    const std::size_t bytes = pixel_bytes(pixel_type, image_width);
    const int bpp = bytes_per_pixel(pixel_type);
    std::vector<unsigned char> source(bytes);

    // Pixels [first, last) of a row become white.
    auto clear = [&](unsigned char* r, long long first, long long last) {
        if (last <= first) return;
        if (binary) packed::fill_bits(r, first, last - first, false);
        else std::memset(r + first * bpp, 0xFF, static_cast<std::size_t>((last - first) * bpp));
    };
    // Destination pixel x takes source pixel x + dx where that lies inside the row.
    const long long x0 = std::max(0LL, -dx), x1 = std::min(w, w - dx);
    auto shift_row = [&](long long y) {
        unsigned char* out = row(static_cast<int>(y));
        const long long sy = y + dy;
        if (sy < 0 || sy >= h || x0 >= x1) {
            clear(out, 0, w);
            return;
        }
        std::memcpy(source.data(), row(static_cast<int>(sy)), bytes);
        if (binary) packed::combine_bits(out, x0, source.data(), x0 + dx, x1 - x0, packed::Copy{});
        else std::memcpy(out + x0 * bpp, source.data() + (x0 + dx) * bpp, static_cast<std::size_t>((x1 - x0) * bpp));
        clear(out, 0, x0);
        clear(out, x1, w);
    };
    // Rows are visited so that every source row is read before it is overwritten.
    if (dy >= 0)
        for (long long y = 0; y < h; ++y) shift_row(y);
    else
        for (long long y = h - 1; y >= 0; --y) shift_row(y);
}

void BasicImage::multiply(double factor) {
    require_grey(*this);
    unsigned char table[256];
    for (int b = 0; b < 256; ++b) {
        const double product = b * factor;
        double low = 0.0;
        if (std::isfinite(product)) {
            low = std::fmod(std::trunc(product), 256.0);
            if (low < 0) low += 256.0;
        }
        table[b] = static_cast<unsigned char>(low);
    }
    for (int y = 0; y < image_height; ++y) {
        unsigned char* r = row(y);
        for (int x = 0; x < image_width; ++x) r[x] = table[r[x]];
    }
}

void BasicImage::and_not(const Image& a, const Image& b) {
    require_binary(*this);
    require_binary(a);
    require_binary(b);
    require_covering(a, *this);
    require_covering(a, b);
    const int w = a.width(), h = a.height();
    if (!packed_at_bit_zero(a) || !packed_at_bit_zero(b)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set_pixel(x, y, a.get_pixel(x, y) == 1 && b.get_pixel(x, y) == 0);
        return;
    }
    // A row of the result is formed aside, so that a or b may be this image.
    std::vector<unsigned char> result((static_cast<std::size_t>(w) + 7) / 8);
    for (int y = 0; y < h; ++y) {
        const unsigned char* ra = a.row(y);
        const unsigned char* rb = b.row(y);
        for (std::size_t i = 0; i < result.size(); ++i) result[i] = static_cast<unsigned char>(ra[i] & ~rb[i]);
        packed::combine_bits(row(y), 0, result.data(), 0, w, packed::Copy{});
    }
}

namespace {

// Transposes an 8 x 8 bit block: byte r of x (most significant first) is row r, its most
// significant bit column 0; afterwards byte c holds column c, its most significant bit row 0.
inline std::uint64_t transpose8x8(std::uint64_t x) {
    std::uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    return x;
}

// Binary quarter turn in 8 x 8 blocks. Destination byte m of every row covers 8 destination
// columns, which come from 8 source rows; clockwise, destination column 8m + i is source row
// h - 1 - 8m - i, counter-clockwise source row 8m + i. Source byte column j gives destination
// rows 8j + c (clockwise) or w - 1 - 8j - c (counter-clockwise).
void turn_binary(const Image& source, BasicImage& target, bool clockwise) {
    const int w = source.width(), h = source.height();
    const int source_bytes = (w + 7) / 8, target_bytes = (h + 7) / 8;
    std::vector<unsigned char*> target_rows(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) target_rows[static_cast<std::size_t>(x)] = target.row(x);
    // Eight destination bytes (64 source rows) at a time, so that each destination row
    // receives eight consecutive bytes per source byte column.
    constexpr int kBand = 8;
    const std::vector<unsigned char> white(static_cast<std::size_t>(source_bytes), 0);
    const unsigned char* rows[kBand][8];
    for (int m0 = 0; m0 < target_bytes; m0 += kBand) {
        const int m1 = std::min(target_bytes, m0 + kBand);
        for (int m = m0; m < m1; ++m)
            for (int i = 0; i < 8; ++i) {
                const int y = clockwise ? h - 1 - 8 * m - i : 8 * m + i;
                rows[m - m0][i] = (y >= 0 && y < h) ? source.row(y) : white.data();
            }
        for (int j = 0; j < source_bytes; ++j) {
            const int columns = std::min(8, w - 8 * j);
            for (int m = m0; m < m1; ++m) {
                const unsigned char* const* band = rows[m - m0];
                std::uint64_t block = 0;
                for (int i = 0; i < 8; ++i) block = (block << 8) | band[i][j];
                block = transpose8x8(block);
                for (int c = 0; c < columns; ++c) {
                    const int column = 8 * j + c;
                    const int y = clockwise ? column : w - 1 - column;
                    target_rows[static_cast<std::size_t>(y)][m] = static_cast<unsigned char>(block >> (56 - 8 * c));
                }
            }
        }
    }
}

// Grey and colour quarter turns over square tiles, so that both the rows read and the
// columns written stay in cache.
template <int Bytes>
void turn_bytes(const Image& source, BasicImage& target, bool clockwise) {
    const int w = source.width(), h = source.height();
    constexpr int kTile = 64;
    std::vector<const unsigned char*> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) rows[static_cast<std::size_t>(y)] = source.row(y);
    for (int x0 = 0; x0 < w; x0 += kTile) {
        const int x1 = std::min(w, x0 + kTile);
        for (int y0 = 0; y0 < h; y0 += kTile) {
            const int y1 = std::min(h, y0 + kTile);
            for (int x = x0; x < x1; ++x) {
                unsigned char* out = target.row(clockwise ? x : w - 1 - x);
                for (int y = y0; y < y1; ++y) {
                    const int column = clockwise ? h - 1 - y : y;
                    std::memcpy(out + Bytes * column, rows[static_cast<std::size_t>(y)] + Bytes * x, Bytes);
                }
            }
        }
    }
}

boost::shared_ptr<BasicImage> turn(const Image& source, bool clockwise) {
    require_rows(source);
    auto target = boost::make_shared<BasicImage>(source.width(), source.height(), source.image_type(),
                                                 source.x_resolution(), source.y_resolution());
    switch (source.image_type()) {
        case IMAGE_BINARY:
            if (source.bit_offset() != 0) turn_binary(BasicImage(source), *target, clockwise);
            else turn_binary(source, *target, clockwise);
            break;
        case IMAGE_GRAY: turn_bytes<1>(source, *target, clockwise); break;
        default: turn_bytes<3>(source, *target, clockwise); break;
    }
    return target;
}

}  // namespace

boost::shared_ptr<BasicImage> rotate_clockwise(const Image& source) { return turn(source, true); }

boost::shared_ptr<BasicImage> rotate_counterclockwise(const Image& source) { return turn(source, false); }

void add_salt_noise(Image& image, int percent) {
    const int w = image.width(), h = image.height();
    if (percent <= 0) return;  // no draw qualifies; the generator is the call's own
    boost::random::mt19937 generator;
    boost::random::uniform_int_distribution<int> draw(0, 10000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (draw(generator) % 100 < percent) image.set_pixel(x, y, 1);
}

void horizontal_and_vertical_projection(const Image& image, std::vector<int>& row_counts,
                                        std::vector<int>& column_counts) {
    const BasicImage* basic = dynamic_cast<const BasicImage*>(&image);
    if (basic == nullptr) throw imageutils_messages::kProjectionNeedsBasicImage;
    const ImageType type = basic->image_type();
    if (type != IMAGE_BINARY && type != IMAGE_GRAY)
        throw geometric::Geometricexception(imageutils_messages::kNotBinaryOrGrey);
    const int w = basic->width(), h = basic->height();
    row_counts.assign(static_cast<std::size_t>(std::max(h, 0)), 0);
    if (type == IMAGE_BINARY) {
        basic->column_black_counts(column_counts);
        for (int y = 0; y < h; ++y) row_counts[static_cast<std::size_t>(y)] = bits::count_set_bits(basic->row(y), 0, w);
        return;
    }
    column_counts.assign(static_cast<std::size_t>(std::max(w, 0)), 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* r = basic->row(y);
        int count = 0;
        for (int x = 0; x < w; ++x) {
            const int black = r[x] == 0 ? 1 : 0;
            count += black;
            column_counts[static_cast<std::size_t>(x)] += black;
        }
        row_counts[static_cast<std::size_t>(y)] = count;
    }
}

}  // namespace common
