// The exception barrier of the flat functions.
//
// A C host cannot catch an exception, so every flat function runs its body through
// without_exceptions and hands the host its failure value (a null handle, no segments, a count
// of 0) when anything is thrown, memory exhaustion included.
#pragma once

#include <type_traits>

namespace ovelin {

struct NoCleanup {
    void operator()() const noexcept {}
};

// body() when it returns normally; when it throws, on_failure() (which must not throw) and then
// failure.
template <typename Result, typename Body, typename OnFailure = NoCleanup,
          typename = std::enable_if_t<!std::is_invocable_v<Result&>>>
Result without_exceptions(Result failure, Body&& body, OnFailure&& on_failure = OnFailure()) noexcept {
    try {
        return body();
    } catch (...) {
        on_failure();
        return failure;
    }
}

// The same for a body without a result.
template <typename Body, typename OnFailure = NoCleanup, typename = std::enable_if_t<std::is_invocable_v<Body&>>>
void without_exceptions(Body&& body, OnFailure&& on_failure = OnFailure()) noexcept {
    try {
        body();
    } catch (...) {
        on_failure();
    }
}

}  // namespace ovelin
