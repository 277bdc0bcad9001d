// PNG through libpng's simplified interface, JPEG through libjpeg(-turbo) with an error
// handler that returns to the caller instead of ending the process.
#include "image_files.h"

#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tool {

// Fills the buffer with 255, so a fresh grey page is white. The cast widens the product to size_t
// before the multiplication by height, which keeps a large picture from overflowing int.
Raster Raster::grey(int width, int height) {
    Raster raster;
    raster.width = width;
    raster.height = height;
    raster.channels = 1;
    raster.pixels.assign(static_cast<std::size_t>(raster.row_bytes()) * height, 255);
    return raster;
}

// Starts from grey() for the two dimensions, then sizes the buffer again. channels must become 3
// before row_bytes() is called, or the buffer would hold a third of the bytes: 20 pixels need 60
// bytes a row, not 20.
Raster Raster::colour(int width, int height) {
    Raster raster = grey(width, height);
    raster.channels = 3;
    raster.pixels.assign(static_cast<std::size_t>(raster.row_bytes()) * height, 255);
    return raster;
}

// Clears every byte, and since a set bit is black this too gives a white page. binary has to be
// set before row_bytes() is asked, because it switches the row length from bytes to packed bits.
Raster Raster::bilevel(int width, int height) {
    Raster raster;
    raster.width = width;
    raster.height = height;
    raster.binary = true;
    raster.pixels.assign(static_cast<std::size_t>(raster.row_bytes()) * height, 0);
    return raster;
}

// Binary rows round up to whole 32-bit words: width 32 gives 63 / 32 * 4 = 4 bytes, width 33 gives
// 64 / 32 * 4 = 8. Callers use the result as the distance between row starts, padding included.
int Raster::row_bytes() const { return binary ? (width + 31) / 32 * 4 : width * channels; }

// Copies no pixels: data points into this raster, so whatever is written through the record lands
// in pixels. The 300 in both resolutions is fixed and not read from a picture file. An empty
// raster gives a null data pointer.
ImageCApi Raster::record() {
    ImageCApi record{};
    record.width = width;
    record.height = height;
    record.x_resolution = 300;
    record.y_resolution = 300;
    record.channels = binary ? 1 : channels;
    record.is_binary = binary ? 1 : 0;
    record.data = pixels.empty() ? nullptr : pixels.data();
    return record;
}

namespace {

using FilePointer = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Being noreturn, it lets functions that return a value end in a call to it, as read_jpeg and
// read_image do. Putting the path first is what makes each message name its file.
[[noreturn]] void fail(const std::string& path, const std::string& what) { throw ImageFileError(path + ": " + what); }

// Returns the extension without its dot, so "Scan.JPG" gives "jpg" and a name without a dot gives
// an empty string.
std::string lower_extension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "out.d/page" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot + 1);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char outside ASCII may hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The returned pointer closes the file however the caller leaves, including by an exception from a
// decoder.
FilePointer open_for_reading(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) fail(path, std::strerror(errno));
    // Tested before fopen, since on POSIX systems a folder can open for reading and fail only at
    // the first read, and opening a named pipe can block.
    if (!S_ISREG(status.st_mode)) fail(path, "not a regular file");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) fail(path, std::strerror(errno));
    return FilePointer(file, &std::fclose);
}

// Takes 64-bit sides so that the unsigned 32-bit values of a file header arrive unchanged. Passing
// it also bounds later int arithmetic: width is at most 2^28, so a colour row is at most 3 * 2^28
// bytes, which fits an int.
void check_size(const std::string& path, std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) fail(path, "the picture has no pixels");
    // The sides are bounded first, so the product stays below 2^62 and cannot overflow. 16384 x
    // 16384 is exactly 2^28 and passes; 16385 x 16384 is refused.
    if (width > 0x7fffffff || height > 0x7fffffff || width * height > kMaximumPixels)
        fail(path, "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
}

// ---- PNG ---------------------------------------------------------------------------------

Raster read_png(const std::string& path, std::FILE* file) {
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) fail(path, std::string("unreadable PNG: ") + image.message);
    // Frees libpng's state on every way out.
    struct Release {
        png_image* image;
        ~Release() { png_image_free(image); }
    } release{&image};
    // Must come before the raster is made, since the header's dimensions decide how much memory is
    // allocated.
    check_size(path, image.width, image.height);
    // Read before the next line overwrites it: format first describes the file and from then on
    // the output wanted. A palette file has the colour flag and so becomes RGB.
    const bool colour = (image.format & PNG_FORMAT_FLAG_COLOR) != 0;
    image.format = colour ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    Raster raster = colour ? Raster::colour(static_cast<int>(image.width), static_cast<int>(image.height))
                           : Raster::grey(static_cast<int>(image.width), static_cast<int>(image.height));
    // Neither output format has an alpha channel, so libpng needs a background to blend
    // transparent pixels into.
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, raster.pixels.data(), raster.row_bytes(), nullptr))
        fail(path, std::string("truncated or corrupt PNG: ") + image.message);
    return raster;
}

// Pixels come apart from the raster because those of a binary raster have been unpacked by
// write_image; the raster then supplies only the dimensions and the kind.
void write_png(const std::string& path, const Raster& raster, const unsigned char* pixels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(raster.width);
    image.height = static_cast<png_uint_32>(raster.height);
    image.format = raster.channels == 3 && !raster.binary ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    // Unpacked binary rows hold one byte a pixel without padding. At width 100 row_bytes() would
    // give the packed 16, while the rows here lie 100 bytes apart.
    const int stride = raster.binary ? raster.width : raster.row_bytes();
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, stride, nullptr))
        fail(path, std::string("cannot write PNG: ") + image.message);
}

// ---- JPEG --------------------------------------------------------------------------------

struct JpegErrors {
    // Must stay the first member: the handlers get a pointer to the manager and cast it back to
    // the whole JpegErrors.
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler never returns. It stores the text and jumps to the setjmp of
// the running decode_jpeg or encode_jpeg, which frees the libjpeg object and returns false.
void jpeg_error_exit(j_common_ptr info) {
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->back, 1);
}

// Warnings (a premature end of data among them) are kept: a picture that needed one is refused.
void jpeg_emit_message(j_common_ptr info, int level) {
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
    // A negative level is a warning; other levels are trace messages and are dropped. All warnings
    // are counted but only the first text is kept, and decode_jpeg tests the count at its end.
    if (level < 0 && errors->manager.num_warnings++ == 0) (*info->err->format_message)(info, errors->message);
}

// Decodes into raster; false with errors->message set when libjpeg gave up or warned. No
// object with a destructor lives in this frame across the jump.
bool decode_jpeg(std::FILE* file, Raster& raster, JpegErrors& errors, bool& too_large, bool& unsupported) {
    jpeg_decompress_struct info;
    // jpeg_std_error fills in the default handlers and zeroes the warning count, so the two
    // handlers below can be replaced only after it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpeg_error_exit;
    errors.manager.emit_message = jpeg_emit_message;
    errors.message[0] = '\0';
    // Set before the first libjpeg call that can fail, so that errors from creation onwards have a
    // place to jump to.
    if (setjmp(errors.back) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    // Refused here because libjpeg turns YCCK only into CMYK and has no conversion from either to
    // RGB.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        unsupported = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    const std::int64_t width = info.image_width;
    const std::int64_t height = info.image_height;
    // Decided from the header alone, before any pixel memory is taken. The dimensions go back
    // through raster so that read_jpeg can name them in its message.
    if (width <= 0 || height <= 0 || width * height > kMaximumPixels) {
        too_large = true;
        raster.width = static_cast<int>(std::min<std::int64_t>(width, 0x7fffffff));
        raster.height = static_cast<int>(std::min<std::int64_t>(height, 0x7fffffff));
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Belongs between the header, which sets a default here, and jpeg_start_decompress, which
    // fixes the conversion.
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    raster.width = static_cast<int>(width);
    raster.height = static_cast<int>(height);
    raster.channels = grey ? 1 : 3;
    raster.pixels.assign(static_cast<std::size_t>(raster.row_bytes()) * raster.height, 255);
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        // libjpeg advances output_scanline itself, so it gives the next row: in a colour picture
        // 100 pixels wide, row 2 starts at byte 600.
        JSAMPROW row = raster.pixels.data() + static_cast<std::size_t>(info.output_scanline) * raster.row_bytes();
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // A picture decoded to its last row still counts as failed if a warning came up on the way.
    return errors.manager.num_warnings == 0;
}

// The two flags are tested before the message, because in those cases libjpeg raised no error and
// the message can be empty.
Raster read_jpeg(const std::string& path, std::FILE* file) {
    Raster raster;
    JpegErrors errors;
    bool too_large = false;
    bool unsupported = false;
    if (decode_jpeg(file, raster, errors, too_large, unsupported)) return raster;
    if (unsupported) fail(path, "CMYK JPEG pictures are not supported");
    // Applies the same limits as decode_jpeg, so it throws here with the dimensions in the text
    // and the general failure below is not reached.
    if (too_large) check_size(path, raster.width, raster.height);
    fail(path, std::string("truncated or corrupt JPEG: ") + errors.message);
}

bool encode_jpeg(std::FILE* file, const Raster& raster, const unsigned char* pixels, JpegErrors& errors) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpeg_error_exit;
    errors.message[0] = '\0';
    if (setjmp(errors.back) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    const bool colour = raster.channels == 3 && !raster.binary;
    info.image_width = static_cast<JDIMENSION>(raster.width);
    info.image_height = static_cast<JDIMENSION>(raster.height);
    info.input_components = colour ? 3 : 1;
    info.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    // Derives its settings from in_color_space, so that must already be set. The quality has to
    // follow, since the defaults include a quality of their own.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = raster.binary ? static_cast<std::size_t>(raster.width) : raster.row_bytes();
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, although the compressor only reads the row; hence the
        // cast.
        JSAMPROW row = const_cast<unsigned char*>(pixels) + info.next_scanline * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

void write_jpeg(const std::string& path, const Raster& raster, const unsigned char* pixels) {
    std::FILE* raw = std::fopen(path.c_str(), "wb");
    if (raw == nullptr) fail(path, std::strerror(errno));
    // Owns the file from here on, so a failed encode closes it as the exception leaves.
    FilePointer file(raw, &std::fclose);
    JpegErrors errors;
    if (!encode_jpeg(file.get(), raster, pixels, errors))
        fail(path, std::string("cannot write JPEG: ") + errors.message);
    // fclose flushes the last bytes and may be the first call to report a full disk, so its result
    // counts. release() gives up ownership first, or the file would be closed twice.
    if (std::ferror(file.get()) != 0 || std::fclose(file.release()) != 0) fail(path, "cannot write JPEG");
}

// A binary raster as grey bytes: black 0, white 255.
std::vector<unsigned char> unpack_binary(const Raster& raster) {
    std::vector<unsigned char> grey(static_cast<std::size_t>(raster.width) * raster.height);
    for (int y = 0; y < raster.height; ++y) {
        const unsigned char* row = raster.pixels.data() + static_cast<std::size_t>(y) * raster.row_bytes();
        unsigned char* out = grey.data() + static_cast<std::size_t>(y) * raster.width;
        // The byte is x / 8 and the bit counts from the top: x = 10 reads row[1] shifted right by
        // 5. The loop stops at width, so padding bits are not looked at.
        for (int x = 0; x < raster.width; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 0 : 255;
    }
    return grey;
}

}  // namespace

Raster read_image(const std::string& path) {
    FilePointer file = open_for_reading(path);
    unsigned char magic[8] = {};
    const std::size_t got = std::fread(magic, 1, sizeof magic, file.get());
    if (std::ferror(file.get()) != 0) fail(path, std::strerror(errno));
    // The decoders read the signature themselves and must start at the first byte.
    std::rewind(file.get());
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // All eight bytes must be there, so a shorter file cannot match. An empty file passes both
    // format tests and gets its own message below.
    if (got == 8 && std::memcmp(magic, kPng, 8) == 0) return read_png(path, file.get());
    if (got >= 3 && magic[0] == 0xff && magic[1] == 0xd8 && magic[2] == 0xff) return read_jpeg(path, file.get());
    if (got == 0) fail(path, "the file is empty");
    fail(path, "unsupported format (PNG and JPEG are read)");
}

void write_image(const std::string& path, const Raster& raster) {
    // Both encoders step through the buffer by pointer and do not know its size, so a short one
    // has to be refused here. For a binary raster this measures the packed form.
    if (raster.width <= 0 || raster.height <= 0 ||
        raster.pixels.size() < static_cast<std::size_t>(raster.row_bytes()) * raster.height)
        fail(path, "nothing to write");
    const std::string extension = lower_extension(path);
    const bool png = extension == "png";
    // Refused before an output file is opened, so a wrong extension neither creates nor empties a
    // file.
    if (!png && extension != "jpg" && extension != "jpeg")
        fail(path, "unsupported output format (the name must end in .png, .jpg or .jpeg)");
    // Declared outside the branch because pixels may point into it until the writer returns.
    std::vector<unsigned char> unpacked;
    const unsigned char* pixels = raster.pixels.data();
    if (raster.binary) {
        unpacked = unpack_binary(raster);
        pixels = unpacked.data();
    }
    if (png) {
        write_png(path, raster, pixels);
    } else {
        write_jpeg(path, raster, pixels);
    }
}

}  // namespace tool
