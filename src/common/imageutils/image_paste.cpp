// Pasting one image over another at an offset and combining the two in the overlap: OR,
// copy, AND, saturating sum, stamp, lighten, subtract and difference. Binary rows are combined
// a byte at a time at any alignment, grey and colour rows as byte spans.
#include <algorithm>
#include <cstring>

#include "common/image/image.h"
#include "common/image/image_messages.h"
#include "common/imageutils/imageutils_internal.h"
#include "common/imageutils/packed_bits.h"
#include "geometric/primitives/int_conversion.h"

namespace common {

using namespace imageutils_internal;

namespace {

// The overlap of a source laid at an offset: destination rows r0..r1 and columns c0..c1 (both
// inclusive) take source rows from sr0 and columns from sc0.
struct Overlap {
    long long r0, r1, c0, c1, sr0, sc0;
    bool empty() const { return r0 > r1 || c0 > c1; }
    long long columns() const { return c1 - c0 + 1; }
};

Overlap clip(const Image& target, const Image& source, const double offset[2]) {
    const long long tx = geometric::truncate_to_int(offset[0]);
    const long long ty = geometric::truncate_to_int(offset[1]);
    Overlap o;
    o.r0 = std::max(ty, 0LL);
    o.r1 = std::min(ty - 1 + source.height(), target.height() - 1LL);
    o.c0 = std::max(tx, 0LL);
    o.c1 = std::min(tx - 1 + source.width(), target.width() - 1LL);
    o.sr0 = std::max<long long>(geometric::truncate_to_int(-offset[1]), 0);
    o.sc0 = std::max<long long>(geometric::truncate_to_int(-offset[0]), 0);
    return o;
}

void require_pasteable(const Image& target, const Image& source) {
    require_rows(target);
    if (source.image_type() != target.image_type())
        throw geometric::Geometricexception(imageutils_messages::kTypeMismatch);
}

// Runs paste(target, source) on a copy of the source when the source is the target itself,
// so that no pixel is read after it was written.
template <class Paste>
void with_distinct_source(BasicImage& target, const Image& source, Paste paste) {
    if (&source == &target) paste(target, BasicImage(source));
    else paste(target, source);
}

// Every overlap row of a binary target: the source's bits combined in by bit_op.
template <class BitOp>
void combine_binary(BasicImage& target, const Image& source, const Overlap& o, BitOp bit_op) {
    const long long first_source_bit = source.bit_offset() + o.sc0;
    for (long long r = o.r0; r <= o.r1; ++r) {
        const unsigned char* from = source.row(static_cast<int>(o.sr0 + r - o.r0));
        packed::combine_bits(target.row(static_cast<int>(r)), o.c0, from, first_source_bit, o.columns(), bit_op);
    }
}

// Every overlap row of a grey or colour target: byte_op(destination span, source span, bytes).
template <class SpanOp>
void combine_spans(BasicImage& target, const Image& source, const Overlap& o, SpanOp span_op) {
    const long long bpp = target.image_type() == IMAGE_RGB ? 3 : 1;
    const std::size_t bytes = static_cast<std::size_t>(o.columns() * bpp);
    for (long long r = o.r0; r <= o.r1; ++r) {
        const unsigned char* from = source.row(static_cast<int>(o.sr0 + r - o.r0)) + o.sc0 * bpp;
        span_op(target.row(static_cast<int>(r)) + o.c0 * bpp, from, bytes);
    }
}

// The byte rule of a grey target applied to every byte of the span (each colour channel alike).
template <class ByteRule>
auto each_byte(ByteRule rule) {
    return [rule](unsigned char* d, const unsigned char* s, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) d[i] = rule(d[i], s[i]);
    };
}

void copy_span(unsigned char* d, const unsigned char* s, std::size_t n) { std::memcpy(d, s, n); }

// Validates, clips and combines: binary targets through bit_op, grey and colour through span_op.
template <class BitOp, class SpanOp>
void paste_with(BasicImage& target, const Image& source, const double offset[2], BitOp bit_op, SpanOp span_op) {
    require_pasteable(target, source);
    with_distinct_source(target, source, [&](BasicImage& t, const Image& s) {
        const Overlap o = clip(t, s, offset);
        if (o.empty()) return;
        if (t.image_type() == IMAGE_BINARY) combine_binary(t, s, o, bit_op);
        else combine_spans(t, s, o, span_op);
    });
}

unsigned char saturated_sum(unsigned char d, unsigned char s) {
    const unsigned sum = static_cast<unsigned>(d) + s;
    return static_cast<unsigned char>(sum > 255u ? 255u : sum);
}
unsigned char larger(unsigned char d, unsigned char s) { return d > s ? d : s; }
unsigned char clipped_difference(unsigned char d, unsigned char s) {
    return static_cast<unsigned char>(d > s ? d - s : 0);
}
unsigned char equality_mark(unsigned char d, unsigned char s) { return d == s ? 255 : 0; }

}  // namespace

void BasicImage::paste(const Image& source, const double offset[2]) {
    require_binary(*this);
    paste_with(*this, source, offset, packed::Or{}, copy_span);
}

void BasicImage::paste_rgb(const Image& source, const double offset[2]) {
    if (pixel_type != IMAGE_GRAY && pixel_type != IMAGE_RGB)
        throw geometric::Geometricexception(image_messages::kNotGreyOrColour);
    paste_with(*this, source, offset, packed::Copy{}, copy_span);
}

void BasicImage::and_paste(const Image& source, const double offset[2]) {
    require_binary(*this);
    paste_with(*this, source, offset, packed::And{}, copy_span);
}

void BasicImage::add_paste(const Image& source, const double offset[2]) {
    paste_with(*this, source, offset, packed::Or{}, each_byte(saturated_sum));
}

void BasicImage::paste_by_pixel(const Image& source, const double offset[2]) {
    paste_with(*this, source, offset, packed::Copy{}, copy_span);
}

void BasicImage::lighten_paste(const Image& source, const double offset[2]) {
    paste_with(*this, source, offset, packed::And{}, each_byte(larger));
}

void BasicImage::subtract_paste(const Image& source, const double offset[2]) {
    paste_with(*this, source, offset, packed::AndNot{}, each_byte(clipped_difference));
}

void BasicImage::difference_paste(const Image& source, const double offset[2]) {
    if (pixel_type == IMAGE_RGB) {
        require_pasteable(*this, source);
        return;
    }
    paste_with(*this, source, offset, packed::Xor{}, each_byte(equality_mark));
}

void BasicImage::stamp_paste(const Image& source, const double offset[2], int value) {
    require_pasteable(*this, source);
    with_distinct_source(*this, source, [&](BasicImage& t, const Image& s) {
        const Overlap o = clip(t, s, offset);
        if (o.empty()) return;
        if (t.image_type() == IMAGE_BINARY) {
            if (value != 0) combine_binary(t, s, o, packed::Or{});
            else combine_binary(t, s, o, packed::AndNot{});
        } else if (t.image_type() == IMAGE_GRAY) {
            const unsigned char v = static_cast<unsigned char>(value);
            combine_spans(t, s, o, [v](unsigned char* d, const unsigned char* from, std::size_t n) {
                for (std::size_t i = 0; i < n; ++i) d[i] = from[i] != 0 ? v : d[i];
            });
        } else {
            const unsigned u = static_cast<unsigned>(value);
            const unsigned char v[3] = {static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 8),
                                        static_cast<unsigned char>(u)};
            combine_spans(t, s, o, [&v](unsigned char* d, const unsigned char* from, std::size_t n) {
                for (std::size_t i = 0; i < n; i += 3)
                    if ((from[i] | from[i + 1] | from[i + 2]) != 0) std::memcpy(d + i, v, 3);
            });
        }
    });
}

}  // namespace common
