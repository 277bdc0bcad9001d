/*
 * Checks that global operator new and delete, the hooked allocation calls and the pixel buffers of
 * BasicImage go through replaceable hooks, and what callers see when a hook yields no memory.
 * Scoped guards swap the hooks: one records calls and sizes, the other makes allocation fail.
 * Results are copied to locals while a guard is alive and asserted once its scope has closed, so
 * gtest's own allocations do not mix with those under test. Further tests cover the aligned
 * allocator's layout and refusals and the calloc hook's setter and getter.
 */
#include "common/image/allocation_hooks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "common/image/image.h"
#include "support/allocation_guards.h"

namespace {

using test_support::FailingAllocations;
using test_support::RecordingAllocations;

// Keeps the compiler from pairing and eliding the allocation under test.
void* volatile sink = nullptr;

TEST(AllocationHooks, OperatorNewOfZeroAsksForOneByte) {
    std::size_t asked = 0;
    {
        RecordingAllocations recording;
        sink = ::operator new(0);
        // Read before the delete and before any assertion, because a further allocation in this
        // scope would replace the recorded size.
        asked = RecordingAllocations::last_size();
        ::operator delete(sink);
    }
    EXPECT_EQ(asked, 1u);
}

// Runs one allocation function with allocation failing and tells whether std::bad_alloc came out.
// Another exception type is not caught here and fails the test by itself. The guard ends on
// return, so the caller asserts with working allocation again.
bool throws_bad_alloc(void* (*allocate)(std::size_t)) {
    FailingAllocations failing;
    try {
        sink = allocate(64);
    } catch (const std::bad_alloc&) {
        return true;
    }
    return false;
}

TEST(AllocationHooks, OperatorNewThrowsBadAllocWhenTheHookReturnsNull) {
    EXPECT_TRUE(throws_bad_alloc([](std::size_t n) { return ::operator new[](n); }));
    EXPECT_TRUE(throws_bad_alloc([](std::size_t n) { return ::operator new(n); }));
}

TEST(AllocationHooks, DeletingNullNeverReachesTheFreeSlot) {
    // Starts at -1 so that a count that was never read cannot pass for zero.
    int frees = -1;
    {
        RecordingAllocations recording;
        ::operator delete(nullptr);
        common::hooked_free(nullptr);
        common::hooked_aligned_free(nullptr);
        frees = RecordingAllocations::frees();
    }
    EXPECT_EQ(frees, 0);
}

TEST(AllocationHooks, DeleteAndImageBuffersPassThroughTheHooks) {
    int mallocs = 0, frees = 0;
    {
        RecordingAllocations recording;
        { common::BasicImage image(4, 4, common::IMAGE_GRAY); }
        // The inner braces end the image's life before the counts are read, so its one buffer has
        // been both taken and given back by now.
        mallocs = RecordingAllocations::mallocs();
        frees = RecordingAllocations::frees();
    }
    EXPECT_EQ(mallocs, 1);
    EXPECT_EQ(frees, 1);
}

// Each row: the operation that allocates, and the text it must throw.
struct ImageFailureCase {
    const char* name;
    void (*operation)();
    const char* message;
};

// Source image of the copying cases. The function-local static is built on the first call, so once
// that has happened the cases can use it while allocation fails.
common::BasicImage& small_grey() {
    static common::BasicImage image(3, 5, common::IMAGE_GRAY);
    return image;
}

// Returns the text the operation threw, or null if it threw nothing. The pointer is used after the
// exception is gone, which needs text that outlives the throw, as a string literal does.
const char* thrown_text(void (*operation)()) {
    small_grey();  // built before the allocator fails
    const char* text = nullptr;
    try {
        // Declared inside the try block, so unwinding restores allocation before the handler runs.
        FailingAllocations failing;
        operation();
    } catch (const char* message) {
        text = message;
    }
    return text;
}

class ImageAllocationFailure : public ::testing::TestWithParam<ImageFailureCase> {};

TEST_P(ImageAllocationFailure, ThrowsItsMessageText) {
    const char* text = thrown_text(GetParam().operation);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ImageAllocationFailure,
    ::testing::Values(ImageFailureCase{"Sized", [] { common::BasicImage image(3, 5, common::IMAGE_GRAY); },
                                       "error while constructing image, could not allocate enough memory"},
                      ImageFailureCase{"Copy", [] { common::BasicImage copy(small_grey()); },
                                       "error while copying image, could not allocate enough memory"},
                      ImageFailureCase{"Assignment",
                                       [] {
    // The default constructor must not allocate, or it would throw here with a text other than the
    // one expected.
    common::BasicImage target;
    target = small_grey();
                                       },
                                       "error while copying image, could not allocate enough memory"},
                      ImageFailureCase{"Reset",
                                       [] {
    common::BasicImage target;
    target.reset(2, 2, common::IMAGE_RGB);
                                       },
                                       "error while reseting image, could not allocate enough memory"},
    ImageFailureCase{"Assign",
                     [] {
    // Unlike the assignment operator, assign() reports a failure with the same text as reset().
    common::BasicImage target;
    target.assign(small_grey());
                     },
                     "error while reseting image, could not allocate enough memory"},
    ImageFailureCase{"Converting", [] { common::BasicImage copy(static_cast<const common::Image&>(small_grey())); },
                     "error while copy-constructing image, could not allocate enough memory"}),
    [](const ::testing::TestParamInfo<ImageFailureCase>& info) { return std::string(info.param.name); });

TEST(AllocationHooks, FailedResetLeavesTheImageEmpty) {
    common::BasicImage image(2, 2, common::IMAGE_GRAY);
    bool threw = false;
    try {
        FailingAllocations failing;
        // Needs 100 bytes where the image holds 4, so the old buffer cannot serve and the
        // allocation has to happen.
        image.reset(10, 10, common::IMAGE_GRAY);
    } catch (const char*) {
        threw = true;
    }
    ASSERT_TRUE(threw);
    EXPECT_EQ(image.data(), nullptr);
    EXPECT_EQ(image.size_in_bytes(), 0u);
    // An image emptied by a failure must still accept a later reset.
    image.reset(1, 1, common::IMAGE_GRAY);
    EXPECT_NE(image.data(), nullptr);
}

TEST(AlignedAllocation, ReturnsAnAlignedBlockThatRemembersItsPlainBlock) {
    void* aligned = common::default_aligned_malloc(10, 16);
    ASSERT_NE(aligned, nullptr);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(aligned);
    EXPECT_EQ(address % 16, 0u);
    void* block = nullptr;
    // The word just below the aligned address holds the plain block's address. It is copied out
    // with memcpy rather than read through a cast pointer.
    std::memcpy(&block, reinterpret_cast<void*>(address - sizeof(void*)), sizeof block);
    const std::uintptr_t plain = reinterpret_cast<std::uintptr_t>(block);
    // The plain block starts at least one pointer word and at most alignment + 7 bytes below.
    EXPECT_LE(plain + sizeof(void*), address);
    // With 8-byte pointers the bound is 23 bytes. A plain address of 16k + 9 reaches 16k + 17
    // after the pointer word and rounds up to 16k + 32, exactly 23 above.
    EXPECT_GE(plain + 16 + sizeof(void*) - 1, address);
    std::memset(aligned, 0xAB, 10);  // the whole request is usable
    common::default_aligned_free(aligned);
}

TEST(AlignedAllocation, SmallAlignmentsAreRaisedToThePointerWord) {
    for (std::size_t alignment : {1u, 2u, 4u}) {
        void* p = common::hooked_aligned_malloc(5, alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % sizeof(void*), 0u);
        common::hooked_aligned_free(p);
    }
}

TEST(AlignedAllocation, RefusesAnAlignmentThatIsNotAPowerOfTwo) {
    // Cleared first so that an EINVAL left by an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(common::hooked_aligned_malloc(10, 3), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(common::hooked_aligned_malloc(10, 0), nullptr);
}

TEST(AlignedAllocation, RefusesASizeThatOverflows) {
    // With 8-byte pointers, adding the 23 spare bytes for alignment 16 would wrap the size round
    // to 18, and a tiny block would pass for a huge one.
    EXPECT_EQ(common::hooked_aligned_malloc(SIZE_MAX - 4, 16), nullptr);
}

TEST(AllocationHooks, SettersReturnTheHookAndGettersReadItBack) {
    // Read before the change because the setter returns the hook it has just installed, not the
    // one it replaced.
    const common::CallocHook original = common::get_calloc_hook();
    auto zeroed = [](std::size_t count, std::size_t size, common::CallocFunction fallback) {
        return fallback(count, size);
    };
    EXPECT_EQ(common::set_calloc_hook(zeroed), static_cast<common::CallocHook>(zeroed));
    EXPECT_EQ(common::get_calloc_hook(), static_cast<common::CallocHook>(zeroed));
    void* p = common::hooked_calloc(4, 4);
    ASSERT_NE(p, nullptr);
    // Byte 15 is the last of the 4 x 4 bytes, so the zeroing has to reach the end of the block.
    EXPECT_EQ(static_cast<unsigned char*>(p)[15], 0);
    p = common::hooked_realloc(p, 64);
    ASSERT_NE(p, nullptr);
    common::hooked_free(p);
    common::set_calloc_hook(original);
    common::hooked_notify(nullptr);
    common::hooked_notify_nonnull(nullptr);
}

}  // namespace
