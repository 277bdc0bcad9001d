// The image model: the abstract interface every algorithm reads and writes pixels through,
// and BasicImage, its one implementation, which owns its buffer or borrows a caller's.
//
// Engine operations take `const Image&` inputs and write into a caller's BasicImage, which
// they reset as needed; the flat functions wrap host buffers without copying. Buffers come
// from the allocation hooks. Allocation failures throw the message as a `const char*`.
#pragma once

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstddef>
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

// Luminance of a colour pixel, the grey of every weighted conversion:
// (299 R + 587 G + 114 B) / 1000 in integers.
inline unsigned weighted_grey(unsigned red, unsigned green, unsigned blue) {
    return (299u * red + 587u * green + 114u * blue) / 1000u;
}

// Bytes per row of a type at a width: binary 4 * ceil(w / 32), grey w, colour 3w, four
// bytes 4w, any other type 0; -1 when the row does not fit an int32. The image operations
// refuse a negative row size with their allocation text, before allocating.
OVELIN_API int bytes_per_line_of(ImageType type, int width);

class ImageStatsMappingTables;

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
    // Borrows data (never freed by the image); stride by the type's rule. A negative side, a
    // row that does not fit an int32 or more than 2^32 - 1 bytes in all throws "error while
    // wrapping image, its size is out of range".
    BasicImage(unsigned char* data, int height, int width, ImageType type, int x_dpi = 300, int y_dpi = 300);
    // Borrows data with an explicit stride (width before height). Grey and colour rows are
    // still addressed as unpadded; bytes_per_line reports the given stride. Throws as above,
    // also for a negative stride.
    BasicImage(unsigned char* data, int width, int height, int stride, ImageType type, int x_dpi, int y_dpi);
    // Deep copy. Throws "error while copying image, could not allocate enough memory".
    BasicImage(const BasicImage& source);
    // Deep copy of any implementation; binary rows at a bit offset arrive aligned to bit 0.
    // Throws "error while copy-constructing image, could not allocate enough memory".
    explicit BasicImage(const Image& source);

    // Grey images made from numbers (image_conversions.cpp): owned, grey, 300 x 300 dpi,
    // stride = width. They throw "error while constructing image, could not allocate enough memory".
    // Height = number of rows, width = length of the first row (no rows: 0 x 0). Pixels
    // (v - min) * 255 / (max - min), truncated, with min and max over the height x width values
    // used; all 0 when max = min. Throws "error while constructing image, a row is shorter than
    // the first" when a row holds fewer values than the first.
    explicit BasicImage(const std::vector<std::vector<int>>& rows);
    // As above with trunc(clamp((v - min) / (max - min), 0, 1) * 255); all 0 when max = min.
    explicit BasicImage(const std::vector<std::vector<double>>& rows);
    // Values in row order; a pixel is the low 8 bits of trunc((v - low) / (high - low) * 255),
    // in double; all 0 when high = low. Values past height x width are ignored and pixels
    // without a value stay 0.
    BasicImage(int height, int width, const std::vector<int>& values, int low, int high);
    // Values in row order; trunc((v - min) / (max - min) * 255) with min and max over the list;
    // all 0 when max = min. Values past height x width are ignored, missing ones give 0.
    BasicImage(int height, int width, const std::vector<double>& values);

    ~BasicImage() override;

    // Deep copy. A buffer of the source's byte count is kept (with its ownership), otherwise
    // replaced, which also clears the row cursor. Throws "error while copying image, ...".
    BasicImage& operator=(const BasicImage& source);

    // A zero-filled image of that size and type. A present buffer of exactly the needed byte
    // count is kept with its ownership, so a wrapped host buffer is written in place.
    // Throws "error while reseting image, could not allocate enough memory" and is then empty.
    void reset(int height, int width, ImageType type, int x_dpi = 300, int y_dpi = 300);
    // As reset, but the pixels are left as they are (a fresh buffer's are undefined): for
    // writers that then set every byte.
    void reset_unfilled(int height, int width, ImageType type, int x_dpi = 300, int y_dpi = 300);
    // Wraps the caller's data (borrowed); an owned buffer held before is freed. Throws as the
    // wrapping constructor does, before changing anything.
    void attach(unsigned char* data, int height, int width, ImageType type, int x_dpi = 300, int y_dpi = 300);
    // Deep copy of any implementation, keeping the source's bytes_per_line. Same buffer
    // reuse and message as reset.
    void assign(const Image& source);
    // Frees an owned buffer (buffer null, size 0; other fields kept). A borrowing image is
    // left unchanged.
    void release();
    int bytes_per_line_for(int width) const;

    // ---- Conversions (image_conversions.cpp) ------------------------------------------------
    // Each needs a source of the type it names and throws "the image is not a binary image",
    // "... grey image" or "... colour image" otherwise. Grey results have stride = width,
    // colour results 3 x width, both the source's width and height.
    //
    // The assign_* forms read the source through its interface and put a new owned buffer in
    // place of this image's (a borrowed buffer is left as it was, an owned one is freed); this
    // image keeps its resolutions, and the source may be this image itself. On an allocation
    // failure the image is left unchanged.
    //
    // Grey from binary, black 0 and white 255; the source's rows may begin at a bit offset.
    // The row cursor becomes null. Throws "error while copy-constructing image, could not
    // allocate enough memory".
    void assign_gray_from_binary(const Image& source);
    // Grey (R + G + B) / 3; the cursor is set to the first row. Throws "error while allocating
    // image, could not allocate enough memory", as do the next two.
    void assign_gray_from_rgb_average(const Image& source);
    // Grey (299 R + 587 G + 114 B) / 1000 in integers; cursor at the first row.
    void assign_gray_from_rgb(const Image& source);
    // Colour with R = G = B = the grey byte; cursor at the first row.
    void assign_rgb_from_gray(const Image& source);

    // In place through a temporary and a swap: the image ends at 300 x 300 dpi and owns its
    // new buffer; a borrowed buffer is left as it was. Messages and cursor as the assign_*
    // form each uses: convert_binary_to_gray (cursor null), convert_rgb_to_gray (weighted:
    // assign_gray_from_rgb, else the average), convert_gray_to_rgb.
    void convert_binary_to_gray();
    void convert_rgb_to_gray(bool weighted);
    void convert_gray_to_rgb();
    // Grey to binary in place, keeping the resolutions; every row ends with clean padding and
    // the cursor is null. Throws "error while constructing image, could not allocate enough
    // memory". Mask: every non-zero byte becomes black. Threshold: a byte <= threshold does.
    void convert_mask_to_binary();
    void threshold_to_binary(int threshold);

    // ---- Byte operations and statistics (image_statistics.cpp) ------------------------------
    // Whatever they write, binary rows keep clean padding.
    // Over height x width bytes from the buffer start (no more than the buffer holds): a byte
    // below the threshold becomes 0 and any other 255, or the reverse when inverse is set.
    void threshold_in_place(unsigned char threshold, bool inverse);
    // Every byte of every row (bytes_per_line bytes from row(y)) becomes min(byte + value, 255).
    void add_saturated(unsigned char value);
    // Complements every byte of the buffer.
    void invert_buffer();
    // The largest byte over bytes_per_line bytes of every row; 0 without rows.
    unsigned char maximum_value() const;
    // R, G, B of the first pixel of greatest luminance (299 R + 587 G + 114 B) / 1000; black
    // for an empty or black image. Throws "the image is not a colour image" on other types.
    std::array<unsigned char, 3> brightest_rgb_pixel() const;
    // Binary: where a mask bit is set (black) the other image's bit is taken. Grey: where the
    // mask byte is 0 the other's byte is taken, where it is 255 this one's is kept, other values
    // mix the bits. Other types: nothing. Covers the rows and bytes all three images have.
    void combine_with_mask(const Image& other, const Image& mask);
    // Binary: stays black only where the other is black too (AND); grey: OR, 0 only where both
    // are 0; other types: nothing. Covers the rows and bytes both images have.
    void intersect_black(const Image& other);
    // Binary: every pixel black; grey and colour: every byte 0.
    void fill_black();
    // Binary: every bit 0; grey and colour: every byte 255.
    void fill_white();
    // Binary: set bits among the width pixels of each row from bit_offset(); grey: zero bytes
    // among bytes_per_line bytes of each row; other types 0.
    int count_black_pixels() const;
    // The same count through get_pixel (binary 1, grey 0), pixel by pixel.
    int count_black_pixels_by_pixel() const;
    // counts[y] = set bits among the bytes_per_line bytes of row y, padding included.
    void row_black_counts(std::vector<int>& counts) const;
    // Clears the bits and bytes after the last pixel of every binary row; other types: nothing.
    void clear_padding_bits();

    // Sequential row readers for grey (width bytes a row) and colour (3 x width) images.
    // read_first_row points the cursor at the buffer start and copies row 0; read_next_row
    // advances the cursor one row and copies that row. Both return false and copy nothing when
    // there is no such row (no buffer, another type, past the last row, a null cursor);
    // read_next_row then leaves the cursor where it was.
    bool read_first_row(unsigned char* destination);
    bool read_next_row(unsigned char* destination);

    // ---- Image toolkit (defined under common/imageutils/; the engine calls none of them) ----
    // Pixel values are get_pixel's. Refusals throw geometric::Geometricexception (or answer
    // false where the result is a bool) and leave every image unchanged. Binary operations
    // read other images' rows from their bit_offset() unless they say otherwise.

    // Pixel operations (pixel_operations.cpp).
    // Every pixel whose value equals old_value is set to new_value (set_pixel's rule).
    void replace_value(unsigned int old_value, int new_value);
    // Binary: black and white swap; grey: 255 - byte; colour: every byte complemented; four
    // bytes: nothing. Row padding is kept.
    void invert();
    // Moves the content by amount pixels: direction 0 left, 1 right, 2 up, 3 down, 4 nothing
    // (a negative amount moves the other way); the uncovered band becomes white (binary 0,
    // grey 255, colour 0xFFFFFF). Four-byte images are left as they are. Throws the plain text
    // "direction: wrong parameter." for any other direction, before anything changes.
    void shift(int direction, int amount);
    // Grey only: each byte becomes the low 8 bits of trunc(byte * factor), no clamping (a
    // product of 300 is stored as 44); a product that is not finite gives 0. Throws on other types.
    void multiply(double factor);
    // For x below a's width and y below a's height: this pixel = a black and b white. All three
    // binary, this image and b at least as large as a; throws otherwise.
    void and_not(const Image& a, const Image& b);

    // Pasting at an offset (image_paste.cpp). The source's top-left pixel lands at offset
    // (x, y), each truncated toward zero; only the overlap changes, and only in this image.
    // The source must have this image's pixel type (throws otherwise).
    // Binary only, the source's bits ORed in a byte at a time; padding bits kept.
    void paste(const Image& source, const double offset[2]);
    // Grey or colour only: the source's row bytes copied over the overlap.
    void paste_rgb(const Image& source, const double offset[2]);
    // Binary only: destination AND source, a byte at a time.
    void and_paste(const Image& source, const double offset[2]);
    // Binary OR; grey and each colour channel min(d + s, 255).
    void add_paste(const Image& source, const double offset[2]);
    // Where the source pixel is not 0, the pixel becomes value (set_pixel's rule).
    void stamp_paste(const Image& source, const double offset[2], int value);
    // The source pixel.
    void paste_by_pixel(const Image& source, const double offset[2]);
    // Binary AND; grey max(d, s); colour the larger of each channel.
    void lighten_paste(const Image& source, const double offset[2]);
    // Binary: black where d is black and s white, else white; grey and each colour channel
    // max(d - s, 0).
    void subtract_paste(const Image& source, const double offset[2]);
    // Grey: 0 where d differs from s, 255 where equal; binary: black where they differ;
    // colour: nothing changes.
    void difference_paste(const Image& source, const double offset[2]);

    // Comparisons (image_comparison.cpp). The counting forms read other at this image's
    // coordinates and throw when it is smaller or (bit-level forms) not binary at bit 0.
    // Same width and height and every pixel value equal (two empty images are equal).
    bool equals(const Image& other) const;
    // Same size and, at every pixel, the values differ by at most tolerance (binary and grey
    // the difference of the values, colour the largest difference of a channel). Tolerance 0
    // is equals; a negative tolerance rejects every pair of non-empty images.
    bool equals_with_tolerance(const Image& other, int tolerance) const;
    // Same size and differing pixels / pixels <= percent / 100 (true for two empty images).
    bool equals_within_percentage(const Image& other, double percent) const;
    // Binary, bit-level: pixels whose bits differ; pixels black here and white in other.
    int count_differing_pixels(const Image& other) const;
    int count_uncovered_black_pixels(const Image& other) const;
    // Pixels whose get_pixel is 1 here and 0 in other, for any pixel types.
    int count_uncovered_black_pixels_by_pixel(const Image& other) const;
    // Sum over the pixels whose values differ of d * d, d the ring distance (limit 10) from the
    // pixel to the nearest pixel of value 1 in the image that has 0 there.
    double mismatch_distance_score(const Image& other) const;

    // Black-pixel extents (black_extents.cpp). A box is four doubles x_end, y_end, x_begin,
    // y_begin, the ends one past the last black column and row. Each returns false and leaves
    // the box as it was when there is no black pixel; the range forms write only their two
    // fields. The bit-level forms serve binary images (false on others); the _by_pixel forms any
    // image, a pixel counting as black when get_pixel returns 1.
    bool obtain_black_bounding_box(double box[4]) const;
    bool obtain_black_column_range(double box[4]) const;
    bool obtain_black_row_range(double box[4]) const;
    bool obtain_black_bounding_box_by_pixel(double box[4]) const;
    bool obtain_black_column_range_by_pixel(double box[4]) const;
    bool obtain_black_row_range_by_pixel(double box[4]) const;
    // Binary: means of the black pixels' columns and rows and their deviations
    // sqrt((sum v^2 - (sum v)^2 / n) / n) + 0.25; all four 0 without black pixels. Throws on
    // other types.
    void black_pixel_moments(double& mean_x, double& mean_y, double& deviation_x, double& deviation_y) const;
    // Binary: counts[x] = black pixels of column x, width entries. Throws on other types.
    void column_black_counts(std::vector<int>& counts) const;

    // Hough votes and the nearest black pixel (hough_accumulator.cpp).
    // hough_accumulate_core with 360 angles and trunc(sqrt(w^2 + h^2)) distances, both written out.
    void hough_accumulate(std::vector<int>& accumulator, int* angle_count, int* distance_count) const;
    // Every non-zero pixel votes, for each angle i * pi / angles (pi as 3.1415926), into the
    // distance bin trunc((p / diag + 0.5) * distances + 0.5) of its signed distance p from the
    // centre (w / 2, h / 2), bins equal to distances dropped. The accumulator (angle-major) is
    // resized to angles x distances keeping the counts it holds. Throws on negative counts.
    void hough_accumulate_core(std::vector<int>& accumulator, int angle_count, int distance_count) const;
    // 0 when get_pixel(x, y) is 1; else the first ring distance 1..limit holding a pixel of
    // value 1, or limit. (x, y) inside the image.
    int distance_to_nearest_black(int x, int y, int limit) const;

    // 3 x 3 binary morphology (binary_morphology.cpp), a byte of pixels at a time; outside
    // pixels are white. Each throws on a non-binary image.
    // Every pixel becomes the OR of its 3 x 3 neighbourhood. Padding bits come out as computed.
    void dilate_3x3();
    // The image grows by a white frame of one pixel on every side (old (x, y) at (x + 1, y + 1))
    // and is then dilated; the image owns its new buffer.
    void dilate_with_border();
    // Every pixel becomes the AND of its 3 x 3 neighbourhood; the border rows and columns and
    // the padding bits become white.
    void erode_3x3();
    // Black pixels of other not covered by this image grown by dilate_with_border, plus black
    // pixels of this image not covered by other grown likewise (a pixel is covered by a black
    // pixel up to two columns and rows above and left of it). The substitutes, when not null,
    // are grown in place of the image they stand for. All binary and of one size; throws otherwise.
    int count_mismatch_after_dilation(const Image& other, const Image* substitute_for_this,
                                      const Image* substitute_for_other) const;

    // Moment tables (black_pixel_statistics.cpp). The four values of black_pixel_moments, summed
    // a byte at a time through the per-byte tables for the first 800 columns of a row and bit by
    // bit beyond (and for rows at a bit offset), in 64 bits; four 0 without black pixels or when a
    // variance comes out negative. tables, when not null, points at a shared tables object to use
    // (a null pointer inside builds one for the call). Null outputs are not written. Throws on a
    // non-binary image.
    void obtain_black_pixel_statistics(double* mean_x, double* mean_y, double* deviation_x, double* deviation_y,
                                       const boost::shared_ptr<ImageStatsMappingTables>* tables = nullptr) const;

    // Path tracing (path_tracing.cpp), on grey images of 0 (black) and 255 (white); throws
    // geometric::Geometricexception on other types, a start outside the image or a path without
    // room. From (*x, *y) a path steps one column (row) at a time towards the side named,
    // recording each point in path (x, y pairs, at most path_capacity points, the start first).
    // A step onto 255 turns aside onto a 0 pixel (up then down; left then right for the vertical
    // tracers), or ends the walk when neither is 0. side_steps receives the turns, straight the
    // points before the first turn (counting the start, except for the upward tracer). The path is
    // accepted at the farthest point k >= min_points (horizontal tracers; only the last point for
    // the vertical ones) that lies on the start row (column) or within 10 degrees of it, seen from
    // the start: the result is then k and (*x, *y) that point; otherwise 0 and nothing moved.
    // Right to the last column; left to column limit_x (at least 0); down to row height - 2; up
    // to row limit_y (at least 0).
    int trace_path_right(int min_points, int* y, int* x, int* side_steps, int* path, int path_capacity,
                         int* straight) const;
    int trace_path_left(int min_points, int* y, int* x, int* side_steps, int* path, int path_capacity, int limit_x,
                        int* straight) const;
    int trace_path_down(int min_points, int* y, int* x, int* side_steps, int* path, int path_capacity,
                        int* straight) const;
    int trace_path_up(int min_points, int* y, int* x, int* side_steps, int* path, int path_capacity, int limit_y,
                      int* straight) const;

    // Path-length maps (path_length_maps.cpp) of a binary or grey image (other types throw): from
    // every black start pixel the near-horizontal (near-vertical) paths through black pixels are
    // traced back and forth, and their pixels painted with a grey that darkens with the path's
    // length, from 255 - 256 / (b - a + 1) for a path of a points down to 0 for b points or more;
    // a pixel keeps the darkest level painted on it, the rest stays 255. The output receives the
    // map (this image's size and resolutions) by swap and must be a BasicImage; b >= a - 1.
    void horizontal_path_length_map(Image& output, int minimum_length, int maximum_length) const;
    void vertical_path_length_map(Image& output, int minimum_length, int maximum_length) const;

    // Strips and runs (strips_and_turns.cpp).
    // strips becomes n new images of this image's type and resolutions, side by side (column
    // strips) or stacked (row strips); the first (size mod n) are one pixel wider (taller), and
    // strips beyond the size are empty. Throws for n < 1 and for four-byte images.
    void split_into_column_strips(std::vector<boost::shared_ptr<BasicImage>>& strips, int n) const;
    void split_into_row_strips(std::vector<boost::shared_ptr<BasicImage>>& strips, int n) const;
    // Binary: every row (column) holding n black pixels in a row that start before column
    // (row) size - n becomes all black; a run starting at size - n or later does not count.
    // Throws for n < 1 and on other types.
    void fill_rows_with_run(int n);
    void fill_columns_with_run(int n);

    // Black-ratio control (black_ratio_control.cpp). The black ratio is black pixels / (width x
    // height). The search tries at most eight thresholds by bisection from 127 (a byte at or
    // below the threshold turns black) and keeps the one whose ratio is nearest the wanted one,
    // the earlier on a tie.
    // This image (binary or grey) is blurred by gaussian_blur with sigma and replaced by the blur
    // thresholded at the best threshold: it becomes binary. Throws for sigma < 1.
    void threshold_by_black_ratio(int sigma, double wanted_ratio);
    // The best threshold of this grey, non-empty image (throws otherwise); the image is unchanged.
    unsigned char find_threshold_for_black_ratio(double wanted_ratio) const;
    // Binary: eroded (too black) or dilated (too white) one 3 x 3 step at a time while the ratio
    // stays on its side of target -/+ tolerance; where one more step would cross, the last step is
    // threshold_by_black_ratio(sigma, target) instead. False, unchanged, when the image has no
    // black pixel; true otherwise. Throws on other types and for a negative tolerance.
    bool adjust_black_ratio_morphologically(double target, double tolerance, int sigma);

    // Dilation distances (dilation_distances.cpp) between binary images of one size (throws
    // otherwise). The smallest number of 3 x 3 dilations, up to limit, after which each image
    // covers the other's black pixels (the larger of the two counts).
    int dilation_distance(const Image& other, int limit) const;
    // Whether each image, grown steps times by dilate_with_border, covers the other's black
    // pixels at the same coordinates (a pixel at (x, y) is covered by black in columns x - 2 steps
    // .. x and rows y - 2 steps .. y).
    bool is_within_dilation(const Image& other, int steps) const;
    // The larger of: the dilate_with_border passes of third, up to limit, until it covers this
    // image's black pixels; and those of first until it covers second's (the pairs of one size).
    int dilation_distance_of_pairs(const Image& first, const Image& second, const Image& third, int limit) const;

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
    // Byte count of a stride x height buffer, or a value no 32-bit size holds when the shape is
    // negative (the allocation then fails with the operation's message).
    static std::uint64_t byte_count(int stride, int height);
    // Byte count of a borrowed stride x height buffer of that width; throws "error while
    // wrapping image, its size is out of range" when a side or the stride is negative or the
    // count does not fit the 32-bit size.
    static std::uint32_t wrapped_byte_count(int stride, int width, int height);
    // Allocates an owned buffer of `bytes`; throws `message` when it cannot.
    static unsigned char* allocate_buffer(std::uint64_t bytes, const char* message);
    // Lets go of the buffer (freed only when owned), leaving an empty owning image.
    void drop_buffer();
    // Puts a new owned buffer of `bytes` in place of the present one (not zero-filled).
    // Throws `message` and leaves the image empty when it cannot allocate.
    void replace_buffer(std::uint64_t bytes, const char* message);
    // Converts one row of `width` pixels; bit_offset is the source row's first bit (binary).
    using RowConverter = void (*)(const unsigned char* source_row, unsigned char* target_row, int width,
                                  int bit_offset);
    // Converts every row of source, which must be of source_type, into a new owned buffer that
    // then replaces this image's as a target_type image of the source's size. Throws message
    // when the buffer cannot be allocated, leaving the image unchanged.
    void assign_converted(const Image& source, ImageType source_type, ImageType target_type, RowConverter convert,
                          const char* message);
    // Releases the present buffer (freed only when owned) and takes `fresh`, owned, as a
    // height x width image of `type` with the stride rule's stride.
    void adopt_buffer(unsigned char* fresh, int height, int width, ImageType type);
    // Bytes of one row for the sequential readers: grey width, colour 3 x width, else 0.
    std::size_t reader_row_bytes() const;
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
