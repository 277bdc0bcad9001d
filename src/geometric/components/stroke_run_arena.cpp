/*
 * Hands out storage by moving a cursor through the current heap block. A request that does not fit
 * opens a new block and leaves the rest of the old one unused; sizes double from 16 KiB up to 4
 * MiB, or more for a larger request. Clearing frees all blocks and starts again at the smallest
 * size.
 */
#include "geometric/components/stroke_run_arena.h"

#include <algorithm>
#include <cstdint>

namespace geometric {

namespace {

constexpr std::size_t kFirstBlock = 16 * 1024;
constexpr std::size_t kLargestBlock = 4 * 1024 * 1024;

}  // namespace

StrokeRunArena::StrokeRunArena() : cursor(nullptr), limit(nullptr), next_block(kFirstBlock) {}

StrokeRunArena::~StrokeRunArena() { clear(); }

void StrokeRunArena::start_block(std::size_t size) {
    // Room in the list comes first, so that push_back cannot throw and leak the new block.
    blocks.reserve(blocks.size() + 1);
    unsigned char* block = static_cast<unsigned char*>(::operator new(size));
    blocks.push_back(block);
    cursor = block;
    limit = block + size;
}

void StrokeRunArena::reserve(std::size_t bytes) {
    if (static_cast<std::size_t>(limit - cursor) < bytes) start_block(bytes);
}

void* StrokeRunArena::allocate(std::size_t bytes, std::size_t alignment) {
    // Bytes up to the next multiple of alignment: an address ending in 5 with alignment 8 skips 3.
    std::size_t skip = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(cursor)) & (alignment - 1);
    if (static_cast<std::size_t>(limit - cursor) < skip + bytes) {
        start_block(std::max(next_block, bytes));
        next_block = std::min(2 * next_block, kLargestBlock);
        skip = 0;  // a new block is aligned for any type
    }
    cursor += skip;
    void* result = cursor;
    cursor += bytes;
    return result;
}

void StrokeRunArena::clear() {
    for (void* block : blocks) ::operator delete(block);
    blocks.clear();
    cursor = nullptr;
    limit = nullptr;
    next_block = kFirstBlock;
}

}  // namespace geometric
