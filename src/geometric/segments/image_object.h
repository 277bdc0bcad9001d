// The line segment detector's own image holder: a flat, unpadded array of T shared by
// reference count, with its width and height.
//
// The detector works on ImageObject<unsigned char> inputs and ImageObject<double> working
// images (gradient angles and magnitudes) rather than on common::Image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include <sys/mman.h>

#include <boost/shared_array.hpp>

#include "common/image/allocation_hooks.h"

namespace geometric {

template <typename T>
class ImageObject {
public:
    ImageObject() : pixels_(nullptr), width_(0), height_(0) {}

    // With null data: allocates width x height elements through the allocation hooks, left
    // uninitialised, freed by the last copy; throws std::bad_alloc when that fails. With data:
    // wraps the caller's buffer, which is never freed.
    ImageObject(std::uint32_t width, std::uint32_t height, T* data = nullptr)
        : pixels_(data), width_(width), height_(height) {
        if (data != nullptr) return;
        const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(T);
        void* block = common::hooked_malloc(bytes == 0 ? 1 : bytes);
        if (block == nullptr) throw std::bad_alloc();
        pixels_ = static_cast<T*>(block);
        holder_.reset(pixels_, &free_block);
        advise_huge_pages(block, bytes);
    }

    T* data() const { return pixels_; }
    T* row(std::uint32_t y) const { return pixels_ + static_cast<std::size_t>(y) * width_; }
    T& at(std::uint32_t x, std::uint32_t y) const { return pixels_[x + static_cast<std::size_t>(y) * width_]; }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    // True when this object (or a copy of it) owns its buffer.
    bool owns_data() const { return holder_.get() != nullptr; }

private:
    static void free_block(T* block) { common::hooked_free(block); }
    // The detector reads its working images in region order, all over the image; huge pages
    // spare it most TLB misses and page faults. Only the whole 2 MiB pages inside the block
    // are advised; the advice is a hint and its failure is harmless.
    static void advise_huge_pages(void* block, std::size_t bytes) {
        constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
        if (bytes < 4 * kHugePage) return;
        const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
        const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kHugePage - 1);
        if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }

    boost::shared_array<T> holder_;
    T* pixels_;
    std::uint32_t width_;
    std::uint32_t height_;
};

// Asks the cache for the element offset places from base, which may lie outside the image:
// the address is formed as an integer and never dereferenced.
template <typename T>
inline void prefetch_element(const T* base, long offset) {
    __builtin_prefetch(reinterpret_cast<const void*>(
        reinterpret_cast<std::uintptr_t>(base) + static_cast<std::uintptr_t>(offset * static_cast<long>(sizeof(T)))));
}

}  // namespace geometric
