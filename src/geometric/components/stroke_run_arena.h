// StrokeRunArena: the storage of the strokes' run lists while one page is labelled, and
// StrokeRunAllocator, the allocator through which the lists draw from it.
//
// A page has tens of thousands of strokes whose lists grow row by row, all at once; drawing
// them from a few large blocks that are released together when the calculator drops its
// blobs saves a heap allocation and a free for every step of their growth. A list without an
// arena (a stroke made on its own, or any copy) uses the heap.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

class OVELIN_API StrokeRunArena {
public:
    StrokeRunArena();
    ~StrokeRunArena();
    StrokeRunArena(const StrokeRunArena&) = delete;
    StrokeRunArena& operator=(const StrokeRunArena&) = delete;

    // bytes of storage at a multiple of alignment (a power of two, at most that of any type),
    // valid until clear or destruction.
    void* allocate(std::size_t bytes, std::size_t alignment);
    // Makes the next bytes of allocations (of alignment 1) come from one block of exactly that
    // size, unless the current block has room for them; later allocations go on as usual.
    void reserve(std::size_t bytes);
    // Releases every block; nothing allocated before may be used afterwards.
    void clear();

private:
    // A new block of size bytes becomes the current one.
    void start_block(std::size_t size);

    std::vector<void*> blocks;
    unsigned char* cursor;
    unsigned char* limit;
    std::size_t next_block;
};

template <typename T>
class StrokeRunAllocator {
public:
    using value_type = T;
    // Copies of a list never share the arena: they live on the heap.
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::false_type;
    using propagate_on_container_swap = std::true_type;

    StrokeRunAllocator() noexcept : arena(nullptr) {}
    explicit StrokeRunAllocator(StrokeRunArena* source) noexcept : arena(source) {}
    template <typename U>
    StrokeRunAllocator(const StrokeRunAllocator<U>& other) noexcept : arena(other.arena) {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(arena != nullptr ? arena->allocate(bytes, alignof(T)) : ::operator new(bytes));
    }
    // Arena storage goes back with the arena.
    void deallocate(T* p, std::size_t) noexcept {
        if (arena == nullptr) ::operator delete(p);
    }
    // Entries made without a value are default-initialised, so a list grown by resize holds
    // them unset until they are written.
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    StrokeRunAllocator select_on_container_copy_construction() const { return StrokeRunAllocator(); }

    template <typename U>
    bool operator==(const StrokeRunAllocator<U>& other) const noexcept {
        return arena == other.arena;
    }
    template <typename U>
    bool operator!=(const StrokeRunAllocator<U>& other) const noexcept {
        return arena != other.arena;
    }

    StrokeRunArena* arena;
};

}  // namespace geometric
