// FuzzInput: reads a fuzz target's input as a stream of small numbers and byte runs.
//
// Past the end every read gives 0 (and an empty run), so any input decodes to some sequence
// of steps and a short input to a short one. FUZZ_CHECK stops the run with the failed
// condition, in optimised builds too.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return size_ == 0; }

    std::uint8_t byte() {
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }
    std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(u16() | static_cast<std::uint32_t>(u16()) << 16); }
    // A number in [low, high].
    int between(int low, int high) {
        const std::uint32_t span = static_cast<std::uint32_t>(high - low) + 1;
        return low + static_cast<int>((span > 0x10000 ? u32() : u16()) % span);
    }
    bool flag() { return (byte() & 1) != 0; }

    // Up to count bytes; *taken receives how many there were.
    const std::uint8_t* take(std::size_t count, std::size_t* taken) {
        const std::uint8_t* start = data_;
        *taken = std::min(count, size_);
        data_ += *taken;
        size_ -= *taken;
        return start;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace fuzz
