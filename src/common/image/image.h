// The image model: the abstract interface every algorithm reads and writes pixels through,
// and BasicImage, its one implementation, which owns its buffer or borrows a caller's.
//
// Engine operations take `const Image&` inputs and write into a caller's BasicImage, which
// they reset as needed; the flat functions wrap host buffers without copying. Buffers come
// from the allocation hooks. Allocation failures throw the message as a `const char*`.
#pragma once

#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"

namespace common {

// Pixel types. Binary: 1 bit a pixel, most significant bit first, a set bit black, rows
// padded to a multiple of 4 bytes. Grey: 1 byte, unpadded. Colour: R, G, B, unpadded.
// Four bytes: 4 bytes a pixel; row access and pixel get/set do not serve it.
enum ImageType : std::int32_t {
    IMAGE_NONE = 0,
    IMAGE_BINARY = 1,
    IMAGE_GRAY = 2,
    IMAGE_RGB = 3,
    IMAGE_FOUR_BYTES = 4,
};

// Bytes per row of a type at a width: binary 4 * ceil(w / 32), grey w, colour 3w, four
// bytes 4w, any other type 0.
OVELIN_API int bytes_per_line_of(ImageType type, int width);

class OVELIN_API Image {
public:
    virtual ~Image();
    virtual int height() const = 0;
    virtual int width() const = 0;
    virtual int bytes_per_line() const = 0;
    virtual int x_resolution() const = 0;
    virtual int y_resolution() const = 0;
    virtual ImageType image_type() const = 0;
    // First byte of row y (not checked); null for the types row access does not serve.
    virtual unsigned char* row(int y) const = 0;
    // Bit within a binary row's first byte at which pixel 0 begins; 0 for library images.
    virtual int bit_offset() const;
    // Grey 1, colour 3, four bytes 4 and true; binary and other types false, count untouched.
    virtual bool channels(int& count) const;
    // Binary 1 black / 0 white; grey the byte; colour R << 16 | G << 8 | B. Not checked.
    virtual unsigned int get_pixel(int x, int y) const = 0;
    virtual void set_pixel(int x, int y, unsigned int value) = 0;
    // Throws "Function Swap can not works on image of type different from BasicImage."
    virtual void swap(Image& other);
    // Throws "force_resolution_in_range not implemented for generic type"
    virtual void force_resolution_in_range(int low, int high);
};

class OVELIN_API BasicImage : public Image {
public:
    // Empty: no buffer, 300 x 300 dpi, type none.
    BasicImage();
    // Zero-filled owned buffer. Throws "error while constructing image, could not allocate enough memory".
    BasicImage(int height, int width, ImageType type, int x_dpi = 300, int y_dpi = 300);
    // Borrows data (never freed by the image); stride by the type's rule.
    BasicImage(unsigned char* data, int height, int width, ImageType type, int x_dpi = 300, int y_dpi = 300);
    // Borrows data with an explicit stride (width before height). Grey and colour rows are
    // still addressed as unpadded; bytes_per_line reports the given stride.
    BasicImage(unsigned char* data, int width, int height, int stride, ImageType type, int x_dpi, int y_dpi);
    // Deep copy. Throws "error while copying image, could not allocate enough memory".
    BasicImage(const BasicImage& source);
    // Deep copy of any implementation; binary rows at a bit offset arrive aligned to bit 0.
    // Throws "error while copy-constructing image, could not allocate enough memory".
    explicit BasicImage(const Image& source);
    ~BasicImage() override;

    // Deep copy. A buffer of the source's byte count is kept (with its ownership), otherwise
    // replaced, which also clears the row cursor. Throws "error while copying image, ...".
    BasicImage& operator=(const BasicImage& source);

    // A zero-filled image of that size and type. A present buffer of exactly the needed byte
    // count is kept with its ownership, so a wrapped host buffer is written in place.
    // Throws "error while reseting image, could not allocate enough memory" and is then empty.
    void reset(int height, int width, ImageType type, int x_dpi = 300, int y_dpi = 300);
    // Wraps the caller's data (borrowed); an owned buffer held before is freed.
    void attach(unsigned char* data, int height, int width, ImageType type, int x_dpi = 300, int y_dpi = 300);
    // Deep copy of any implementation, keeping the source's bytes_per_line. Same buffer
    // reuse and message as reset.
    void assign(const Image& source);
    // Frees an owned buffer (buffer null, size 0; other fields kept). A borrowing image is
    // left unchanged.
    void release();
    int bytes_per_line_for(int width) const;

    int height() const override { return image_height; }
    int width() const override { return image_width; }
    int bytes_per_line() const override { return stride; }
    int x_resolution() const override { return x_dpi; }
    int y_resolution() const override { return y_dpi; }
    ImageType image_type() const override { return pixel_type; }
    unsigned char* row(int y) const override;
    unsigned int get_pixel(int x, int y) const override;
    void set_pixel(int x, int y, unsigned int value) override;
    // Exchanges every field with another BasicImage, ownership and cursor included.
    // Throws "The images you want to swap must be both of type BasicImage." otherwise.
    void swap(Image& other) override;
    // Clamps both resolutions to [low, high], the lower bound first.
    void force_resolution_in_range(int low, int high) override;
    virtual unsigned char* data() { return buffer; }

    const unsigned char* data() const { return buffer; }
    std::uint32_t size_in_bytes() const { return buffer_size; }
    bool owns_data() const { return owns_buffer != 0; }
    unsigned char* row_cursor() const { return current_row; }

protected:
    // Allocates an owned buffer of `bytes`; throws `message` when it cannot.
    static unsigned char* allocate_buffer(std::uint64_t bytes, const char* message);
    // Copies the rows of any image into this image's buffer (shape already set).
    void copy_rows_from(const Image& source);

    unsigned char* buffer;
    std::uint32_t buffer_size;
    unsigned char* current_row;
    std::int32_t image_height;
    std::int32_t image_width;
    std::int32_t stride;
    std::int32_t x_dpi;
    std::int32_t y_dpi;
    ImageType pixel_type;
    std::uint8_t owns_buffer;
};

}  // namespace common
