#include "geometric/components/binary_stroke.h"

#include <algorithm>

namespace geometric {

BinaryStroke::BinaryStroke() : pixel_count(0) {}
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
        other.runs.clear();
        box = other.box;
    }
    return *this;
}

BinaryStroke::~BinaryStroke() = default;

void BinaryStroke::init(const BinaryRun* run, int row, bool keep) {
    box = Geobox<int>(run->last, row, run->first, row);
    pixel_count = run->last - run->first + 1;
    runs.clear();
    if (keep) runs.emplace_back(run, row);
}

void BinaryStroke::update(const BinaryRun* run, int row, bool keep) {
    box.maxY_ = row;
    box.maxX_ = std::max(box.maxX_, run->last);
    box.minX_ = std::min(box.minX_, run->first);
    pixel_count += run->last - run->first + 1;
    if (keep) runs.emplace_back(run, row);
}

}  // namespace geometric
