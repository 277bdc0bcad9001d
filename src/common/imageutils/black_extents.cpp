// Where the black pixels of an image lie: the bounding box and the column and row ranges, in a
// bit-level form over 64-pixel words of binary rows and a pixel-by-pixel form for any image;
// the moments of the black pixels and their counts per column.
//
// The bit-level scans stop at the first hit from every side: rows from the top and the
// bottom, then word columns from the left and the right over the rows found.
#include <cmath>

#include "common/image/image.h"
#include "common/imageutils/imageutils_internal.h"
#include "common/imageutils/packed_bits.h"

namespace common {

using namespace imageutils_internal;

namespace {

// The first and the last i in [0, n) for which hit(i) holds, scanning from both ends; false
// when there is none.
template <class Hit>
bool first_and_last(int n, Hit hit, int& first, int& last) {
    // Callers pass a hit without side effects, because it runs again on indices already seen: the
    // backward scan repeats the test on first when that is the only hit.
    int i = 0;
    while (i < n && !hit(i)) ++i;
    // With n of zero or less, or no hit at all, first and last keep whatever the caller had in
    // them.
    if (i >= n) return false;
    first = i;
    // The backward scan needs no lower bound, since the hit at first stops it at the latest. With
    // hits at 3 and 7 of n = 10 it tests 9, 8 and 7; with a single hit at 3 it ends with last
    // equal to first.
    i = n - 1;
    while (!hit(i)) --i;
    last = i;
    return true;
}

// Relies on pixel_word taking the width into account: any bit set past the last pixel of a row
// would count as black here.
bool row_has_black(const unsigned char* row, int width) {
    for (int j = 0; j < packed::pixel_words(width); ++j)
        if (packed::pixel_word(row, j, width) != 0) return true;
    return false;
}

bool black_rows(const BasicImage& image, int& first, int& last) {
    return first_and_last(
        image.height(), [&](int y) { return row_has_black(image.row(y), image.width()); }, first, last);
}

// Leftmost and rightmost black columns over rows first..last, a word column at a time; false
// when there is none.
bool black_columns(const BasicImage& image, int first, int last, int& left, int& right) {
    const int w = image.width();
    // Bit b of the result is set when at least one row in first..last is black at that bit of word
    // j, so one test covers 64 columns. An empty row range gives 0.
    auto word_column = [&](int j) {
        std::uint64_t any = 0;
        for (int y = first; y <= last; ++y) any |= packed::pixel_word(image.row(y), j, w);
        return any;
    };
    const int words = packed::pixel_words(w);
    std::uint64_t word = 0;
    int j = 0;
    while (j < words && (word = word_column(j)) == 0) ++j;
    // Leaves left and right unset, so callers may read them only after a true result.
    if (j == words) return false;
    // The leftmost pixel of a word is its highest bit, so leading zeros count the white columns
    // before the first black one: j = 1 with 3 leading zeros gives 64 + 3 = 67. The word is
    // nonzero here, which __builtin_clzll requires.
    left = 64 * j + __builtin_clzll(word);
    // The word that set left is nonzero, so this scan stops there at the latest and j cannot drop
    // below 0.
    j = words - 1;
    while ((word = word_column(j)) == 0) --j;
    // Trailing zeros count the white columns after the last black one: j = 1 with 60 trailing
    // zeros gives 64 + 63 - 60 = 67.
    right = 64 * j + 63 - __builtin_ctzll(word);
    return true;
}

// Black means exactly the value 1, whatever the pixel type; a grey value of 0 is not a hit for the
// pixel-by-pixel scans.
bool black_pixel(const Image& image, int x, int y) { return image.get_pixel(x, y) == 1; }

bool black_rows_by_pixel(const Image& image, int& first, int& last) {
    auto row_hit = [&](int y) {
        for (int x = 0; x < image.width(); ++x)
            if (black_pixel(image, x, y)) return true;
        return false;
    };
    return first_and_last(image.height(), row_hit, first, last);
}

// Rows first..last are inclusive and must lie inside the image, as they go to get_pixel unchecked;
// last below first finds nothing.
bool black_columns_by_pixel(const Image& image, int first, int last, int& left, int& right) {
    auto column_hit = [&](int x) {
        for (int y = first; y <= last; ++y)
            if (black_pixel(image, x, y)) return true;
        return false;
    };
    return first_and_last(image.width(), column_hit, left, right);
}

// A box holds right, bottom, left, top in that order, with right and bottom exclusive. Black
// columns 3 to 7 give box[0] = 8 and box[2] = 3, so their difference is the width, 5.
void write_columns(double box[4], int left, int right) {
    box[0] = right + 1;
    box[2] = left;
}

void write_rows(double box[4], int first, int last) {
    box[1] = last + 1;
    box[3] = first;
}

}  // namespace

// Returns false with the box untouched when the image is not binary or has no black pixel.
bool BasicImage::obtain_black_bounding_box(double box[4]) const {
    int first, last, left, right;
    if (pixel_type != IMAGE_BINARY || !black_rows(*this, first, last)) return false;
    // The result can be ignored: black_rows has just found a black pixel in these rows, so a black
    // column exists and both ends get set.
    black_columns(*this, first, last, left, right);
    write_columns(box, left, right);
    write_rows(box, first, last);
    return true;
}

// Sets only box[0] and box[2]; the row entries keep the caller's values. A height of 0 makes the
// row range empty and the result false.
bool BasicImage::obtain_black_column_range(double box[4]) const {
    int left, right;
    if (pixel_type != IMAGE_BINARY || !black_columns(*this, 0, image_height - 1, left, right)) return false;
    write_columns(box, left, right);
    return true;
}

// The counterpart for rows: only box[1] and box[3] are set.
bool BasicImage::obtain_black_row_range(double box[4]) const {
    int first, last;
    if (pixel_type != IMAGE_BINARY || !black_rows(*this, first, last)) return false;
    write_rows(box, first, last);
    return true;
}

// Unlike the bit-level form, this one does not test the pixel type.
bool BasicImage::obtain_black_bounding_box_by_pixel(double box[4]) const {
    int first, last, left, right;
    if (!black_rows_by_pixel(*this, first, last)) return false;
    black_columns_by_pixel(*this, first, last, left, right);
    write_columns(box, left, right);
    write_rows(box, first, last);
    return true;
}

bool BasicImage::obtain_black_column_range_by_pixel(double box[4]) const {
    int left, right;
    if (!black_columns_by_pixel(*this, 0, image_height - 1, left, right)) return false;
    write_columns(box, left, right);
    return true;
}

bool BasicImage::obtain_black_row_range_by_pixel(double box[4]) const {
    int first, last;
    if (!black_rows_by_pixel(*this, first, last)) return false;
    write_rows(box, first, last);
    return true;
}

namespace imageutils_internal {

// Turns integer sums into means and deviations through variance = (sum of squares - sum * sum / n)
// / n. Black pixels at x = 2 and x = 4 give n = 2 and sums 6 and 20, so the variance is (20 - 18)
// / 2 = 1 and the deviation 1.25.
void finish_black_moments(unsigned long long n, unsigned long long sum_x, unsigned long long sum_y,
                          unsigned long long sum_x_squared, unsigned long long sum_y_squared, double& mean_x,
                          double& mean_y, double& deviation_x, double& deviation_y) {
    // Zeroed first, so both early returns below leave defined outputs.
    mean_x = mean_y = deviation_x = deviation_y = 0.0;
    if (n == 0) return;
    const double count = static_cast<double>(n);
    const double sx = static_cast<double>(sum_x), sy = static_cast<double>(sum_y);
    const double variance_x = (static_cast<double>(sum_x_squared) - sx * sx / count) / count;
    const double variance_y = (static_cast<double>(sum_y_squared) - sy * sy / count) / count;
    // Rounding in the subtraction can push a variance slightly below zero, where sqrt would give
    // NaN; all four outputs then stay 0, the means included.
    if (variance_x < 0 || variance_y < 0) return;
    mean_x = sx / count;
    mean_y = sy / count;
    // The added 0.25 keeps the deviation above zero even when all black pixels share one column.
    deviation_x = std::sqrt(variance_x) + 0.25;
    deviation_y = std::sqrt(variance_y) + 0.25;
}

}  // namespace imageutils_internal

void BasicImage::black_pixel_moments(double& mean_x, double& mean_y, double& deviation_x, double& deviation_y) const {
    require_binary(*this);
    unsigned long long n = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
    const int words = packed::pixel_words(image_width);
    for (int y = 0; y < image_height; ++y) {
        const unsigned char* r = row(y);
        // Counted per row because y is constant there: 3 black pixels in row 10 add 30 to sy and
        // 300 to syy in one step each.
        unsigned long long count = 0;
        for (int j = 0; j < words; ++j)
            packed::for_each_set_bit(packed::pixel_word(r, j, image_width), j, [&](int x) {
                ++count;
                sx += static_cast<unsigned long long>(x);
                sxx += static_cast<unsigned long long>(x) * static_cast<unsigned long long>(x);
            });
        const unsigned long long yy = static_cast<unsigned long long>(y);
        n += count;
        sy += count * yy;
        syy += count * yy * yy;
    }
    finish_black_moments(n, sx, sy, sxx, syy, mean_x, mean_y, deviation_x, deviation_y);
}

void BasicImage::column_black_counts(std::vector<int>& counts) const {
    require_binary(*this);
    // Drops any earlier content and gives one zero per column; a negative width would otherwise
    // turn into a huge size.
    counts.assign(static_cast<std::size_t>(image_width > 0 ? image_width : 0), 0);
    const int words = packed::pixel_words(image_width);
    for (int y = 0; y < image_height; ++y) {
        const unsigned char* r = row(y);
        for (int j = 0; j < words; ++j)
            packed::for_each_set_bit(packed::pixel_word(r, j, image_width), j,
                                     [&counts](int x) { ++counts[static_cast<std::size_t>(x)]; });
    }
}

}  // namespace common
