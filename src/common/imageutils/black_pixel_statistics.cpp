// Centroid and spread of the black pixels of a binary image summed a byte at a time through
// per-byte moment tables (the first 800 columns of a row), bit by bit beyond them and for rows
// that begin at a bit offset. All sums are 64-bit: a black A4 page overflows 32 bits.
#include <boost/make_shared.hpp>

#include "common/image/bit_tables.h"
#include "common/image/image.h"
#include "common/image/image_stats_mapping_tables.h"
#include "common/imageutils/imageutils_internal.h"

namespace common {

using namespace imageutils_internal;

void BasicImage::obtain_black_pixel_statistics(double* mean_x, double* mean_y, double* deviation_x, double* deviation_y,
                                               const boost::shared_ptr<ImageStatsMappingTables>* tables) const {
    require_binary(*this);
    boost::shared_ptr<ImageStatsMappingTables> shared =
        tables != nullptr && *tables ? *tables : boost::make_shared<ImageStatsMappingTables>();
    const ImageStatsMappingTables& t = *shared;

    const int w = image_width, offset = bit_offset();
    const int whole = w / 8, tail = w % 8;
    unsigned long long n = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
    for (int y = 0; y < image_height; ++y) {
        const unsigned char* r = row(y);
        unsigned long long count = 0;
        auto add_column = [&](unsigned long long x) {
            ++count;
            sx += x;
            sxx += x * x;
        };
        auto add_byte = [&](int k, unsigned char b) {
            if (b == 0) return;
            if (k < ImageStatsMappingTables::kBytePositions) {
                count += bits::kByteTables.popcount[b];
                sx += t.sum_x[k][b];
                sxx += t.sum_x_squared[k][b];
                return;
            }
            for (int i = 0; i < 8; ++i)
                if (b & bits::kSetMask[i]) add_column(8ULL * static_cast<unsigned>(k) + static_cast<unsigned>(i));
        };
        if (offset == 0) {
            for (int k = 0; k < whole; ++k) add_byte(k, r[k]);
            if (tail != 0) add_byte(whole, static_cast<unsigned char>(r[whole] & bits::kLeadingBits[tail]));
        } else {
            for (int x = 0; x < w; ++x) {
                const int bit = offset + x;
                if (r[bit / 8] & bits::kSetMask[bit % 8]) add_column(static_cast<unsigned long long>(x));
            }
        }
        const unsigned long long yy = static_cast<unsigned long long>(y);
        n += count;
        sy += count * yy;
        syy += count * yy * yy;
    }
    double values[4];
    finish_black_moments(n, sx, sy, sxx, syy, values[0], values[1], values[2], values[3]);
    double* outputs[4] = {mean_x, mean_y, deviation_x, deviation_y};
    for (int i = 0; i < 4; ++i)
        if (outputs[i] != nullptr) *outputs[i] = values[i];
}

}  // namespace common
