/*
 * Copies, moves and destroys a stroke's count, box and run list, with the moves written out so
 * that the stroke moved from ends with an empty list.
 */
#include "geometric/components/binary_stroke.h"

#include <utility>

namespace geometric {

BinaryStroke::BinaryStroke() : pixel_count(0) {}
BinaryStroke::BinaryStroke(StrokeRunArena* arena) : pixel_count(0), runs(StrokeRunAllocator<RunAtRow>(arena)) {}
BinaryStroke::BinaryStroke(const BinaryStroke& other) = default;
BinaryStroke::BinaryStroke(BinaryStroke&& other) noexcept
    : pixel_count(other.pixel_count), runs(std::move(other.runs)), box(other.box) {
    other.runs.clear();
}
BinaryStroke& BinaryStroke::operator=(const BinaryStroke& other) = default;

BinaryStroke& BinaryStroke::operator=(BinaryStroke&& other) noexcept {
    if (this != &other) {
        pixel_count = other.pixel_count;
        runs = std::move(other.runs);
        // Where two allocators differ and do not propagate, vector moves entry by entry and the
        // source keeps its length until cleared.
        other.runs.clear();
        box = other.box;
    }
    return *this;
}

BinaryStroke::~BinaryStroke() = default;

}  // namespace geometric
