#include "geometric/segments/reciprocal_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Threads that all make the first use of the table at once each read every entry; run in a
// fresh process so that this really is the first use.
void first_use_from_many_threads() {
    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            while (!go.load()) {}
            for (int n = 1; n < geometric::kReciprocalTableSize; ++n) {
                if (geometric::reciprocal(n) != 1.0 / n) ++wrong;
            }
        });
    }
    go = true;
    for (std::thread& thread : threads) thread.join();
    std::exit(wrong.load() == 0 && geometric::reciprocal_table()[0] == 0.0 ? 0 : 1);
}

TEST(ReciprocalTable, FilledOnceUnderConcurrentFirstUse) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(first_use_from_many_threads(), ::testing::ExitedWithCode(0), "");
}

TEST(ReciprocalTable, DividesDirectlyBeyondTheTable) {
    EXPECT_EQ(geometric::reciprocal(99999), 1.0 / 99999);
    EXPECT_EQ(geometric::reciprocal(100000), 1.0 / 100000);
    EXPECT_EQ(geometric::reciprocal(123457), 1.0 / 123457);
}

}  // namespace
