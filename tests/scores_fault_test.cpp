// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_stored_table.h"

#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quintor {
namespace {

using testing::entries;
using testing::newPlaces;
using testing::oldPlaces;
using testing::onlyTheTable;
using testing::putOldTable;

// Runs a program with its output thrown away; its exit status, or 128 + the signal that
// ended it.
int run(const std::vector<std::string>& command)
{
    return testing::runCommand(command, [] {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        // In a sanitized build: the leak checker refuses to run under a tracer.
        const char* const sanitizer = std::getenv("ASAN_OPTIONS");
        const std::string options =
            (sanitizer != nullptr ? std::string(sanitizer) + ":" : std::string{}) +
            "detect_leaks=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
    });
}

// One system call of the save: its name and which of that name's calls in the whole process
// it is, as the tracer counts them.
struct Call {
    std::string name;
    int ordinal;
    // Not on a descriptor that stood open before the save began, such as a sanitizer's own
    // pipe: an error there is not the save's to handle.
    bool ofTheSave;
};

std::optional<int> leadingNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || (end != text.data() + text.size() && *end != ',' && *end != ')')) {
        return {};
    }
    return value;
}

// The system calls of one save, in order, from a trace of the whole process.
std::vector<Call> callsOfTheSave(const std::filesystem::path& trace)
{
    std::ifstream in(trace);
    std::map<std::string, int> counts;
    std::set<int> opened;
    std::vector<Call> calls;
    bool saving = false;
    for (std::string line; std::getline(in, line);) {
        const std::size_t open = line.find('(');
        if (line.empty() || line[0] == '+' || line[0] == '-' || open == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(0, open);
        const int ordinal = ++counts[name];
        if (!saving) {
            saving = line.rfind("close(-1)", 0) == 0;
            continue;
        }
        if (name == "exit_group") {
            continue;
        }
        const std::optional<int> descriptor =
            leadingNumber(std::string_view(line).substr(open + 1));
        calls.push_back({name, ordinal, !descriptor || opened.contains(*descriptor)});
        if (const std::size_t result = line.rfind(" = ");
            name == "openat" && result != std::string::npos) {
            if (const auto fd = leadingNumber(std::string_view(line).substr(result + 3));
                fd && *fd >= 0) {
                opened.insert(*fd);
            }
        }
    }
    return calls;
}

// Calls that only fail for want of memory or by a signal: a fault there is no fault of the
// disk, and a save has nothing to do about it.
bool touchesFiles(const std::string& name)
{
    static const std::set<std::string> others = {
        "brk",    "mmap",      "munmap",       "mremap",         "mprotect",        "madvise",
        "futex",  "getrandom", "rt_sigaction", "rt_sigprocmask", "clock_nanosleep", "nanosleep",
        "getpid", "gettid"};
    return !others.contains(name);
}

class FaultTest : public testing::TempDirTest {
  protected:
    std::vector<std::string> saver() const { return {QUINTOR_SCORES_SAVER, dir, "95", "N"}; }
};

TEST_F(FaultTest, anIoErrorOrAKillAtAnySystemCallOfASaveLeavesTheOldPairOrTheNewOne)
{
    const testing::TempDir traces;
    putOldTable(dir);
    std::vector<std::string> traced = {"strace", "-qq", "-o", traces.path() / "save.trace"};
    const std::vector<std::string> save = saver();
    traced.insert(traced.end(), save.begin(), save.end());
    ASSERT_EQ(run(traced), 0) << "strace is needed, as in the Makefile's packages";
    const std::vector<Call> calls = callsOfTheSave(traces.path() / "save.trace");
    // Two files written and synced, a record, two renames, a lock: dozens of calls.
    ASSERT_GT(calls.size(), 20U);

    int failed = 0;
    for (const Call& call : calls) {
        for (const std::string fault : {"error=EIO", "signal=KILL"}) {
            if (fault == "error=EIO" && !(call.ofTheSave && touchesFiles(call.name))) {
                continue;
            }
            SCOPED_TRACE(fault + " at " + call.name + " #" + std::to_string(call.ordinal));
            putOldTable(dir);
            std::vector<std::string> broken = {
                "strace",
                "-qq",
                "-o",
                "/dev/null",
                "-e",
                "trace=" + call.name,
                "-e",
                "inject=" + call.name + ":" + fault + ":when=" + std::to_string(call.ordinal)};
            broken.insert(broken.end(), save.begin(), save.end());
            const int status = run(broken);

            HighScores next(dir, testing::realFiles);
            next.loadTable();
            const TablePlaces seen = next.places();
            EXPECT_TRUE(seen == oldPlaces || seen == newPlaces);
            // A save that says it succeeded has saved, and one that failed lost nothing.
            if (status == 0) {
                EXPECT_EQ(seen, newPlaces);
            } else {
                ++failed;
            }
            ASSERT_TRUE(next.updateTable(1, "later").saved);
            EXPECT_EQ(entries(dir), onlyTheTable);
        }
    }
    EXPECT_GT(failed, 0);
}

} // namespace
} // namespace quintor
