// The detector's records on synthetic pages, pinned bit for bit: a count and a hash of the
// bit patterns of every field of every record, in order. Any change to the arithmetic, to
// the order of the records or to a single bit of one value fails here, and the failure names
// the first record that changed, from the hash of each record kept in pinned_records.txt.
//
// New pins, after a change that is meant to move the records: run the test executable with
// OVELIN_PRINT_PINS=1 in the environment; it prints each page's table row (count and hash)
// and its line of record hashes for pinned_records.txt.
#include "geometric/segments/line_segment_generator.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <ostream>
#include <sstream>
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

// The twelve fields of a record, in the order they are hashed.
void fields_of(const LineSegmentRect& rect, double (&fields)[12]) {
    const double values[12] = {rect.x1, rect.y1,    rect.x2,   rect.y2, rect.width,  rect.x,
                               rect.y,  rect.theta, rect.prec, rect.p,  rect.length, rect.log_nfa};
    std::memcpy(fields, values, sizeof values);
}

void hash_record_into(const LineSegmentRect& rect, std::uint64_t& hash) {
    double fields[12];
    fields_of(rect, fields);
    for (const double field : fields) {
        std::uint64_t bits;
        std::memcpy(&bits, &field, sizeof bits);
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
}

constexpr std::uint64_t kHashStart = 14695981039346656037ull;

std::uint64_t hash_records(const std::vector<LineSegmentRect>& segments) {
    std::uint64_t hash = kHashStart;
    for (const LineSegmentRect& rect : segments) hash_record_into(rect, hash);
    return hash;
}

std::vector<std::uint64_t> record_hashes(const std::vector<LineSegmentRect>& segments) {
    std::vector<std::uint64_t> hashes;
    for (const LineSegmentRect& rect : segments) {
        std::uint64_t hash = kHashStart;
        hash_record_into(rect, hash);
        hashes.push_back(hash);
    }
    return hashes;
}

// The record hashes of each page, by page name, from pinned_records.txt: a line a page, the
// name, a tab, and the hashes in hexadecimal.
const std::map<std::string, std::vector<std::uint64_t>>& pinned_record_hashes() {
    static const std::map<std::string, std::vector<std::uint64_t>> pins = [] {
        std::map<std::string, std::vector<std::uint64_t>> read;
        std::ifstream in(std::string(OVELIN_SOURCE_DIR) + "/tests/geometric/segments/pinned_records.txt");
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t tab = line.find('\t');
            if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
            std::istringstream hashes(line.substr(tab + 1));
            std::vector<std::uint64_t>& list = read[line.substr(0, tab)];
            std::uint64_t hash;
            while (hashes >> std::hex >> hash) list.push_back(hash);
        }
        return read;
    }();
    return pins;
}

// Where the records first differ from the pinned ones, and how; empty when they agree.
std::string first_change(const std::vector<LineSegmentRect>& segments, const std::vector<std::uint64_t>& pinned) {
    const std::vector<std::uint64_t> hashes = record_hashes(segments);
    std::ostringstream out;
    for (std::size_t i = 0; i < hashes.size() || i < pinned.size(); ++i) {
        if (i < hashes.size() && i < pinned.size() && hashes[i] == pinned[i]) continue;
        if (i >= hashes.size()) {
            out << "record " << i << " and the " << pinned.size() - i - 1 << " after it are missing";
        } else {
            double fields[12];
            fields_of(segments[i], fields);
            out.precision(17);
            out << "record " << i << (i < pinned.size() ? " changed" : " is new") << ": x1 y1 x2 y2 width x y theta "
                << "prec p length log_nfa =";
            for (const double field : fields) out << " " << field;
        }
        return out.str();
    }
    return {};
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
    if (std::getenv("OVELIN_PRINT_PINS") != nullptr) {
        std::cout << "pin row: " << c.count << " -> " << segments.size() << "u, 0x" << std::hex << std::setw(16)
                  << std::setfill('0') << hash_records(segments) << std::dec << "ull\n"
                  << "pinned_records.txt:\n"
                  << c.name << "\t" << std::hex;
        for (const std::uint64_t hash : record_hashes(segments)) std::cout << hash << " ";
        std::cout << std::dec << "\n";
    }
    EXPECT_EQ(segments.size(), c.count);
    EXPECT_EQ(hash_records(segments), c.hash) << "0x" << std::hex << hash_records(segments);
    const auto pinned = pinned_record_hashes().find(c.name);
    ASSERT_NE(pinned, pinned_record_hashes().end()) << "pinned_records.txt has no line for " << c.name;
    EXPECT_EQ(first_change(segments, pinned->second), "");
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
