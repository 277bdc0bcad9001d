#include "geometric/components/runs_in_image.h"

#include <utility>

#include "common/image/geometricexception.h"
#include "geometric/components/components_messages.h"

namespace geometric {

RunsInImage::RunsInImage() = default;

RunsInImage::RunsInImage(const common::Image& image) {
    const int height = image.height();
    const int width = image.width();
    if (height <= 0) return;
    const common::ImageType type = image.image_type();
    if (type != common::IMAGE_BINARY && type != common::IMAGE_GRAY)
        throw Geometricexception(components_messages::kRunsNeedBinaryOrGrey);
    lines.reserve(static_cast<std::size_t>(height));
    RunsInLine working;
    const int start_bit = type == common::IMAGE_BINARY ? image.bit_offset() : 0;
    if (type == common::IMAGE_BINARY) working.reserve(RunsInLine::scan_room(width));
    for (int y = 0; y < height; ++y) {
        if (type == common::IMAGE_BINARY) working.formulate_runs(image.row(y), start_bit, width);
        else working.formulate_gray_runs(image.row(y), 0, width);
        lines.push_back(working);
    }
}

RunsInImage::RunsInImage(const RunsInImage& other) = default;
RunsInImage::RunsInImage(RunsInImage&& other) noexcept : lines(std::move(other.lines)) { other.lines.clear(); }
RunsInImage& RunsInImage::operator=(const RunsInImage& other) = default;

RunsInImage& RunsInImage::operator=(RunsInImage&& other) noexcept {
    if (this != &other) {
        lines = std::move(other.lines);
        other.lines.clear();
    }
    return *this;
}

RunsInImage::~RunsInImage() = default;

}  // namespace geometric
