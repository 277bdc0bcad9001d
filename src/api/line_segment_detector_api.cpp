// The flat functions of the line segment detector: a LineSegmentGenerator behind an
// opaque handle, run on host records, results handed back as a C-heap array.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "api/ovelin.h"
#include "common/image/image.h"
#include "geometric/lines/line_segment_generator.h"

static_assert(sizeof(LineSegmentCApi) == 56, "LineSegmentCApi: seven doubles");
static_assert(offsetof(LineSegmentCApi, width) == 32 && offsetof(LineSegmentCApi, log_nfa) == 48,
              "LineSegmentCApi: x1, y1, x2, y2, width, p, log_nfa");

namespace {

// A binary record as grey: black 0, white 255.
geometric::ImageObject<unsigned char> grey_from_binary(const ImageCApi& record) {
    const std::uint32_t width = static_cast<std::uint32_t>(record.width);
    const std::uint32_t height = static_cast<std::uint32_t>(record.height);
    const std::size_t stride = static_cast<std::size_t>(common::bytes_per_line_of(common::IMAGE_BINARY, record.width));
    geometric::ImageObject<unsigned char> grey(width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* bits = record.data + y * stride;
        unsigned char* out = grey.row(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            out[x] = (bits[x >> 3] & (0x80u >> (x & 7u))) != 0 ? 0 : 255;
        }
    }
    return grey;
}

std::vector<geometric::LineSegmentRect> detect(geometric::LineSegmentGenerator& detector, const ImageCApi& record) {
    std::vector<geometric::LineSegmentRect> segments;
    if (record.data == nullptr || record.width < 2 || record.height < 2) return segments;
    if (record.is_binary != 0) {
        detector.generate_line_segments(grey_from_binary(record), segments);
    } else {
        const geometric::ImageObject<unsigned char> grey(static_cast<std::uint32_t>(record.width),
                                                         static_cast<std::uint32_t>(record.height), record.data);
        detector.generate_line_segments(grey, segments);
    }
    return segments;
}

}  // namespace

extern "C" {

OVELIN_API void* lsd_create(void) { return new geometric::LineSegmentGenerator(); }

OVELIN_API void destroy_lsd(void* handle) { delete static_cast<geometric::LineSegmentGenerator*>(handle); }

OVELIN_API LineSegmentCApi* search_for_line_segments(void* handle, const ImageCApi* image, int* count) {
    if (count == nullptr) return nullptr;
    *count = 0;
    std::vector<geometric::LineSegmentRect> segments;
    if (handle != nullptr && image != nullptr) {
        segments = detect(*static_cast<geometric::LineSegmentGenerator*>(handle), *image);
    }
    auto* lines = static_cast<LineSegmentCApi*>(std::malloc(segments.size() * sizeof(LineSegmentCApi)));
    if (lines == nullptr && !segments.empty()) throw std::bad_alloc();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const geometric::LineSegmentRect& s = segments[i];
        lines[i] = LineSegmentCApi{s.x1, s.y1, s.x2, s.y2, s.width, s.p, s.log_nfa};
    }
    *count = static_cast<int>(segments.size());
    return lines;
}

OVELIN_API void clean_lines(LineSegmentCApi* lines) { std::free(lines); }
}
