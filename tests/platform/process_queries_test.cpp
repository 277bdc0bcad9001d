/*
 * Checks the process queries against the kernel and the file system, and the shell runner against
 * commands whose exit codes are known.
 */
#include "platform/process_queries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/shell_command.h"

namespace {

TEST(ExecutablePath, IsTheRunningTestProgram) {
    const std::string path = platform::executable_path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    const std::string name = "/test_platform";
    // Stops on a short path, since the unsigned subtraction below would wrap and substr would
    // throw.
    ASSERT_GE(path.size(), name.size());
    EXPECT_EQ(path.substr(path.size() - name.size()), name);
    EXPECT_EQ(::access(path.c_str(), X_OK), 0);
}

TEST(HostName, IsTheKernelsHostName) {
    std::ifstream kernel("/proc/sys/kernel/hostname");
    std::string expected;
    std::getline(kernel, expected);
    EXPECT_EQ(platform::host_name(), expected);
}

TEST(ShellCommand, ExitStatusOrSignal) {
    EXPECT_EQ(platform::run_shell_command("true"), 0);
    EXPECT_EQ(platform::run_shell_command("exit 3"), 3);
    EXPECT_EQ(platform::run_shell_command("exit 255"), 255);
    // The shell kills itself, $$ being its own process id, so death by signal 9 is expected as
    // 137.
    EXPECT_EQ(platform::run_shell_command("kill -KILL $$"), 128 + 9);
    EXPECT_EQ(platform::run_shell_command("no-such-command-of-ovelin 2>/dev/null"), 127);
}

}  // namespace
