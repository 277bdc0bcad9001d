/*
 * Checks how projects are entered by name and how their root, resource, test data and test result
 * folders are derived from the entry. The free functions work on process-wide state that outlives
 * a test, while ProjectDirectoryRegistry can also be made locally, as the concurrency test does. A
 * project has to be registered before a lookup, which otherwise throws a std::string.
 */
#include "common/text/files/project_directory_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_tree.h"
#include "support/thrown_message.h"

namespace {

namespace fs = boost::filesystem;
using test_support::TempTree;
using test_support::thrown_string;

// The process-wide registries keep every name a test enters: each test uses names of its own.
TEST(ProjectRegistry, UnregisteredNameFailsEveryLookup) {
    // The four lookups share one text, since they all depend on the same missing root.
    const std::string expected = "The roor directory of the project never-registered , has not been initialized";
    EXPECT_EQ(thrown_string([] { common::root_directory("never-registered"); }), expected);
    EXPECT_EQ(thrown_string([] { common::resource_directory("never-registered"); }), expected);
    EXPECT_EQ(thrown_string([] { common::test_data_directory("never-registered"); }), expected);
    EXPECT_EQ(thrown_string([] { common::test_results_directory("never-registered"); }), expected);
}

TEST(ProjectRegistry, FirstRegistrationStays) {
    common::register_project("kept", "/first/root", "/first/results");
    // The second call is ignored without an error, for the root and for the results root alike.
    // Test data hangs below the first and test results below the second.
    common::register_project("kept", "/second/root", "/second/results");
    EXPECT_EQ(common::root_directory("kept"), fs::path("/first/root"));
    EXPECT_EQ(common::test_data_directory("kept"), fs::path("/first/root/test_datas"));
    EXPECT_EQ(common::test_results_directory("kept"), fs::path("/first/results/test_results"));
}

TEST(ProjectRegistry, EmptyResultsRootIsTheRoot) {
    common::register_project("no-results", "/some/root", fs::path());
    EXPECT_EQ(common::test_results_directory("no-results"), fs::path("/some/root/test_results"));
}

TEST(ProjectRegistry, ResourceFolderOfTheProjectBeforeTheSharedOne) {
    TempTree both, shared_only, neither;
    both.folder("common_resources");
    both.folder("resources");
    shared_only.folder("resources");
    // No other test here may register "common": an earlier entry would stay and this tree would
    // not be used.
    common::register_project("common", both.root(), fs::path());
    EXPECT_EQ(common::resource_directory("common"), both / "common_resources");
    common::register_project("shared-only", shared_only.root(), fs::path());
    EXPECT_EQ(common::resource_directory("shared-only"), shared_only / "resources");
    // Registering does not look for the resource folder; its absence shows only at the lookup.
    common::register_project("bare", neither.root(), fs::path());
    EXPECT_EQ(thrown_string([] { common::resource_directory("bare"); }),
              "The resource directory of the project bare was not found in location " + neither.root().string());
}

// Threads enter names of their own and one name in common while looking up each other's:
// every lookup gives the folder entered, the common name keeps a single folder.
TEST(ProjectRegistry, ConsistentUnderConcurrentRegistrationAndLookup) {
    // A local registry starts empty, so the counts below do not depend on other tests.
    common::ProjectDirectoryRegistry registry;
    constexpr int kThreads = 6, kNames = 300;
    std::atomic<int> wrong{0}, first_entries{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const auto name = [](int thread, int k) { return std::to_string(thread) + "/" + std::to_string(k); };
            for (int k = 0; k < kNames; ++k) {
                registry.add(name(t, k), fs::path("/root") / name(t, k));
                // Six threads try this 300 times each, and add may return true for just one of the
                // 1800 calls.
                if (registry.add("shared", fs::path("/shared") / std::to_string(t))) ++first_entries;
                // The neighbour's number wraps round, so thread 5 looks up the names of thread 0.
                const int other = (t + 1) % kThreads;
                // The neighbour may be behind, and the lookup then throws. It has to be caught
                // here, because an exception that leaves a thread's function ends the whole
                // program.
                try {
                    if (registry.folder_of(name(other, k)) != fs::path("/root") / name(other, k)) ++wrong;
                } catch (const std::string&) {  // not entered yet
                }
                // The thread's own name was entered above, so this lookup needs no catch: a throw
                // would be a real failure.
                if (registry.folder_of(name(t, k)) != fs::path("/root") / name(t, k)) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(first_entries.load(), 1);
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kNames; k += 37)
            EXPECT_EQ(registry.folder_of(std::to_string(t) + "/" + std::to_string(k)),
                      fs::path("/root") / (std::to_string(t) + "/" + std::to_string(k)));
}

TEST(ProjectRegistry, GlobalRegistrationsFromSeveralThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int k = 0; k < 100; ++k) {
                const std::string name = "global-" + std::to_string(t) + "-" + std::to_string(k);
                common::register_project(name, fs::path("/r") / name, fs::path());
                // The result is dropped on purpose: the call only has to succeed while other
                // threads are registering.
                common::root_directory(name);
            }
        });
    for (auto& thread : threads) thread.join();
    // The last name of the last thread, entered with an empty results root, so the results folder
    // falls back to its root.
    EXPECT_EQ(common::test_results_directory("global-3-99"), fs::path("/r/global-3-99/test_results"));
}

}  // namespace
