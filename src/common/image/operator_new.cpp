// The library's global operator new and delete, routed through the allocation hooks.
// The linker's version script keeps these symbols local to the shared library.
#include <cstddef>
#include <new>

#include "common/image/allocation_hooks.h"

namespace {

void* allocate_or_throw(std::size_t size) {
    // A zero size asks for one byte: malloc may answer zero with null, which would pass for
    // failure here.
    void* block = common::hooked_malloc(size == 0 ? 1 : size);
    // Plain new must not return null; no new-handler is tried before throwing.
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

// Failure goes back as null, since an exception leaving a noexcept function ends the program.
void* allocate_or_null(std::size_t size) noexcept { return common::hooked_malloc(size == 0 ? 1 : size); }

}  // namespace

void* operator new(std::size_t size) { return allocate_or_throw(size); }
void* operator new[](std::size_t size) { return allocate_or_throw(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate_or_null(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate_or_null(size); }

// Every new form above draws from hooked_malloc, so every delete form must end in hooked_free.
void operator delete(void* pointer) noexcept { common::hooked_free(pointer); }
void operator delete[](void* pointer) noexcept { common::hooked_free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { common::hooked_free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { common::hooked_free(pointer); }
// Called when a constructor throws inside a nothrow new expression.
void operator delete(void* pointer, const std::nothrow_t&) noexcept { common::hooked_free(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { common::hooked_free(pointer); }
