// NoDeletePoolAllocator: a pool of elements that never move, and its iterator.
//
// Elements are made at the end of the last block; a full block gets a successor with twice
// its capacity (10, 20, 40, ...). Nothing is freed one by one, so plain pointers to elements
// (the links of the component chains, the callers' blob records) stay valid until the pool is
// cleared or destroyed. Pool order is block by block, element by element: creation order.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <utility>
#include <vector>

namespace geometric {

template <typename T>
class NoDeletePoolAllocatorIterator;

template <typename T>
class NoDeletePoolAllocator {
public:
    using Block = std::vector<T>;
    using BlockList = std::list<Block>;

    explicit NoDeletePoolAllocator(std::size_t first_capacity = 10) : first_capacity_(first_capacity) { clear(); }
    NoDeletePoolAllocator(const NoDeletePoolAllocator&) = delete;
    NoDeletePoolAllocator& operator=(const NoDeletePoolAllocator&) = delete;

    // An element made from args at the end of the pool.
    template <typename... Args>
    T* allocate(Args&&... args) {
        Block* last = &blocks_.back();
        if (last->size() == last->capacity()) {
            Block fresh;
            fresh.reserve(2 * last->size());
            blocks_.push_back(std::move(fresh));
            last = &blocks_.back();
        }
        last->emplace_back(std::forward<Args>(args)...);
        return &last->back();
    }

    // Destroys every element and keeps one empty block of the first capacity; allocates only
    // when the pool has no block yet (in its constructor).
    void clear() {
        if (blocks_.empty()) {
            Block first;
            first.reserve(first_capacity_);
            blocks_.push_back(std::move(first));
            return;
        }
        blocks_.erase(std::next(blocks_.begin()), blocks_.end());
        blocks_.front().clear();
    }

    bool first_block_empty() const { return blocks_.front().empty(); }
    std::size_t block_count() const { return blocks_.size(); }

    NoDeletePoolAllocatorIterator<T> begin() {
        return NoDeletePoolAllocatorIterator<T>(blocks_.begin(), blocks_.end());
    }
    NoDeletePoolAllocatorIterator<T> end() { return NoDeletePoolAllocatorIterator<T>(blocks_.end(), blocks_.end()); }

private:
    std::size_t first_capacity_;
    BlockList blocks_;
};

// Walks every element of a pool in pool order.
template <typename T>
class NoDeletePoolAllocatorIterator {
public:
    using BlockIterator = typename NoDeletePoolAllocator<T>::BlockList::iterator;

    NoDeletePoolAllocatorIterator() : element(nullptr), block_end(nullptr) {}
    // At the first element of the block at position; the end when position is the list's end.
    NoDeletePoolAllocatorIterator(BlockIterator position, BlockIterator list_end)
        : element(nullptr), block_end(nullptr), block(position), blocks_end(list_end) {
        enter_block();
    }

    NoDeletePoolAllocatorIterator& operator++() {
        ++element;
        if (element == block_end) {
            ++block;
            enter_block();
        }
        return *this;
    }

    T& operator*() const { return *element; }
    T* operator->() const { return element; }
    bool is_end() const { return block == blocks_end; }

    // Two ends are equal, an end and a non-end are not, otherwise the elements decide.
    bool operator==(const NoDeletePoolAllocatorIterator& other) const {
        if (is_end() || other.is_end()) return is_end() && other.is_end();
        return element == other.element;
    }
    bool operator!=(const NoDeletePoolAllocatorIterator& other) const { return !(*this == other); }

private:
    void enter_block() {
        if (block == blocks_end) {
            element = nullptr;
            block_end = nullptr;
            return;
        }
        element = block->data();
        block_end = element + block->size();
        if (element == block_end) {  // only an empty first block
            block = blocks_end;
            element = nullptr;
            block_end = nullptr;
        }
    }

    T* element;
    T* block_end;
    BlockIterator block;
    BlockIterator blocks_end;
};

}  // namespace geometric
