// The detector's records on synthetic pages, pinned bit for bit: a count and a hash of the
// bit patterns of every field of every record, in order. Any change to the arithmetic, to
// the order of the records or to a single bit of one value fails here.
#include "geometric/segments/line_segment_generator.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using geometric::ImageObject;
using geometric::LineSegmentGenerator;
using geometric::LineSegmentRect;

struct Page {
    int width, height;
    std::vector<unsigned char> pixels;
};

std::uint32_t next_random(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// An uneven noisy background, a frame, lines of glyph-sized blocks, horizontal and vertical
// rules and a filled rectangle turned by degrees about (cx, cy).
Page make_page(int width, int height, std::uint32_t seed, int noise, double degrees, double cx, double cy) {
    Page page{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height)};
    std::uint32_t state = seed;
    auto at = [&](int x, int y) -> unsigned char& { return page.pixels[static_cast<std::size_t>(y) * width + x]; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            at(x, y) = static_cast<unsigned char>(190 + (40 * x) / width - (25 * y) / height +
                                                  static_cast<int>(next_random(state) % (2 * noise + 1)) - noise);
    auto fill = [&](int left, int top, int right, int bottom, int value) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) at(x, y) = static_cast<unsigned char>(value);
    };
    fill(0, 0, width, 12, 60);
    fill(0, 0, 12, height, 60);
    fill(width - 12, 0, width, height, 60);
    for (int top = 40; top + 20 < height / 2; top += 34) {
        for (int left = 40; left + 13 < width - 40; left += 17) {
            if (next_random(state) % 6 == 0) continue;
            const int stroke = 2 + static_cast<int>(next_random(state) % 3);
            for (int y = top; y < top + 20; ++y)
                for (int x = left; x < left + 13; ++x)
                    if (x < left + stroke || x >= left + 13 - stroke || y < top + stroke ||
                        (y >= top + 10 && y < top + 10 + stroke))
                        at(x, y) = static_cast<unsigned char>(25 + next_random(state) % 40);
        }
    }
    for (int y = height / 2 + 10; y < height - 30; y += 45) fill(30, y, width - 30, y + 3, 20);
    for (int x = 30; x < width - 30; x += 110) fill(x, height / 2 + 10, x + 2, height - 30, 30);
    const double c = std::cos(degrees * 3.14159265358979323846 / 180.0);
    const double s = std::sin(degrees * 3.14159265358979323846 / 180.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = (x - cx) * c + (y - cy) * s;
            const double v = (y - cy) * c - (x - cx) * s;
            if (std::fabs(u) < 0.22 * width && std::fabs(v) < 0.08 * height) at(x, y) = 235;
        }
    return page;
}

std::uint64_t hash_records(const std::vector<LineSegmentRect>& segments) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const LineSegmentRect& rect : segments) {
        const double fields[12] = {rect.x1, rect.y1,    rect.x2,   rect.y2, rect.width,  rect.x,
                                   rect.y,  rect.theta, rect.prec, rect.p,  rect.length, rect.log_nfa};
        for (const double field : fields) {
            std::uint64_t bits;
            std::memcpy(&bits, &field, sizeof bits);
            for (int byte = 0; byte < 8; ++byte) {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    }
    return hash;
}

// Each row: page, detector settings, and the count and hash the detector gives.
struct PinnedCase {
    const char* name;
    int width, height;
    std::uint32_t seed;
    int noise;
    double degrees;
    double scale;
    bool merge, merge_nfa_check;
    std::size_t count;
    std::uint64_t hash;
};

const PinnedCase kCases[] = {
    {"defaults", 640, 820, 11u, 6, 17.0, 0.8, true, true, 728u, 0x0f7bcd808c4eb201ull},
    {"full scale, no merge", 640, 820, 11u, 6, 17.0, 1.0, false, true, 653u, 0xffa2675bf5d52d07ull},
    {"noisy, half scale, unchecked merge", 500, 380, 97u, 25, -33.0, 0.5, true, false, 65u, 0xd10d780a1dc5c651ull},
};

void PrintTo(const PinnedCase& c, std::ostream* out) { *out << c.name; }

void configure(const PinnedCase& c, LineSegmentGenerator& detector) {
    detector.scale = c.scale;
    detector.merge_enabled = c.merge;
    detector.merge_nfa_check = c.merge_nfa_check;
}

std::vector<LineSegmentRect> run(LineSegmentGenerator& detector, Page& page) {
    std::vector<LineSegmentRect> segments;
    detector.generate_line_segments(ImageObject<unsigned char>(static_cast<std::uint32_t>(page.width),
                                                               static_cast<std::uint32_t>(page.height),
                                                               page.pixels.data()),
                                    segments);
    return segments;
}

class PinnedRecords : public ::testing::TestWithParam<PinnedCase> {};

TEST_P(PinnedRecords, MatchBitForBit) {
    const PinnedCase c = GetParam();
    Page page = make_page(c.width, c.height, c.seed, c.noise, c.degrees, 0.5 * c.width, 0.75 * c.height);
    LineSegmentGenerator detector;
    configure(c, detector);
    const std::vector<LineSegmentRect> segments = run(detector, page);
    EXPECT_EQ(segments.size(), c.count);
    EXPECT_EQ(hash_records(segments), c.hash) << "0x" << std::hex << hash_records(segments);
}

std::string pinned_records_name(const ::testing::TestParamInfo<PinnedCase>& info) {
    const PinnedCase& c = info.param;
    return case_names::join(c.name);
}

INSTANTIATE_TEST_SUITE_P(Pages, PinnedRecords, ::testing::ValuesIn(kCases), pinned_records_name);

// One detector run over every page in turn, twice, gives each page's pinned records every
// time, whatever the detector saw before.
TEST(PinnedRecords, OneDetectorOverEveryPageInTurn) {
    LineSegmentGenerator detector;
    for (int round = 0; round < 2; ++round) {
        for (const PinnedCase& c : kCases) {
            Page page = make_page(c.width, c.height, c.seed, c.noise, c.degrees, 0.5 * c.width, 0.75 * c.height);
            configure(c, detector);
            const std::vector<LineSegmentRect> segments = run(detector, page);
            EXPECT_EQ(segments.size(), c.count) << c.name << ", round " << round;
            EXPECT_EQ(hash_records(segments), c.hash) << c.name << ", round " << round;
        }
    }
}

}  // namespace
