/*
 * Routes heap requests through one process-wide table of function pointers. An entry point passes
 * its slot the caller's arguments plus the default function; the initial forwarders simply call
 * that default, so a replacement hook can wrap it or skip it. Slots are read and written without a
 * lock, so a setter must not run while another thread uses them. Plain and aligned blocks differ
 * in layout and must return through their own free function.
 */
#include "common/image/allocation_hooks.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace common {
namespace {

// The aligned block keeps the address of its plain block in the pointer-sized word just
// below the address it returns, so the alignment is at least one such word.
constexpr std::size_t kBackPointerSize = sizeof(void*);
static_assert(kBackPointerSize == sizeof(std::uintptr_t), "back-pointer word must hold an address");
// default_aligned_free uses this size minus one as a bit mask, and small alignments are raised to
// this size, so both need a power of two.
static_assert((kBackPointerSize & (kBackPointerSize - 1)) == 0, "back-pointer word must be a power of two");

void* forward_malloc(std::size_t size, MallocFunction fallback) { return fallback(size); }
void* forward_aligned_malloc(std::size_t size, std::size_t alignment, AlignedMallocFunction fallback) {
    return fallback(size, alignment);
}
void forward_notify(void* value, NotifyFunction fallback) { fallback(value); }
void forward_free(void* pointer, FreeFunction fallback) { fallback(pointer); }
void* forward_realloc(void* pointer, std::size_t size, ReallocFunction fallback) { return fallback(pointer, size); }
void* forward_calloc(std::size_t count, std::size_t size, CallocFunction fallback) { return fallback(count, size); }

void* runtime_malloc(std::size_t size) { return std::malloc(size); }
void runtime_free(void* pointer) { std::free(pointer); }
void* runtime_realloc(void* pointer, std::size_t size) { return std::realloc(pointer, size); }
void* runtime_calloc(std::size_t count, std::size_t size) { return std::calloc(count, size); }
// Default for both notify slots: a notification has no effect until a hook is installed.
void do_nothing(void*) {}

// The entry points call a slot without testing it, so none may be set to null. Both free slots can
// share forward_free because the default passed in tells them apart.
struct HookTable {
    MallocHook malloc_hook = forward_malloc;
    AlignedMallocHook aligned_malloc_hook = forward_aligned_malloc;
    NotifyHook notify_hook = forward_notify;
    FreeHook free_hook = forward_free;
    FreeHook aligned_free_hook = forward_free;
    NotifyHook notify_nonnull_hook = forward_notify;
    ReallocHook realloc_hook = forward_realloc;
    CallocHook calloc_hook = forward_calloc;
};

// Constant-initialised, so operator new may use it before any dynamic initialisation.
HookTable hooks;

}  // namespace

void* default_aligned_malloc(std::size_t size, std::size_t alignment) {
    // A power of two shares no bit with itself minus one: 32 & 31 is 0, while 24 & 23 is 16 and is
    // refused.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
        errno = EINVAL;
        return nullptr;
    }
    if (alignment < kBackPointerSize) alignment = kBackPointerSize;
    // Room for the back pointer plus the worst rounding loss. With 8-byte pointers, alignment 32
    // and a block at 1008, overhead is 39, start is 1047 and the result is 1024, with the back
    // pointer at 1016, still inside the block.
    const std::size_t overhead = alignment + kBackPointerSize - 1;
    // Without this test the sum could wrap and a tiny block would be returned for a huge request.
    if (size > SIZE_MAX - overhead) return nullptr;
    void* block = std::malloc(size + overhead);
    if (block == nullptr) return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block) + overhead;
    const std::uintptr_t aligned = start & ~static_cast<std::uintptr_t>(alignment - 1);
    std::memcpy(reinterpret_cast<void*>(aligned - kBackPointerSize), &block, sizeof block);
    return reinterpret_cast<void*>(aligned);
}

// Reads the word below the pointer, so null must not get here; hooked_aligned_free filters it out.
void default_aligned_free(void* pointer) {
    std::uintptr_t address = reinterpret_cast<std::uintptr_t>(pointer);
    // Changes nothing for a pointer from default_aligned_malloc, which is aligned to at least one
    // word.
    address &= ~static_cast<std::uintptr_t>(kBackPointerSize - 1);
    void* block = nullptr;
    std::memcpy(&block, reinterpret_cast<void*>(address - kBackPointerSize), sizeof block);
    std::free(block);
}

void* hooked_malloc(std::size_t size) { return hooks.malloc_hook(size, runtime_malloc); }

void* hooked_aligned_malloc(std::size_t size, std::size_t alignment) {
    return hooks.aligned_malloc_hook(size, alignment, default_aligned_malloc);
}

void hooked_notify(void* value) { hooks.notify_hook(value, do_nothing); }

void hooked_free(void* pointer) {
    if (pointer == nullptr) return;
    hooks.free_hook(pointer, runtime_free);
}

void hooked_aligned_free(void* pointer) {
    if (pointer == nullptr) return;
    hooks.aligned_free_hook(pointer, default_aligned_free);
}

// Unlike hooked_notify, which passes null on to its slot.
void hooked_notify_nonnull(void* value) {
    if (value == nullptr) return;
    hooks.notify_nonnull_hook(value, do_nothing);
}

void* hooked_realloc(void* pointer, std::size_t size) { return hooks.realloc_hook(pointer, size, runtime_realloc); }

void* hooked_calloc(std::size_t count, std::size_t size) { return hooks.calloc_hook(count, size, runtime_calloc); }

MallocHook get_malloc_hook() { return hooks.malloc_hook; }
MallocHook set_malloc_hook(MallocHook hook) { return hooks.malloc_hook = hook; }
AlignedMallocHook get_aligned_malloc_hook() { return hooks.aligned_malloc_hook; }
AlignedMallocHook set_aligned_malloc_hook(AlignedMallocHook hook) { return hooks.aligned_malloc_hook = hook; }
NotifyHook get_notify_hook() { return hooks.notify_hook; }
NotifyHook set_notify_hook(NotifyHook hook) { return hooks.notify_hook = hook; }
FreeHook get_free_hook() { return hooks.free_hook; }
FreeHook set_free_hook(FreeHook hook) { return hooks.free_hook = hook; }
FreeHook get_aligned_free_hook() { return hooks.aligned_free_hook; }
FreeHook set_aligned_free_hook(FreeHook hook) { return hooks.aligned_free_hook = hook; }
NotifyHook get_notify_nonnull_hook() { return hooks.notify_nonnull_hook; }
NotifyHook set_notify_nonnull_hook(NotifyHook hook) { return hooks.notify_nonnull_hook = hook; }
ReallocHook get_realloc_hook() { return hooks.realloc_hook; }
ReallocHook set_realloc_hook(ReallocHook hook) { return hooks.realloc_hook = hook; }
CallocHook get_calloc_hook() { return hooks.calloc_hook; }
CallocHook set_calloc_hook(CallocHook hook) { return hooks.calloc_hook = hook; }

}  // namespace common
