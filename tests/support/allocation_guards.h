// Scoped replacements of the allocation hooks for tests: a failing allocator and a
// recording one. Each restores the previous hook when it leaves scope.
#pragma once

#include <cstddef>

#include "common/image/allocation_hooks.h"

namespace test_support {

// (The setters return the hook they store, so the previous one is read first.)
// While alive, every hooked allocation returns null. Keep the scope to the statement under
// test: the test framework allocates through the same hook.
class FailingAllocations {
public:
    FailingAllocations() : previous_(common::get_malloc_hook()) { common::set_malloc_hook(&fail); }
    ~FailingAllocations() { common::set_malloc_hook(previous_); }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

private:
    static void* fail(std::size_t, common::MallocFunction) { return nullptr; }
    common::MallocHook previous_;
};

// While alive, the first `granted` hooked allocations succeed and every later one returns
// null, as when memory runs out part way through an operation; refused() tells whether one
// was refused. Keep the scope to the call under test.
class AllocationsRunOutAfter {
public:
    explicit AllocationsRunOutAfter(long granted) : previous_(common::get_malloc_hook()) {
        left() = granted;
        refused() = false;
        common::set_malloc_hook(&allocate);
    }
    ~AllocationsRunOutAfter() { common::set_malloc_hook(previous_); }
    AllocationsRunOutAfter(const AllocationsRunOutAfter&) = delete;
    AllocationsRunOutAfter& operator=(const AllocationsRunOutAfter&) = delete;

    static bool& refused() {
        static bool value = false;
        return value;
    }

private:
    static long& left() {
        static long value = 0;
        return value;
    }
    static void* allocate(std::size_t size, common::MallocFunction fallback) {
        if (left() <= 0) {
            refused() = true;
            return nullptr;
        }
        --left();
        return fallback(size);
    }
    common::MallocHook previous_;
};

// While alive, records the size of the last allocation and counts frees through the hooks.
class RecordingAllocations {
public:
    RecordingAllocations() : previous_malloc_(common::get_malloc_hook()), previous_free_(common::get_free_hook()) {
        common::set_malloc_hook(&record_malloc);
        common::set_free_hook(&record_free);
        last_size() = 0;
        mallocs() = 0;
        frees() = 0;
    }
    ~RecordingAllocations() {
        common::set_malloc_hook(previous_malloc_);
        common::set_free_hook(previous_free_);
    }
    RecordingAllocations(const RecordingAllocations&) = delete;
    RecordingAllocations& operator=(const RecordingAllocations&) = delete;

    static std::size_t& last_size() {
        static std::size_t value = 0;
        return value;
    }
    static int& mallocs() {
        static int value = 0;
        return value;
    }
    static int& frees() {
        static int value = 0;
        return value;
    }

private:
    static void* record_malloc(std::size_t size, common::MallocFunction fallback) {
        last_size() = size;
        ++mallocs();
        return fallback(size);
    }
    static void record_free(void* pointer, common::FreeFunction fallback) {
        ++frees();
        fallback(pointer);
    }
    common::MallocHook previous_malloc_;
    common::FreeHook previous_free_;
};

}  // namespace test_support
