// Replaceable allocation hooks: every heap block of the library passes through them.
//
// Eight process-wide slots (allocate, aligned allocate, a notify hook, free, aligned free, a
// second notify hook, reallocate, zeroed allocate). Each hooked entry point calls its slot
// with its own arguments and the default implementation; every slot starts as a function
// that simply calls that default. The library's operator new/delete and the image buffers
// allocate here. The setters are for tests and embedders; the library never calls them.
#pragma once

#include <cstddef>

namespace common {

using MallocFunction = void* (*)(std::size_t size);
using AlignedMallocFunction = void* (*)(std::size_t size, std::size_t alignment);
using NotifyFunction = void (*)(void* value);
using FreeFunction = void (*)(void* pointer);
using ReallocFunction = void* (*)(void* pointer, std::size_t size);
using CallocFunction = void* (*)(std::size_t count, std::size_t size);

using MallocHook = void* (*)(std::size_t size, MallocFunction fallback);
using AlignedMallocHook = void* (*)(std::size_t size, std::size_t alignment, AlignedMallocFunction fallback);
using NotifyHook = void (*)(void* value, NotifyFunction fallback);
using FreeHook = void (*)(void* pointer, FreeFunction fallback);
using ReallocHook = void* (*)(void* pointer, std::size_t size, ReallocFunction fallback);
using CallocHook = void* (*)(std::size_t count, std::size_t size, CallocFunction fallback);

// Hooked entry points. They return what their slot returns (null included); only
// operator new turns null into std::bad_alloc.
void* hooked_malloc(std::size_t size);
// Alignment must be a power of two (else null with errno EINVAL); below the pointer size it
// is raised to the pointer size. Release with hooked_aligned_free only.
void* hooked_aligned_malloc(std::size_t size, std::size_t alignment);
void hooked_notify(void* value);
void hooked_free(void* pointer);          // null returns without calling the slot
void hooked_aligned_free(void* pointer);  // null returns without calling the slot
void hooked_notify_nonnull(void* value);  // null returns without calling the slot
void* hooked_realloc(void* pointer, std::size_t size);
void* hooked_calloc(std::size_t count, std::size_t size);

// The defaults the slots fall back on.
void* default_aligned_malloc(std::size_t size, std::size_t alignment);
void default_aligned_free(void* pointer);

// Slot getters and setters; a setter stores the hook and returns it.
MallocHook get_malloc_hook();
MallocHook set_malloc_hook(MallocHook hook);
AlignedMallocHook get_aligned_malloc_hook();
AlignedMallocHook set_aligned_malloc_hook(AlignedMallocHook hook);
NotifyHook get_notify_hook();
NotifyHook set_notify_hook(NotifyHook hook);
FreeHook get_free_hook();
FreeHook set_free_hook(FreeHook hook);
FreeHook get_aligned_free_hook();
FreeHook set_aligned_free_hook(FreeHook hook);
NotifyHook get_notify_nonnull_hook();
NotifyHook set_notify_nonnull_hook(NotifyHook hook);
ReallocHook get_realloc_hook();
ReallocHook set_realloc_hook(ReallocHook hook);
CallocHook get_calloc_hook();
CallocHook set_calloc_hook(CallocHook hook);

}  // namespace common
