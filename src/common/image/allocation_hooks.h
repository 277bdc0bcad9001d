// Replaceable allocation hooks: every heap block of the library passes through them.
//
// Eight process-wide slots (allocate, aligned allocate, a notify hook, free, aligned free, a
// second notify hook, reallocate, zeroed allocate). Each hooked entry point calls its slot
// with its own arguments and the default implementation; every slot starts as a function
// that simply calls that default. The library's operator new/delete and the image buffers
// allocate here. All of it is exported: inline code of the exported classes allocates
// through the entry points, and a host may set the slots (the library itself never does),
// but only while no block of the library is alive, since a block must go back to the free
// function that matches the allocation that made it.
#pragma once

#include <cstddef>

#include "api/ovelin_export.h"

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
OVELIN_API void* hooked_malloc(std::size_t size);
// Alignment must be a power of two (else null with errno EINVAL); below the pointer size it
// is raised to the pointer size. Release with hooked_aligned_free only.
OVELIN_API void* hooked_aligned_malloc(std::size_t size, std::size_t alignment);
OVELIN_API void hooked_notify(void* value);
OVELIN_API void hooked_free(void* pointer);          // null returns without calling the slot
OVELIN_API void hooked_aligned_free(void* pointer);  // null returns without calling the slot
OVELIN_API void hooked_notify_nonnull(void* value);  // null returns without calling the slot
OVELIN_API void* hooked_realloc(void* pointer, std::size_t size);
OVELIN_API void* hooked_calloc(std::size_t count, std::size_t size);

// The defaults the slots fall back on.
OVELIN_API void* default_aligned_malloc(std::size_t size, std::size_t alignment);
OVELIN_API void default_aligned_free(void* pointer);

// Slot getters and setters; a setter stores the hook and returns it.
OVELIN_API MallocHook get_malloc_hook();
OVELIN_API MallocHook set_malloc_hook(MallocHook hook);
OVELIN_API AlignedMallocHook get_aligned_malloc_hook();
OVELIN_API AlignedMallocHook set_aligned_malloc_hook(AlignedMallocHook hook);
OVELIN_API NotifyHook get_notify_hook();
OVELIN_API NotifyHook set_notify_hook(NotifyHook hook);
OVELIN_API FreeHook get_free_hook();
OVELIN_API FreeHook set_free_hook(FreeHook hook);
OVELIN_API FreeHook get_aligned_free_hook();
OVELIN_API FreeHook set_aligned_free_hook(FreeHook hook);
OVELIN_API NotifyHook get_notify_nonnull_hook();
OVELIN_API NotifyHook set_notify_nonnull_hook(NotifyHook hook);
OVELIN_API ReallocHook get_realloc_hook();
OVELIN_API ReallocHook set_realloc_hook(ReallocHook hook);
OVELIN_API CallocHook get_calloc_hook();
OVELIN_API CallocHook set_calloc_hook(CallocHook hook);

}  // namespace common
