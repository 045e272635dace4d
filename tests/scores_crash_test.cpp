// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_player.h"
#include "scores_stored_table.h"
#include "temp_dir.h"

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

using testing::entries;
using testing::newPlaces;
using testing::oldPlaces;
using testing::onlyTheTable;
using testing::putOldTable;

constexpr int kills = 1000;

// A killed process loses nothing it wrote (the page cache outlives it), so the kill loop leaves
// out the syncs: where one takes milliseconds they would be most of its time.  The fault test
// keeps them, and kills a save at each of them.
class UnsyncedWriter : public FileWriter {
  public:
    bool sync(int /*fd*/) override { return true; }
};

// The table of the n-th save: every place and name carries n, so a pair of files can be traced
// back to the one save that wrote it, and any mixture of two saves shows.
HighScoreTable generation(int n)
{
    HighScoreTable table;
    std::generate_n(table.begin(), storedPlaces, [n, place = 0]() mutable {
        return TableEntry{n, "player " + std::to_string(n) + ", place " + std::to_string(++place)};
    });
    return table;
}

std::optional<int> generationOf(const HighScoreTable& table)
{
    const Score n = table(1).score;
    if (n && generation(*n) == table) {
        return n;
    }
    return {};
}

[[nodiscard]] bool saveGeneration(const ScoreDirectory& dir, int n, FileWriter& writer)
{
    const auto rewritten = rewriteTable(
        dir, [n](HighScoreTable) { return generation(n); }, writer);
    return rewritten && rewritten->saved;
}

HighScoreTable loaded(const std::filesystem::path& dir, FileWriter& writer)
{
    HighScores table(dir, writer);
    table.loadTable();
    return table.table();
}

TablePlaces shownFrom(const std::filesystem::path& dir)
{
    HighScores table(dir, testing::realFiles);
    table.loadTable();
    return table.places();
}

[[noreturn]] void saveForever(const std::filesystem::path& dir, int from, pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(0); // the test died before the line above could tie this process to it
    }
    const ScoreDirectory directory(dir);
    UnsyncedWriter writer;
    for (int n = from;;) {
        if (saveGeneration(directory, n, writer)) {
            ++n;
        }
    }
}

class CrashTest : public testing::TempDirTest {};

TEST_F(CrashTest, aSaveKilledAtAnyMomentLeavesTheOldPairOrTheNewOneAndNoLeftoverAfterTheNext)
{
    UnsyncedWriter writer;
    ASSERT_TRUE(saveGeneration(ScoreDirectory(dir), 0, writer));

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 draw(seed);
    // A kill comes within about two saves, so that kills land in every step of one.  How long
    // a save takes depends on the load, so the range follows how far the children get.
    std::chrono::microseconds longest{2000};
    constexpr std::chrono::microseconds shortestRange{250};
    constexpr std::chrono::microseconds longestRange{std::chrono::seconds(1)};

    const pid_t parent = ::getpid();
    int newest = 0;
    int killedMidSave = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saveForever(dir, newest + 1, parent);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, longest.count())(draw)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (entries(dir) != onlyTheTable) {
            ++killedMidSave;
        }

        const std::optional<int> seen = generationOf(loaded(dir, writer));
        ASSERT_TRUE(seen.has_value()) << "a mixed table after kill " << kill;
        ASSERT_GE(*seen, newest) << "after kill " << kill;
        const int saved = *seen - newest;
        if (saved == 0) {
            longest = std::min(longest * 2, longestRange);
        } else if (saved >= 2) {
            longest = std::max(longest / 2, shortestRange);
        }

        newest = *seen + 1;
        ASSERT_TRUE(saveGeneration(ScoreDirectory(dir), newest, writer));
        ASSERT_EQ(entries(dir), onlyTheTable) << "after kill " << kill;
        ASSERT_EQ(generationOf(loaded(dir, writer)), newest);
    }
    // Otherwise every kill came between two saves, and the pair was never tested.
    EXPECT_GT(killedMidSave, kills / 10);
}

// The real writer, except that the process ends at one chosen call as if killed there.
class StoppingWriter : public FileWriter {
  public:
    static constexpr int stopped = 9;

    explicit StoppingWriter(int stopAt) : stopAt_(stopAt) {}

    bool write(const ScoreDirectory& dir, const std::string& name, std::string_view bytes,
               std::optional<mode_t> mode) override
    {
        step();
        return FileWriter::write(dir, name, bytes, mode);
    }
    bool replace(const ScoreDirectory& dir, const std::string& from, const std::string& to) override
    {
        step();
        return FileWriter::replace(dir, from, to);
    }
    bool remove(const ScoreDirectory& dir, const std::string& name) override
    {
        step();
        return FileWriter::remove(dir, name);
    }
    bool sync(int fd) override
    {
        step();
        return FileWriter::sync(fd);
    }

  private:
    void step()
    {
        if (calls_++ == stopAt_) {
            ::_exit(stopped);
        }
    }

    int stopAt_;
    int calls_ = 0;
};

enum class Seen { oldPair, newPair, neither };

class StoppedSaveTest : public testing::TempDirTest {
  protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Readable by a player who may not write here, as a shared game directory is.
        std::filesystem::permissions(
            dir, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                     std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                     std::filesystem::perms::others_exec);
    }
};

Seen seen(const TablePlaces& shown)
{
    if (shown == oldPlaces) {
        return Seen::oldPair;
    }
    return shown == newPlaces ? Seen::newPair : Seen::neither;
}

TEST_F(StoppedSaveTest, aSaveStoppedAtAnyStepIsFinishedOrUndoneByWhoeverComesNext)
{
    int stopAt = 0;
    for (;; ++stopAt) {
        SCOPED_TRACE("stopped at call " + std::to_string(stopAt));
        putOldTable(dir);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StoppingWriter writer(stopAt);
            HighScores table(dir, writer);
            ::_exit(table.updateTable(95, "N").saved ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) {
            EXPECT_EQ(seen(shownFrom(dir)), Seen::newPair);
            EXPECT_EQ(entries(dir), onlyTheTable);
            break;
        }
        ASSERT_EQ(WEXITSTATUS(status), StoppingWriter::stopped);

        // A player who may not write here cannot finish the save, and still sees one pair.
        if (!testing::runsAsRoot()) {
            std::filesystem::permissions(dir, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        }
        const int readOnly = testing::asPlayer([this] {
            HighScores table(dir, testing::realFiles);
            table.loadTable();
            return static_cast<int>(seen(table.places()));
        });
        std::filesystem::permissions(dir, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        const Seen afterwards = seen(shownFrom(dir));
        EXPECT_NE(afterwards, Seen::neither);
        EXPECT_EQ(readOnly, static_cast<int>(afterwards));

        HighScores next(dir, testing::realFiles);
        ASSERT_TRUE(next.updateTable(1, "later").saved);
        EXPECT_EQ(entries(dir), onlyTheTable);
        EXPECT_EQ(next.places().names[4], afterwards == Seen::newPair ? "D" : "E");
    }
    // Every step of a save was stopped once: the journal, two temporaries and both renames at
    // the least.
    EXPECT_GT(stopAt, 6);
}

TEST_F(StoppedSaveTest, aCarryOverStoppedAtAnyStepLeavesNoTableOrTheWholeOldOne)
{
    const testing::TempDir old;
    testing::putOldTable(old.path());
    for (int stopAt = 0;; ++stopAt) {
        SCOPED_TRACE("stopped at call " + std::to_string(stopAt));
        for (const std::string& name : entries(dir)) {
            std::filesystem::remove(dir / name);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StoppingWriter writer(stopAt);
            ::_exit(carryOver(ScoreDirectory(dir), ScoreDirectory(old.path()), writer) ==
                            Carried::done
                        ? 0
                        : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const TablePlaces afterwards = shownFrom(dir);
        if (WEXITSTATUS(status) == 0) {
            EXPECT_EQ(afterwards, oldPlaces);
            EXPECT_EQ(entries(dir), onlyTheTable);
            break;
        }
        ASSERT_EQ(WEXITSTATUS(status), StoppingWriter::stopped);
        EXPECT_TRUE(afterwards == oldPlaces || afterwards == TablePlaces{});
        HighScores next(dir, testing::realFiles);
        ASSERT_TRUE(next.updateTable(1, "later").saved);
        EXPECT_EQ(entries(dir), onlyTheTable);
    }
}

} // namespace
} // namespace quintor
