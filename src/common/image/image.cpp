/*
 * Implements the base image defaults and an image over one contiguous buffer that is either owned
 * or borrowed. Construction, reset and assignment derive a stride, turn it into a 64-bit byte
 * count and allocate through the hooks; pixel access then goes through row(). The fields buffer,
 * buffer_size and owns_buffer must change together, since release() relies on them to decide what
 * to free. The cursor current_row points into the buffer and has to be cleared or moved whenever
 * the buffer is replaced.
 */
#include "common/image/image.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/image/allocation_hooks.h"
#include "common/image/image_internal.h"
#include "common/image/image_messages.h"

namespace common {
namespace {

using image_messages::kConstructMessage;
using image_messages::kCopyConstructMessage;
using image_messages::kCopyMessage;
using image_messages::kResetMessage;
using image_messages::kWrapMessage;

// Four-byte images are left out: they have a stride and a channel count, but row() returns null
// for them.
bool row_access_served(ImageType type) { return type == IMAGE_BINARY || type == IMAGE_GRAY || type == IMAGE_RGB; }

}  // namespace

int bytes_per_line_of(ImageType type, int width) {
    const std::int64_t w = width;
    std::int64_t bytes;
    switch (type) {
        // Binary rows are padded to whole 32-bit words: width 32 takes 4 bytes, width 33 takes 8.
        case IMAGE_BINARY: bytes = (w / 32 + (w % 32 != 0 ? 1 : 0)) * 4; break;
        case IMAGE_GRAY: bytes = w; break;
        case IMAGE_RGB: bytes = 3 * w; break;
        case IMAGE_FOUR_BYTES: bytes = 4 * w; break;
        default: return 0;
    }
    // The -1 marks a row too long for int; byte_count turns it into a size that the 32-bit limit
    // tests refuse.
    return bytes > INT_MAX ? -1 : static_cast<int>(bytes);
}

// ---- Image ----------------------------------------------------------------------------

Image::~Image() = default;

int Image::bit_offset() const { return 0; }

// Returns false and leaves count untouched for binary and other types.
bool Image::channels(int& count) const {
    switch (image_type()) {
        case IMAGE_GRAY: count = 1; return true;
        case IMAGE_RGB: count = 3; return true;
        case IMAGE_FOUR_BYTES: count = 4; return true;
        default: return false;
    }
}

// The base class refuses this operation and the next; BasicImage overrides both.
void Image::swap(Image&) { throw image_messages::kSwapNotServed; }

void Image::force_resolution_in_range(int, int) { throw image_messages::kForceResolutionNotServed; }

// ---- BasicImage -----------------------------------------------------------------------

std::uint64_t BasicImage::byte_count(int stride, int height) {
    // The largest value stands for an impossible size, so callers need only their upper limit test
    // to reject negative input.
    if (stride < 0 || height < 0) return UINT64_MAX;
    return static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
}

// Width needs its own test because the byte count is built from stride and height alone, and a
// caller may supply the stride.
std::uint32_t BasicImage::wrapped_byte_count(int stride, int width, int height) {
    const std::uint64_t bytes = byte_count(stride, height);
    if (width < 0 || bytes > UINT32_MAX) throw kWrapMessage;
    return static_cast<std::uint32_t>(bytes);
}

unsigned char* BasicImage::allocate_buffer(std::uint64_t bytes, const char* message) {
    // buffer_size holds 32 bits, so a larger block could not be described. The test also catches
    // the UINT64_MAX from byte_count before the cast to size_t.
    if (bytes > UINT32_MAX) throw message;
    void* block = hooked_malloc(static_cast<std::size_t>(bytes));
    if (block == nullptr) throw message;
    return static_cast<unsigned char*>(block);
}

// An empty image counts as owning, which is harmless because release() skips a null buffer.
BasicImage::BasicImage()
    : buffer(nullptr),
      buffer_size(0),
      current_row(nullptr),
      image_height(0),
      image_width(0),
      stride(0),
      x_dpi(300),
      y_dpi(300),
      pixel_type(IMAGE_NONE),
      owns_buffer(1) {}

BasicImage::BasicImage(int height, int width, ImageType type, int x_dpi_, int y_dpi_)
    : buffer(nullptr),
      buffer_size(0),
      current_row(nullptr),
      image_height(height),
      image_width(width),
      stride(bytes_per_line_of(type, width)),
      x_dpi(x_dpi_),
      y_dpi(y_dpi_),
      pixel_type(type),
      owns_buffer(1) {
    // Passes the bad-size marker on unchecked; allocate_buffer throws for it before anything is
    // allocated.
    const std::uint64_t bytes = byte_count(stride, height);
    buffer = allocate_buffer(bytes, kConstructMessage);
    buffer_size = static_cast<std::uint32_t>(bytes);
    std::memset(buffer, 0, buffer_size);
}

// Borrows data without copying it: the caller keeps it alive and frees it after this image has let
// go. Height comes before width here, the reverse of the constructor that takes a stride.
BasicImage::BasicImage(unsigned char* data, int height, int width, ImageType type, int x_dpi_, int y_dpi_)
    : buffer(data),
      buffer_size(0),
      current_row(nullptr),
      image_height(height),
      image_width(width),
      stride(bytes_per_line_of(type, width)),
      x_dpi(x_dpi_),
      y_dpi(y_dpi_),
      pixel_type(type),
      owns_buffer(0) {
    buffer_size = wrapped_byte_count(stride, width, height);
}

BasicImage::BasicImage(unsigned char* data, int width, int height, int stride_, ImageType type, int x_dpi_, int y_dpi_)
    : buffer(data),
      buffer_size(0),
      current_row(nullptr),
      image_height(height),
      image_width(width),
      stride(stride_),
      x_dpi(x_dpi_),
      y_dpi(y_dpi_),
      pixel_type(type),
      owns_buffer(0) {
    buffer_size = wrapped_byte_count(stride_, width, height);
}

// Makes a deep copy that keeps the source's stride and padding and owns its block, even when the
// source only borrowed its own. The cursor is not carried over, since it would point into the
// source's buffer.
BasicImage::BasicImage(const BasicImage& source)
    : Image(),
      buffer(nullptr),
      buffer_size(0),
      current_row(nullptr),
      image_height(source.image_height),
      image_width(source.image_width),
      stride(source.stride),
      x_dpi(source.x_dpi),
      y_dpi(source.y_dpi),
      pixel_type(source.pixel_type),
      owns_buffer(1) {
    if (source.buffer != nullptr) {
        buffer = allocate_buffer(source.buffer_size, kCopyMessage);
        buffer_size = source.buffer_size;
        std::memcpy(buffer, source.buffer, buffer_size);
    }
}

// Works through the virtual interface, so the source may be another image class. The stride is
// computed afresh and may differ from the source's.
BasicImage::BasicImage(const Image& source)
    : buffer(nullptr),
      buffer_size(0),
      current_row(nullptr),
      image_height(source.height()),
      image_width(source.width()),
      stride(0),
      x_dpi(source.x_resolution()),
      y_dpi(source.y_resolution()),
      pixel_type(source.image_type()),
      owns_buffer(1) {
    stride = bytes_per_line_of(pixel_type, image_width);
    // Unknown types and zero widths have no row bytes; the image keeps its dimensions but no
    // buffer.
    if (stride == 0) return;
    const std::uint64_t bytes = byte_count(stride, image_height);
    buffer = allocate_buffer(bytes, kCopyConstructMessage);
    buffer_size = static_cast<std::uint32_t>(bytes);
    copy_rows_from(source);
}

BasicImage::~BasicImage() { release(); }

// Expects the dimensions, type, stride and buffer of this image to be set already, as its callers
// do.
void BasicImage::copy_rows_from(const Image& source) {
    if (!row_access_served(pixel_type)) {
        // Rows of these types are not addressable; the copy starts blank rather than undefined.
        std::memset(buffer, 0, buffer_size);
        return;
    }
    const int source_offset = source.bit_offset();
    // Only the bytes both strides cover are copied; a negative source stride copies nothing.
    const std::size_t row_bytes = static_cast<std::size_t>(std::max(0, std::min(source.bytes_per_line(), stride)));
    for (int y = 0; y < image_height; ++y) {
        unsigned char* target = row(y);
        if (source_offset == bit_offset()) {
            const unsigned char* from = source.row(y);
            // Grey and colour rows are addressed as unpadded whatever the stride says; never
            // write past the buffer when a foreign stride is narrower than a row.
            const std::size_t start = static_cast<std::size_t>(target - buffer);
            const std::size_t room = start < buffer_size ? buffer_size - start : 0;
            // With grey width 10, stride 8 and height 3 the buffer has 24 bytes. The last row
            // starts at 20, so only 4 of its 8 bytes are copied.
            const std::size_t count = std::min(row_bytes, room);
            // The source may be a view of this same buffer, so the ranges can overlap.
            if (from != nullptr && count > 0) std::memmove(target, from, count);
        } else {
            // Differing bit offsets rule out a byte copy, so pixels go one by one. Clearing first
            // also zeroes the padding bits that set_pixel never reaches.
            std::memset(target, 0, static_cast<std::size_t>(stride));
            for (int x = 0; x < image_width; ++x) set_pixel(x, y, source.get_pixel(x, y));
        }
    }
}

// Equal buffer sizes keep the present buffer and its ownership, so assigning to an image over
// borrowed memory writes into that memory. With unequal sizes the image ends up with its own
// block, or with none if the source has none.
BasicImage& BasicImage::operator=(const BasicImage& source) {
    if (buffer_size != source.buffer_size) {
        // The cursor pointed into the buffer that is about to leave.
        current_row = nullptr;
        if (source.buffer != nullptr) {
            replace_buffer(source.buffer_size, kCopyMessage);
        } else {
            drop_buffer();
        }
    }
    // The pointer test covers self-assignment and two images over the same memory, where memcpy
    // must not be used.
    if (buffer != nullptr && source.buffer != nullptr && buffer != source.buffer)
        std::memcpy(buffer, source.buffer, buffer_size);
    image_height = source.image_height;
    image_width = source.image_width;
    stride = source.stride;
    x_dpi = source.x_dpi;
    y_dpi = source.y_dpi;
    pixel_type = source.pixel_type;
    return *this;
}

// Zero means white in a binary image but black in a grey one.
void BasicImage::reset(int height, int width, ImageType type, int x_dpi_, int y_dpi_) {
    reset_unfilled(height, width, type, x_dpi_, y_dpi_);
    if (buffer != nullptr) std::memset(buffer, 0, buffer_size);
}

// Leaves pixel contents unspecified for the caller to fill. Going from 100 x 80 to 80 x 100 grey
// needs 8000 bytes both times, so the block stays with its old bytes; a borrowed buffer of
// matching size is kept too and remains borrowed.
void BasicImage::reset_unfilled(int height, int width, ImageType type, int x_dpi_, int y_dpi_) {
    pixel_type = type;
    const int new_stride = bytes_per_line_of(type, width);
    const std::uint64_t bytes = byte_count(new_stride, height);
    if (buffer == nullptr || bytes != buffer_size) replace_buffer(bytes, kResetMessage);
    image_height = height;
    image_width = width;
    stride = new_stride;
    x_dpi = x_dpi_;
    y_dpi = y_dpi_;
    current_row = nullptr;
}

void BasicImage::attach(unsigned char* data, int height, int width, ImageType type, int x_dpi_, int y_dpi_) {
    const int new_stride = bytes_per_line_of(type, width);
    // Checked before any field changes, so a throw leaves the image as it was.
    const std::uint32_t bytes = wrapped_byte_count(new_stride, width, height);
    x_dpi = x_dpi_;
    y_dpi = y_dpi_;
    image_height = height;
    image_width = width;
    pixel_type = type;
    current_row = nullptr;
    stride = new_stride;
    // The old owned block is freed here, so data must not point into it.
    if (buffer != nullptr && owns_buffer) hooked_free(buffer);
    buffer_size = bytes;
    buffer = data;
    owns_buffer = 0;
}

// Takes over the source's stride as it is, unlike the converting constructor, which computes its
// own.
void BasicImage::assign(const Image& source) {
    image_height = source.height();
    image_width = source.width();
    stride = source.bytes_per_line();
    x_dpi = source.x_resolution();
    y_dpi = source.y_resolution();
    pixel_type = source.image_type();
    current_row = nullptr;
    const std::uint64_t bytes = byte_count(stride, image_height);
    if (bytes != buffer_size) {
        replace_buffer(bytes, kResetMessage);
    }
    if (buffer != nullptr) copy_rows_from(source);
}

// release() leaves a borrowed pointer in place, so the fields are reset here as well. Ownership
// returns to 1 so that a block allocated next will be freed.
void BasicImage::drop_buffer() {
    release();
    buffer = nullptr;
    buffer_size = 0;
    owns_buffer = 1;
}

void BasicImage::replace_buffer(std::uint64_t bytes, const char* message) {
    // The old block goes before the new one is requested, so the two never coexist, and a failed
    // allocation leaves the image without a buffer.
    drop_buffer();
    buffer = allocate_buffer(bytes, message);
    buffer_size = static_cast<std::uint32_t>(bytes);
}

void BasicImage::release() {
    if (!owns_buffer || buffer == nullptr) return;
    hooked_free(buffer);
    buffer = nullptr;
    buffer_size = 0;
}

int BasicImage::bytes_per_line_for(int width) const { return bytes_per_line_of(pixel_type, width); }

// Does not check y. The wider type keeps the offset from overflowing int on large images where
// pointers are 64 bits wide.
unsigned char* BasicImage::row(int y) const {
    const std::ptrdiff_t yy = y;
    switch (pixel_type) {
        case IMAGE_BINARY: return buffer + yy * stride;
        case IMAGE_GRAY: return buffer + yy * image_width;
        case IMAGE_RGB: return buffer + yy * 3 * image_width;
        default: return nullptr;
    }
}

unsigned int BasicImage::get_pixel(int x, int y) const {
    const unsigned char* r = row(y);
    switch (pixel_type) {
        // Pixel 0 is the most significant bit: x = 10 reads byte 1 shifted right by 5.
        case IMAGE_BINARY: return (r[x >> 3] >> (7 - (x & 7))) & 1u;
        case IMAGE_GRAY: return r[x];
        case IMAGE_RGB: {
            const unsigned char* p = r + 3 * static_cast<std::ptrdiff_t>(x);
            // Packs the first byte highest: 0x12, 0x34, 0x56 becomes 0x123456, the layout
            // set_pixel takes apart again.
            return (static_cast<unsigned int>(p[0]) << 16) | (static_cast<unsigned int>(p[1]) << 8) | p[2];
        }
        default: return 0;
    }
}

// In a binary image every nonzero value sets the bit. Grey keeps the low 8 bits, so 256 is stored
// as 0. Types without row access ignore the call.
void BasicImage::set_pixel(int x, int y, unsigned int value) {
    unsigned char* r = row(y);
    switch (pixel_type) {
        case IMAGE_BINARY: {
            const unsigned char mask = static_cast<unsigned char>(0x80u >> (x & 7));
            if (value != 0) r[x >> 3] |= mask;
            else r[x >> 3] &= static_cast<unsigned char>(~mask);
            break;
        }
        case IMAGE_GRAY: r[x] = static_cast<unsigned char>(value); break;
        case IMAGE_RGB: {
            unsigned char* p = r + 3 * static_cast<std::ptrdiff_t>(x);
            p[0] = static_cast<unsigned char>(value >> 16);
            p[1] = static_cast<unsigned char>(value >> 8);
            p[2] = static_cast<unsigned char>(value);
            break;
        }
        default: break;
    }
}

// Exchanges fields without copying pixels. Ownership and cursor travel with their buffer, so each
// block still has one owner and each cursor still points into its own image. Another image class
// is refused before anything changes.
void BasicImage::swap(Image& other) {
    BasicImage* that = dynamic_cast<BasicImage*>(&other);
    if (that == nullptr) throw image_messages::kSwapNeedsBasicImages;
    std::swap(buffer, that->buffer);
    std::swap(buffer_size, that->buffer_size);
    std::swap(current_row, that->current_row);
    std::swap(image_height, that->image_height);
    std::swap(image_width, that->image_width);
    std::swap(stride, that->stride);
    std::swap(x_dpi, that->x_dpi);
    std::swap(y_dpi, that->y_dpi);
    std::swap(pixel_type, that->pixel_type);
    std::swap(owns_buffer, that->owns_buffer);
}

void BasicImage::force_resolution_in_range(int low, int high) {
    // Raises to low first, then caps at high: 72 in the range 150 to 600 becomes 150. If low
    // exceeds high, the result is high.
    x_dpi = std::min(std::max(x_dpi, low), high);
    y_dpi = std::min(std::max(y_dpi, low), high);
}

}  // namespace common
