// The flat functions of the line segment detector: a LineSegmentGenerator behind an
// opaque handle, run on host records, results handed back as a C-heap array.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "api/image_c_api_transformer.h"
#include "api/ovelin.h"
#include "common/image/image.h"
#include "geometric/lines/line_segment_generator.h"

static_assert(sizeof(LineSegmentCApi) == 56, "LineSegmentCApi: seven doubles");
static_assert(offsetof(LineSegmentCApi, width) == 32 && offsetof(LineSegmentCApi, log_nfa) == 48,
              "LineSegmentCApi: x1, y1, x2, y2, width, p, log_nfa");

namespace {

// A binary record as grey: black 0, white 255.
void grey_from_binary(const ImageCApi& record, common::BasicImage& grey) {
    common::BasicImage binary;
    ovelin::ImageCApiTransformer::transform_c_api_image_to_image(record, binary);
    try {
        grey.assign_gray_from_binary(binary);
    } catch (const char*) {
        throw std::bad_alloc();
    }
}

std::vector<geometric::LineSegmentRect> detect(geometric::LineSegmentGenerator& detector, const ImageCApi& record) {
    std::vector<geometric::LineSegmentRect> segments;
    if (record.data == nullptr || record.width < 2 || record.height < 2) return segments;
    if (record.is_binary != 0) {
        common::BasicImage grey;
        grey_from_binary(record, grey);
        detector.generate_line_segments(
            geometric::ImageObject<unsigned char>(static_cast<std::uint32_t>(grey.width()),
                                                  static_cast<std::uint32_t>(grey.height()), grey.data()),
            segments);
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
