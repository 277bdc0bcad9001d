/*
 * Gathers each row's runs in one reused working list, then packs them into shared blocks and keeps
 * a row object that borrows its stretch. The blocks own that memory, so they must last as long as
 * any row still borrowing from them. Copies get storage per row, while moves hand over rows and
 * blocks together.
 */
#include "geometric/components/runs_in_image.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#include "common/image/geometricexception.h"
#include "geometric/components/components_messages.h"

namespace geometric {

RunsInImage::RunsInImage() = default;

namespace {

// Blocks of runs grow with the rows formulated so far, to at most kLargestBlock runs.
constexpr std::size_t kFirstBlock = 512;
constexpr std::size_t kLargestBlock = 128 * 1024;

}  // namespace

RunsInImage::RunsInImage(const common::Image& image) {
    const int height = image.height();
    const int width = image.width();
    if (height <= 0) return;
    const common::ImageType type = image.image_type();
    if (type != common::IMAGE_BINARY && type != common::IMAGE_GRAY)
        throw Geometricexception(components_messages::kRunsNeedBinaryOrGrey);
    // Growing the vector later would copy the lent rows into storage of their own, so room for all
    // rows is made first.
    lines.reserve(static_cast<std::size_t>(height));
    RunsInLine working;
    const int start_bit = type == common::IMAGE_BINARY ? image.bit_offset() : 0;
    // Without this room formulate_runs passes over its vector scan and reads the row word by word.
    if (type == common::IMAGE_BINARY) working.reserve(RunsInLine::scan_room(width));
    BinaryRun* free_runs = nullptr;  // the unused end of the last block
    std::size_t free_count = 0;
    std::size_t formulated = 0;
    for (int y = 0; y < height; ++y) {
        if (type == common::IMAGE_BINARY) working.formulate_runs(image.row(y), start_bit, width);
        else working.formulate_gray_runs(image.row(y), 0, width);
        const std::size_t count = static_cast<std::size_t>(working.size());
        if (count > free_count) {
            // With 3000 runs so far and a row of 40 that no longer fits, the new block holds 3000;
            // the old block's tail stays unused.
            const std::size_t size = std::max({count, std::min(formulated, kLargestBlock), kFirstBlock});
            // Makes room first, so emplace_back cannot throw and leak the new block.
            blocks.reserve(blocks.size() + 1);
            blocks.emplace_back(static_cast<BinaryRun*>(::operator new(size * sizeof(BinaryRun))));
            free_runs = blocks.back().get();
            free_count = size;
        }
        std::copy(working.begin(), working.end(), free_runs);
        lines.emplace_back(RunsInLine::Lent(count > 0 ? free_runs : nullptr, working.size()));
        free_runs += count;
        free_count -= count;
        formulated += count;
    }
}

RunsInImage::RunsInImage(const RunsInImage& other) : lines(other.lines) {}
RunsInImage::RunsInImage(RunsInImage&& other) noexcept
    : blocks(std::move(other.blocks)), lines(std::move(other.lines)) {
    other.lines.clear();
    other.blocks.clear();
}

RunsInImage& RunsInImage::operator=(const RunsInImage& other) {
    // Blocks stay, because a lent row with enough room is overwritten in place.
    if (this != &other) lines = other.lines;
    return *this;
}

RunsInImage& RunsInImage::operator=(RunsInImage&& other) noexcept {
    if (this != &other) {
        lines = std::move(other.lines);
        blocks = std::move(other.blocks);
        other.lines.clear();
        other.blocks.clear();
    }
    return *this;
}

RunsInImage::~RunsInImage() = default;

void RunsInImage::ReleaseBlock::operator()(BinaryRun* block) const noexcept { ::operator delete(block); }

}  // namespace geometric
