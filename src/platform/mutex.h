// The mutex of the library's process-wide state (the text toolkit's registries, folder
// creation and built-once tables) and the lock that holds it for a scope.
#pragma once

#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

namespace platform {

using Mutex = boost::mutex;
using MutexLock = boost::unique_lock<boost::mutex>;

}  // namespace platform
