// The flat functions of the line segment detector: a LineSegmentGenerator behind an
// opaque handle, run on host records, results handed back as a C-heap array.
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "api/image_c_api_transformer.h"
#include "api/ovelin.h"
#include "api/without_exceptions.h"
#include "common/image/image.h"
#include "geometric/segments/line_segment_generator.h"

static_assert(sizeof(LineSegmentCApi) == 56, "LineSegmentCApi: seven doubles");
// The host reads the array by fixed offsets: four doubles precede width (4 * 8 = 32) and six
// precede log_nfa (6 * 8 = 48).
static_assert(offsetof(LineSegmentCApi, width) == 32 && offsetof(LineSegmentCApi, log_nfa) == 48,
              "LineSegmentCApi: x1, y1, x2, y2, width, p, log_nfa");

namespace {

std::vector<geometric::LineSegmentRect> detect(geometric::LineSegmentGenerator& detector, const ImageCApi& record) {
    std::vector<geometric::LineSegmentRect> segments;
    // Refusing sides below 2 here also keeps negative values from becoming huge unsigned sizes in
    // the casts below.
    if (record.data == nullptr || record.width < 2 || record.height < 2) return segments;
    if (record.is_binary != 0) {
        // Black 0, white 255.
        common::BasicImage binary, grey;
        ovelin::ImageCApiTransformer::transform_c_api_image_to_image(record, binary);
        // The detector takes one byte a pixel while a binary row packs eight pixels into one, so
        // it runs on an expanded image, which must live until the call returns.
        grey.assign_gray_from_binary(binary);
        detector.generate_line_segments(geometric::ImageObject<unsigned char>(static_cast<std::uint32_t>(grey.width()),
                                                                              static_cast<std::uint32_t>(grey.height()),
                                                                              grey.data()),
                                        segments);
    } else {
        // A grey record goes to the detector without the transformer, so its byte limit does not
        // apply: 70000 x 70000 pixels, 4.9e9 bytes, would exceed it.
        const geometric::ImageObject<unsigned char> grey(static_cast<std::uint32_t>(record.width),
                                                         static_cast<std::uint32_t>(record.height), record.data);
        detector.generate_line_segments(grey, segments);
    }
    return segments;
}

LineSegmentCApi* search(void* handle, const ImageCApi* image, int* count) {
    std::vector<geometric::LineSegmentRect> segments;
    if (handle != nullptr && image != nullptr) {
        segments = detect(*static_cast<geometric::LineSegmentGenerator*>(handle), *image);
    }
    // Detection, which may throw, has finished by now, so no exception can leak this array. Three
    // segments take 3 * 56 = 168 bytes.
    auto* lines = static_cast<LineSegmentCApi*>(std::malloc(segments.size() * sizeof(LineSegmentCApi)));
    // malloc(0) may return null, so null means failure only when there are segments to copy;
    // *count is then still the caller's 0.
    if (lines == nullptr && !segments.empty()) return nullptr;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const geometric::LineSegmentRect& s = segments[i];
        // The values are matched by position, so their order must follow the fields of
        // LineSegmentCApi.
        lines[i] = LineSegmentCApi{s.x1, s.y1, s.x2, s.y2, s.width, s.p, s.log_nfa};
    }
    *count = static_cast<int>(segments.size());
    return lines;
}

}  // namespace

extern "C" {

OVELIN_API void* lsd_create(void) {
    return ovelin::without_exceptions(static_cast<void*>(nullptr),
                                      [] { return static_cast<void*>(new geometric::LineSegmentGenerator()); });
}

// The cast must name the type lsd_create allocated, since a void pointer carries none for delete.
OVELIN_API void destroy_lsd(void* handle) { delete static_cast<geometric::LineSegmentGenerator*>(handle); }

OVELIN_API LineSegmentCApi* search_for_line_segments(void* handle, const ImageCApi* image, int* count) {
    if (count == nullptr) return nullptr;
    *count = 0;
    // *count is already 0 here, so an exception inside search yields null with a matching count.
    return ovelin::without_exceptions(static_cast<LineSegmentCApi*>(nullptr),
                                      [&] { return search(handle, image, count); });
}

OVELIN_API void clean_lines(LineSegmentCApi* lines) { std::free(lines); }
}
