// Strips cut from an image with row copies (binary rows at any bit alignment), quarter turns by
// a code, and the filling of rows and columns that hold a black run of a given length.
#include "common/imageutils/strips_and_turns.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstring>

#include "common/image/bit_tables.h"
#include "common/imageutils/imageutils_internal.h"
#include "common/imageutils/packed_bits.h"
#include "common/imageutils/pixel_operations.h"

namespace common {

using namespace imageutils_internal;

namespace {

// Sizes of n strips of a length: the first (length mod n) are trunc(length / n + 1.0), the
// others trunc(length / n), the division in doubles.
std::vector<int> strip_sizes(int length, int n) {
    std::vector<int> sizes(static_cast<std::size_t>(n));
    const double share = static_cast<double>(length) / n;
    for (int k = 0; k < n; ++k)
        sizes[static_cast<std::size_t>(k)] = static_cast<int>(k < length % n ? share + 1.0 : share);
    return sizes;
}

void require_strips(const BasicImage& image, int n) {
    if (n < 1) throw geometric::Geometricexception(imageutils_messages::kStripCountBelowOne);
    require_rows(image);
}

// Copies count pixels of a row from pixel first on into a row of a new image from pixel 0.
void copy_pixels(const BasicImage& source, int y, int first, int count, BasicImage& target, int target_y) {
    if (count <= 0) return;
    if (source.image_type() == IMAGE_BINARY) {
        packed::combine_bits(target.row(target_y), 0, source.row(y),
                             static_cast<long long>(source.bit_offset()) + first, count, packed::Copy{});
        return;
    }
    const std::size_t bpp = source.image_type() == IMAGE_RGB ? 3 : 1;
    std::memcpy(target.row(target_y), source.row(y) + bpp * static_cast<std::size_t>(first),
                bpp * static_cast<std::size_t>(count));
}

boost::shared_ptr<BasicImage> new_like(const BasicImage& image, int height, int width) {
    return boost::make_shared<BasicImage>(height, width, image.image_type(), image.x_resolution(),
                                          image.y_resolution());
}

}  // namespace

void BasicImage::split_into_column_strips(std::vector<boost::shared_ptr<BasicImage>>& strips, int n) const {
    require_strips(*this, n);
    const std::vector<int> widths = strip_sizes(image_width, n);
    std::vector<boost::shared_ptr<BasicImage>> made;
    for (int width : widths) made.push_back(new_like(*this, image_height, width));
    for (int y = 0; y < image_height; ++y)
        for (int k = 0, first = 0; k < n; first += widths[static_cast<std::size_t>(k)], ++k)
            copy_pixels(*this, y, first, widths[static_cast<std::size_t>(k)], *made[static_cast<std::size_t>(k)], y);
    strips.swap(made);
}

void BasicImage::split_into_row_strips(std::vector<boost::shared_ptr<BasicImage>>& strips, int n) const {
    require_strips(*this, n);
    const std::vector<int> heights = strip_sizes(image_height, n);
    std::vector<boost::shared_ptr<BasicImage>> made;
    for (int height : heights) made.push_back(new_like(*this, height, image_width));
    for (int k = 0, first = 0; k < n; first += heights[static_cast<std::size_t>(k)], ++k)
        for (int y = 0; y < heights[static_cast<std::size_t>(k)]; ++y)
            copy_pixels(*this, first + y, 0, image_width, *made[static_cast<std::size_t>(k)], y);
    strips.swap(made);
}

boost::shared_ptr<BasicImage> rotate_quarter_turns(const Image& source, int code) {
    switch (code) {
        case 1: return rotate_counterclockwise(source);
        case 2: return rotate_counterclockwise(*rotate_counterclockwise(source));
        case 3: return rotate_clockwise(source);
        default: return boost::make_shared<BasicImage>(source);
    }
}

namespace {

void require_run_length(const BasicImage& image, int n) {
    if (n < 1) throw geometric::Geometricexception(imageutils_messages::kRunLengthBelowOne);
    require_binary(image);
}

// Whether the first count pixels of a packed row hold a run of n black pixels.
bool has_run(const unsigned char* row, int count, int n) {
    int run = 0;
    for (int k = 0; 8 * k < count; ++k) {
        const int bits_here = std::min(8, count - 8 * k);
        const unsigned char b = static_cast<unsigned char>(row[k] & bits::kLeadingBits[bits_here]);
        if (bits_here == 8 && (b == 0x00 || b == 0xFF)) {
            run = b == 0 ? 0 : run + 8;
            if (run >= n) return true;
            continue;
        }
        for (int i = 0; i < bits_here; ++i) {
            run = (b & bits::kSetMask[i]) ? run + 1 : 0;
            if (run >= n) return true;
        }
    }
    return false;
}

}  // namespace

void BasicImage::fill_rows_with_run(int n) {
    require_run_length(*this, n);
    // A run starting at column w - n - 1 or before ends at column w - 2 or before.
    const int searched = image_width - 1;
    if (n > searched) return;
    for (int y = 0; y < image_height; ++y)
        if (has_run(row(y), searched, n)) packed::fill_bits(row(y), 0, image_width, true);
}

void BasicImage::fill_columns_with_run(int n) {
    require_run_length(*this, n);
    // Runs are followed down the rows 0 .. h - 2, column by column.
    const int searched = image_height - 1;
    if (n > searched || image_width <= 0) return;
    std::vector<int> run(static_cast<std::size_t>(image_width), 0);
    const std::size_t bytes = (static_cast<std::size_t>(image_width) + 7) / 8;
    std::vector<unsigned char> filled(bytes, 0);
    for (int y = 0; y < searched; ++y) {
        const unsigned char* r = row(y);
        for (int x = 0; x < image_width; ++x) {
            int& length = run[static_cast<std::size_t>(x)];
            length = (r[x >> 3] & bits::kSetMask[x & 7]) ? length + 1 : 0;
            if (length >= n) filled[static_cast<std::size_t>(x >> 3)] |= bits::kSetMask[x & 7];
        }
    }
    for (int y = 0; y < image_height; ++y) {
        unsigned char* r = row(y);
        for (std::size_t k = 0; k < bytes; ++k) r[k] |= filled[k];
    }
}

bool has_neighbour_labelled_2(const std::vector<std::vector<int>>& grid, int row, int column) {
    for (long long r = static_cast<long long>(row) - 1; r <= static_cast<long long>(row) + 1; ++r) {
        if (r < 0 || r >= static_cast<long long>(grid.size())) continue;
        const std::vector<int>& cells = grid[static_cast<std::size_t>(r)];
        for (long long c = static_cast<long long>(column) - 1; c <= static_cast<long long>(column) + 1; ++c) {
            if ((r == row && c == column) || c < 0 || c >= static_cast<long long>(cells.size())) continue;
            if (cells[static_cast<std::size_t>(c)] == 2) return true;
        }
    }
    return false;
}

}  // namespace common
