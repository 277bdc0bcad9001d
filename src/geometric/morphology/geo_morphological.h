// Morphology of packed binary pages (a set bit is black; padding bits count as pixels):
// run-based dilation, erosion and opening along rows or columns, the bit-parallel 3 x 3
// neighbour dilation, and pixel-wise OR, XOR and difference.
//
// The page analyses erode and dilate before labelling blobs, the character-size estimation
// dilates by 3 x 3, the bar extractor combines them. All work in place on the rows.
#pragma once

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "common/image/kernel_path.h"

namespace geometric {

class OVELIN_API GeoMorphological {
public:
    // Dilation and erosion by up to 8 pixels take whole words at a time on the fastest path;
    // the plain path walks the runs. Both give the same bytes.
    explicit GeoMorphological(common::KernelPath path = common::KernelPath::fastest) : path_(path) {}

    // Along rows: each run (first, last) gains n columns on both sides within the region
    // (dilate), loses n columns at both ends and vanishes when it is 2n long or shorter
    // (erode, pixels outside the region counting as white), or vanishes when shorter than n
    // (open). Runs are found before the row changes. n >= 0.
    void dilate_x(common::Image& image, int n);
    void erode_x(common::Image& image, int n);
    void open_x(common::Image& image, int n);
    // The same along columns, from the transitions between consecutive rows of the input.
    void dilate_y(common::Image& image, int n);
    void erode_y(common::Image& image, int n);
    void open_y(common::Image& image, int n);

    // Region forms: rows y_begin to y_end - 1 and columns x_begin to x_end - 1 of a packed
    // buffer whose rows are stride bytes apart. The image forms pass the whole image.
    void dilate_x(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end);
    void erode_x(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end);
    void open_x(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end);
    void dilate_y(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end);
    void erode_y(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end);
    void open_y(int n, unsigned char* data, int stride, int x_begin, int x_end, int y_begin, int y_end);

    // output |= every pixel with a black 8-neighbour in input (the pixel itself not counted).
    // An output that cannot take the input's rows (no buffer, too small, another stride or
    // type) is first reset to a white binary image of the input's size at 300 x 300 dpi, so
    // that it receives exactly the neighbour image. Output may be the input.
    static void dilate_xy(const common::Image& input, common::BasicImage& output);
    // The buffer form over height rows of stride bytes; neighbours outside count as white.
    // Destination may be source.
    static void dilate_xy(const unsigned char* source, unsigned char* destination, int height, int stride);

    // a = a OR b, a = a XOR b, a = a AND NOT b over a's rows. Throws Geometricexception when
    // b's rows are not laid out like a's (another stride, or fewer rows).
    void or2(common::Image& a, const common::Image& b);
    void xor2(common::Image& a, const common::Image& b);
    void remove_denotation(common::Image& a, const common::Image& b);

private:
    // Whether the dilation or erosion by n of a non-empty region goes through the word forms.
    bool by_words(int n) const;

    common::KernelPath path_;
};

}  // namespace geometric
