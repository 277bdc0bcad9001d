// A C++ host with its own operator new and delete runs the README example through the shared
// library alone. Its blocks carry a tag in front; deleting an untagged block (one the library
// allocated) stops the host, and a tagged block reaching the library's delete makes the C heap
// stop it. Either happens when the library's calls end up in the host's copies of the
// standard containers' code, or the host's in the library's.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "readme_example.h"

namespace {

constexpr std::size_t kHeader = 16;  // keeps the blocks aligned for any type
constexpr std::uint64_t kTag = 0x686f73742d6e6577;
int host_blocks = 0;

void* host_allocate(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, &kTag, sizeof kTag);
    ++host_blocks;
    return block + kHeader;
}

void host_free(void* pointer) noexcept {
    if (pointer == nullptr) return;
    unsigned char* block = static_cast<unsigned char*>(pointer) - kHeader;
    std::uint64_t tag = 0;
    std::memcpy(&tag, block, sizeof tag);
    if (tag != kTag) {
        std::fprintf(stderr, "the host's operator delete got a block it did not allocate\n");
        std::abort();
    }
    std::memset(block, 0, sizeof tag);
    --host_blocks;
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return host_allocate(size); }
void* operator new[](std::size_t size) { return host_allocate(size); }
void operator delete(void* pointer) noexcept { host_free(pointer); }
void operator delete[](void* pointer) noexcept { host_free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { host_free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { host_free(pointer); }

int main() {
    // The host's own instances of the vector code the library uses as well.
    std::vector<int> values;
    const int one = 1;
    values.push_back(one);
    values.push_back(2);
    if (host_blocks == 0) {
        std::fprintf(stderr, "the host's operator new was not used\n");
        return 1;
    }
    return readme_example_failures() == 0 ? 0 : 1;
}
