// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/fields.h"
#include "scores/file_writer.h"
#include "scores/table_files.h"
#include "scores/table_text.h"
#include "scores_temp_dir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quintor {
namespace {

using testing::contents;

constexpr int kills = 200;

// The table of the n-th save: every place and name carries n, so a file can be traced back to
// the one save that wrote it, and any mixture of two saves shows.
HighScoreTable generation(int n)
{
    HighScoreTable table;
    for (std::size_t place = 1; place <= storedPlaces; ++place) {
        table.tableScore(place) = n;
        table.tableName(place) = "player " + std::to_string(n) + ", place " + std::to_string(place);
    }
    return table;
}

// The save that wrote exactly these scores-file bytes, if any save did.
std::optional<int> scoresGeneration(const std::string& bytes)
{
    const Score n = scoreOf(readFields(bytes)[0]);
    if (n && scoresText(generation(*n)) == bytes) {
        return n;
    }
    return {};
}

std::optional<int> namesGeneration(const std::string& bytes)
{
    const Field first = readFields(bytes)[0];
    const std::string prefix = "player ";
    if (first.text.rfind(prefix, 0) != 0) {
        return {};
    }
    const Score n =
        scoreOf({Field::Kind::bare,
                 first.text.substr(prefix.size(), first.text.find(',') - prefix.size())});
    if (n && namesText(generation(*n)) == bytes) {
        return n;
    }
    return {};
}

[[noreturn]] void saveForever(const std::filesystem::path& dir, int from, pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(0); // the test died before the line above could tie this process to it
    }
    FileWriter writer;
    for (int n = from;;) {
        // A save that fails leaves both old files, so the same table is tried again: going on
        // to the next one would put the scores file two saves ahead of the names file.
        if (writeTable(dir, generation(n), writer)) {
            ++n;
        }
    }
}

class CrashTest : public testing::TempDirTest {};

TEST_F(CrashTest, aSaveKilledAtAnyMomentLeavesEachFileWholeFromOneSave)
{
    FileWriter writer;
    ASSERT_TRUE(writeTable(dir, generation(0), writer));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 draw(seed);
    // A kill comes within about two saves, so that kills land in every step of one.  How long
    // a save takes depends on the load, so the range follows how far the children get.
    std::chrono::microseconds longest{2000};
    constexpr std::chrono::microseconds shortestRange{250};
    constexpr std::chrono::microseconds longestRange{std::chrono::seconds(1)};

    const pid_t parent = ::getpid();
    int newestScores = 0;
    int newestNames = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Going on from the names file's save keeps the two files at most one apart.
            saveForever(dir, newestNames + 1, parent);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, longest.count())(draw)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::optional<int> scores = scoresGeneration(contents(dir / "scores.dat"));
        const std::optional<int> names = namesGeneration(contents(dir / "names.dat"));
        ASSERT_TRUE(scores.has_value()) << "after kill " << kill;
        ASSERT_TRUE(names.has_value()) << "after kill " << kill;
        // The scores file is replaced first, so it is never behind the names file, and at
        // most one save ahead of it.
        ASSERT_TRUE(*scores == *names || *scores == *names + 1)
            << "scores " << *scores << ", names " << *names;
        ASSERT_GE(*scores, newestScores);
        ASSERT_GE(*names, newestNames);
        const int saved = *names - newestNames;
        if (saved == 0) {
            longest = std::min(longest * 2, longestRange);
        } else if (saved >= 2) {
            longest = std::max(longest / 2, shortestRange);
        }
        newestScores = *scores;
        newestNames = *names;

        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            const bool leftover =
                name.rfind(".scores.dat.", 0) == 0 || name.rfind(".names.dat.", 0) == 0;
            ASSERT_TRUE(name == "scores.dat" || name == "names.dat" || leftover) << name;
        }
    }
    // Otherwise every kill came before the first save and nothing was tried.
    EXPECT_GT(newestNames, 0);
}

} // namespace
} // namespace quintor
