/*
 * Exercises the flat line segment functions against the C++ detector, against each other and under
 * failing allocations. A synthetic page is wrapped in a record, searched through a handle, and the
 * returned array is copied into a vector and released at once, so that the tests compare plain
 * values. Equality is exact throughout: the same pixels must give the same segments whether they
 * arrive as grey or binary, on one thread or two, or after a search that ran out of memory. Each
 * handle is created, used and destroyed by the same thread.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "api/ovelin.h"
#include "geometric/segments/line_segment_generator.h"
#include "support/allocation_guards.h"

namespace {

// Grey page: white with a dark rectangle and a dark diagonal band.
std::vector<unsigned char> grey_page(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height, 250);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // For a 240 x 180 page the box covers columns 48 to 119 and rows 45 to 134, and the
            // band holds the pixels where x - y is 121 to 131. The page thus has both
            // axis-parallel and slanted edges.
            const bool in_box = x >= width / 5 && x < width / 2 && y >= height / 4 && y < 3 * height / 4;
            const bool in_band = x - y > width / 2 && x - y < width / 2 + 12;
            if (in_box || in_band) pixels[static_cast<std::size_t>(y) * width + x] = 15;
        }
    return pixels;
}

// The record only points into the vector, which must neither be resized nor destroyed while the
// record is in use.
ImageCApi grey_record(std::vector<unsigned char>& pixels, int width, int height) {
    return ImageCApi{width, height, 300, 300, 1, 0, pixels.data()};
}

std::vector<LineSegmentCApi> search(void* handle, const ImageCApi* record) {
    int count = -1;
    LineSegmentCApi* lines = search_for_line_segments(handle, record, &count);
    EXPECT_GE(count, 0);
    // A count of 0 may come with a null array; null plus 0 is still a valid empty range, and a
    // negative count is cut to 0. The copy has to be made before clean_lines releases the array.
    std::vector<LineSegmentCApi> result(lines, lines + (count > 0 ? count : 0));
    clean_lines(lines);
    return result;
}

void expect_same(const std::vector<LineSegmentCApi>& a, const std::vector<LineSegmentCApi>& b) {
    // The fatal check leaves only this helper, not the calling test, but it keeps the loop from
    // indexing past the shorter vector.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Floating-point fields are compared without tolerance, as both sides must come from the
        // same calculation on the same pixels.
        EXPECT_EQ(a[i].x1, b[i].x1);
        EXPECT_EQ(a[i].y1, b[i].y1);
        EXPECT_EQ(a[i].x2, b[i].x2);
        EXPECT_EQ(a[i].y2, b[i].y2);
        EXPECT_EQ(a[i].width, b[i].width);
        EXPECT_EQ(a[i].p, b[i].p);
        EXPECT_EQ(a[i].log_nfa, b[i].log_nfa);
    }
}

// The flat array holds the detector's records in order, seven fields each.
TEST(LineSegmentDetectorFunctions, ReturnTheDetectorRecordsInOrder) {
    const int width = 240, height = 180;
    std::vector<unsigned char> pixels = grey_page(width, height);
    const ImageCApi record = grey_record(pixels, width, height);
    void* handle = lsd_create();
    ASSERT_NE(handle, nullptr);
    const std::vector<LineSegmentCApi> lines = search(handle, &record);
    destroy_lsd(handle);

    geometric::LineSegmentGenerator detector;
    std::vector<geometric::LineSegmentRect> segments;
    detector.generate_line_segments(geometric::ImageObject<unsigned char>(width, height, pixels.data()), segments);
    // Four box sides and two long band edges give at least 6 segments, so the comparison cannot
    // pass on two empty results.
    ASSERT_GE(segments.size(), 6u);
    ASSERT_EQ(lines.size(), segments.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const geometric::LineSegmentRect& s = segments[i];
        const LineSegmentCApi want{s.x1, s.y1, s.x2, s.y2, s.width, s.p, s.log_nfa};
        // Wrapping single records in vectors reuses the field-by-field comparison.
        expect_same({lines[i]}, {want});
    }
}

// A binary record is read as grey black 0 / white 255, from its padded 1-bit rows only.
TEST(LineSegmentDetectorFunctions, BinaryRecordReadsAsBlackAndWhiteGrey) {
    const int width = 70, height = 50, stride = 12;  // 70 bits padded to 3 words
    std::vector<unsigned char> grey(static_cast<std::size_t>(width) * height, 255);
    std::vector<unsigned char> bits(static_cast<std::size_t>(stride) * height, 0);  // exactly the rows
    for (int y = 12; y < 38; ++y)
        for (int x = 9; x < 52; ++x) {
            grey[static_cast<std::size_t>(y) * width + x] = 0;
            // A set bit is black, the leftmost pixel being the highest bit: x = 9 sets 0x40 in
            // byte 1 of the row. The grey page gets a 0 at the same place, so both describe one
            // picture.
            bits[static_cast<std::size_t>(y) * stride + x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
        }
    void* handle = lsd_create();
    const ImageCApi binary{width, height, 300, 300, 1, 1, bits.data()};
    const ImageCApi as_grey = grey_record(grey, width, height);
    const std::vector<LineSegmentCApi> from_bits = search(handle, &binary);
    // The 4 sides of the rectangle are checked first, since two empty lists would also compare
    // equal.
    EXPECT_EQ(from_bits.size(), 4u);
    expect_same(from_bits, search(handle, &as_grey));
    destroy_lsd(handle);
}

// Nothing to search gives a count of 0 and an array clean_lines accepts; a null count gives
// null.
TEST(LineSegmentDetectorFunctions, NothingToSearchGivesNoSegments) {
    std::vector<unsigned char> pixels(64 * 64, 128);
    void* handle = lsd_create();
    // Apart from the second record, all of these have a real buffer, so their count of 0 must come
    // from the picture or its size, including the negative width.
    const ImageCApi records[] = {
        {64, 64, 300, 300, 1, 0, pixels.data()},  // uniform
        {64, 64, 300, 300, 1, 0, nullptr},        // no pixels
        {1, 64, 300, 300, 1, 0, pixels.data()},   // too narrow
        {64, 1, 300, 300, 1, 1, pixels.data()},   // too low
        {0, 0, 300, 300, 1, 0, pixels.data()},   {-5, 64, 300, 300, 1, 0, pixels.data()},
    };
    for (const ImageCApi& record : records) {
        // The -1 shows that the function writes the count even when it finds nothing.
        int count = -1;
        LineSegmentCApi* lines = search_for_line_segments(handle, &record, &count);
        EXPECT_EQ(count, 0) << record.width << " x " << record.height;
        clean_lines(lines);
    }
    int count = -1;
    clean_lines(search_for_line_segments(nullptr, &records[0], &count));
    EXPECT_EQ(count, 0);
    clean_lines(search_for_line_segments(handle, nullptr, &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(search_for_line_segments(handle, &records[0], nullptr), nullptr);
    clean_lines(nullptr);
    destroy_lsd(handle);
    destroy_lsd(nullptr);
}

// Two handles on two threads give what one handle gives on one thread.
TEST(LineSegmentDetectorFunctions, TwoThreadsWithTwoHandlesMatchOneThread) {
    const int width = 300, height = 220;
    std::vector<unsigned char> first = grey_page(width, height);
    // The second page swaps width and height, so the two threads work on pages of different shape
    // and a mix-up of their state would change the results.
    std::vector<unsigned char> second = grey_page(height, width);
    const ImageCApi a = grey_record(first, width, height);
    const ImageCApi b = grey_record(second, height, width);

    // The expected lists come from one handle used for both pages in turn, so a search must not
    // depend on the size of the page before it.
    void* handle = lsd_create();
    const std::vector<LineSegmentCApi> want_a = search(handle, &a);
    const std::vector<LineSegmentCApi> want_b = search(handle, &b);
    destroy_lsd(handle);
    ASSERT_FALSE(want_a.empty());
    ASSERT_FALSE(want_b.empty());

    std::vector<LineSegmentCApi> got_a, got_b;
    // Each thread has its own handle and writes only its own result vector, so no lock is needed.
    // Three rounds give the searches more chance to overlap; only the last result is kept.
    std::thread ta([&] {
        void* h = lsd_create();
        for (int i = 0; i < 3; ++i) got_a = search(h, &a);
        destroy_lsd(h);
    });
    std::thread tb([&] {
        void* h = lsd_create();
        for (int i = 0; i < 3; ++i) got_b = search(h, &b);
        destroy_lsd(h);
    });
    // Both joins must come before the comparisons, which read vectors the threads write.
    ta.join();
    tb.join();
    expect_same(got_a, want_a);
    expect_same(got_b, want_b);
}

// Memory running out at any point of a first search gives no segments and nothing thrown, and
// the detector then finds what a fresh one finds.
TEST(LineSegmentDetectorFunctions, RunningOutOfMemoryGivesNoSegmentsAndSpoilsNothing) {
    const int width = 160, height = 120;
    std::vector<unsigned char> pixels = grey_page(width, height);
    const ImageCApi record = grey_record(pixels, width, height);
    void* fresh = lsd_create();
    const std::vector<LineSegmentCApi> want = search(fresh, &record);
    destroy_lsd(fresh);
    ASSERT_FALSE(want.empty());

    // Each round allows one allocation more than the last, so the refusal moves through every
    // allocation of the search until a round needs no more and ends the loop. A new handle is made
    // each time because storage kept from an earlier search could hide allocations.
    for (long granted = 0;; ++granted) {
        void* handle = lsd_create();
        ASSERT_NE(handle, nullptr);
        int count = -1;
        LineSegmentCApi* lines = nullptr;
        bool refused = false;
        {
            // The limit begins after lsd_create, so it strikes only the search. Whether a request
            // was refused is read before the scope closes, and the checks run outside it, where
            // memory is available again.
            test_support::AllocationsRunOutAfter exhaustion(granted);
            lines = search_for_line_segments(handle, &record, &count);
            refused = test_support::AllocationsRunOutAfter::refused();
        }
        if (refused) {
            EXPECT_EQ(count, 0) << granted << " allocations granted";
            EXPECT_EQ(lines, nullptr) << granted << " allocations granted";
        } else {
            // A search that succeeds with 0 allocations granted would mean that the limit never
            // reached the library, and the loop would have tested nothing.
            EXPECT_GT(granted, 0);
            EXPECT_EQ(count, static_cast<int>(want.size()));
        }
        clean_lines(lines);
        // The same handle is searched again, now with memory, so leftovers of the broken search
        // would show up as a difference from the fresh result.
        expect_same(search(handle, &record), want);
        destroy_lsd(handle);
        if (!refused) break;
    }

    void* handle = nullptr;
    {
        // With nothing granted, creation itself must fail by returning null.
        test_support::AllocationsRunOutAfter exhaustion(0);
        handle = lsd_create();
    }
    EXPECT_EQ(handle, nullptr);
}

}  // namespace
