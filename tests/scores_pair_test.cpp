// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_stored_table.h"

#include <array>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quintor {
namespace {

using testing::contents;
using testing::entries;
using testing::oldNames;
using testing::oldScores;
using testing::onlyTheTable;
using testing::put;
using testing::putOldTable;

class TogetherTest : public testing::TempDirTest {};

TEST_F(TogetherTest, copiesOfTheGameFinishingAtTheSameInstantAllEnterTheTable)
{
    struct Race {
        int copies;
        int rounds;
    };
    for (const Race race : {Race{2, 200}, Race{3, 50}}) {
        SCOPED_TRACE(std::to_string(race.copies) + " copies");
        for (int round = 0; round < race.rounds; ++round) {
            std::filesystem::remove(dir / "scores.dat");
            std::filesystem::remove(dir / "names.dat");
            // Every copy waits for the pipe to close, so that all of them start at once.
            std::array<int, 2> start{};
            ASSERT_EQ(::pipe(start.data()), 0);
            std::vector<pid_t> children;
            for (int copy = 0; copy < race.copies; ++copy) {
                const pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    ::close(start[1]);
                    char none = 0;
                    [[maybe_unused]] const ssize_t released = ::read(start[0], &none, 1);
                    // Far longer than the game waits: on a loaded machine the copies ahead of
                    // this one may take seconds, and what is tested is an entry lost in the
                    // race, not how long a copy waits.
                    FileWriter writer;
                    HighScores table(dir, writer, std::chrono::seconds(30));
                    ::_exit(table.updateTable(10 + copy, "copy " + std::to_string(copy)).saved ? 0
                                                                                               : 1);
                }
                children.push_back(child);
            }
            ::close(start[0]);
            ::close(start[1]);
            for (const pid_t child : children) {
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }

            HighScores table(dir, testing::realFiles);
            table.loadTable();
            const auto shown = table.places().names;
            const std::set<std::string> names(shown.begin(), shown.end());
            for (int copy = 0; copy < race.copies; ++copy) {
                ASSERT_TRUE(names.contains("copy " + std::to_string(copy)))
                    << "copy " << copy << " lost in round " << round;
            }
        }
    }
}

TEST_F(TogetherTest, aCopyThatHoldsTheTableTooLongMakesTheSaveFailAndLeavesTheFiles)
{
    putOldTable(dir);
    testing::OtherCopy other(dir);

    // However long it waits, the other copy never lets go.
    FileWriter writer;
    HighScores table(dir, writer, std::chrono::milliseconds(50));
    EXPECT_FALSE(table.updateTable(95, "N").saved);
    EXPECT_EQ(table.places().names[1], "N");
    other.letGo();

    EXPECT_EQ(contents(dir / "scores.dat"), oldScores);
    EXPECT_EQ(contents(dir / "names.dat"), oldNames);
    EXPECT_EQ(entries(dir), onlyTheTable);
}

// A game of 95 by "N" finished while another copy of the game held the table.
class WaitingTest : public testing::TempDirTest {
  protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        putOldTable(dir);
        other.emplace(dir);
        table.emplace(dir, writer, std::chrono::milliseconds(50));
        EXPECT_FALSE(table->updateTable(95, "N").saved);
        EXPECT_TRUE(table->waiting());
    }

    FileWriter writer;
    std::optional<testing::OtherCopy> other;
    std::optional<HighScores> table;
};

TEST_F(WaitingTest, gamesFinishedWhileAnotherCopyHoldsTheTableAreSavedOnceItLetsGo)
{
    EXPECT_FALSE(table->saveWaiting());
    EXPECT_FALSE(table->updateTable(85, "M").saved);
    // What the files hold is what is shown as stored.
    HighScores reader(dir, writer, std::chrono::milliseconds(50));
    reader.loadTable();
    EXPECT_EQ(reader.places(), testing::oldPlaces);
    EXPECT_EQ(contents(dir / "scores.dat"), oldScores);

    other->letGo();
    EXPECT_TRUE(table->saveWaiting());
    EXPECT_FALSE(table->waiting());
    EXPECT_EQ(contents(dir / "scores.dat"), "100,95,90,85,80\r\n");
    EXPECT_EQ(contents(dir / "names.dat"), "\"A\",\"N\",\"B\",\"M\",\"C\"\r\n");
    EXPECT_EQ(entries(dir), onlyTheTable);
}

TEST_F(WaitingTest, aWaitingGameWhoseSaveIsRefusedOnceTheLockFreesEndsItsWait)
{
    ::chmod((dir / "scores.dat").c_str(), 0444);
    other->letGo();
    EXPECT_FALSE(table->saveWaiting());
    EXPECT_FALSE(table->waiting());
    EXPECT_EQ(contents(dir / "scores.dat"), oldScores);
}

TEST_F(TogetherTest, aLockFileRemovedBetweenSavesLocksOutNoOneAndTheNewOneIsTaken)
{
    putOldTable(dir);
    HighScores table(dir, testing::realFiles, std::chrono::milliseconds(50));
    ASSERT_TRUE(table.updateTable(95, "N").saved);
    // Removed, as a player tidying the directory may: the next copy makes a new one.
    ASSERT_EQ(::unlink((dir / ".quintor.lock").c_str()), 0);
    {
        const testing::OtherCopy other(dir);
        EXPECT_FALSE(table.updateTable(85, "M").saved) << "saved under a lock file with no name";
        EXPECT_EQ(contents(dir / "scores.dat"), "100,95,90,80,70\r\n");
    }
    EXPECT_TRUE(table.saveWaiting());
    EXPECT_EQ(contents(dir / "scores.dat"), "100,95,90,85,80\r\n");
    EXPECT_EQ(entries(dir), onlyTheTable);
}

// The real writer, except that it dawdles before the second rename, as a save on a slow or
// loaded disk does.
class SlowWriter : public FileWriter {
  public:
    bool replace(const ScoreDirectory& dir, const std::string& from, const std::string& to) override
    {
        if (to == "names.dat") {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        return FileWriter::replace(dir, from, to);
    }
};

TEST_F(TogetherTest, aReadWhileAnotherCopySavesSlowlyNeverShowsAMixedPair)
{
    putOldTable(dir);
    HighScores panel(dir, testing::realFiles); // waits as long as the game does
    panel.loadTable();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SlowWriter writer;
        HighScores saving(dir, writer);
        ::_exit(saving.updateTable(95, "N").saved ? 0 : 1);
    }
    // Until the first rename, then in the middle of the slow one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (contents(dir / "scores.dat") == oldScores &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    panel.loadTable();
    EXPECT_EQ(panel.places(), testing::oldPlaces);
    // One that never read under the lock takes the journal, which stands until both are in.
    HighScores fresh(dir, testing::realFiles);
    fresh.loadTable();
    EXPECT_EQ(fresh.places(), testing::newPlaces);

    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    panel.loadTable();
    EXPECT_EQ(panel.places(), testing::newPlaces);
}

TEST_F(TogetherTest, theNextSaveRemovesEveryLeftoverOfAnEarlierCrashAndNothingOfThePlayers)
{
    // A torn journal and the new files a killed save left.
    const std::map<std::string, std::string> leftovers = {
        {".scores.dat.quintor-new", "7,7,7,7,7\r\n"},
        {".names.dat.quintor-new", "\"W\",\"W\""},
        {".quintor.journal", testing::journalHolding(oldScores, oldNames).substr(0, 40)}};
    // Names an older game drew for its own hidden files are the player's now, as any other.
    const std::set<std::string> players = {".scores.dat.bak",
                                           "scores.dat~",
                                           ".names.dat.1234567",
                                           ".names.dat.abc-de",
                                           "notes.txt",
                                           ".scores.dat.backup",
                                           ".names.dat.backup",
                                           ".scores.dat.Ab12Cd",
                                           ".table.commit.QQ00QQ",
                                           ".scores.dat.quintor-Ab12C",
                                           ".names.dat.quintor-abc-de",
                                           ".quintor.journal~",
                                           ".scores.dat.quintor-new.1"};
    for (const auto& [name, bytes] : leftovers) {
        put(dir / name, bytes);
    }
    for (const auto& name : players) {
        put(dir / name, "mine\n");
    }
    // A leftover may also be a second name of the scores file itself.
    put(dir / "scores.dat", oldScores);
    std::filesystem::remove(dir / ".scores.dat.quintor-new");
    std::filesystem::create_hard_link(dir / "scores.dat", dir / ".scores.dat.quintor-new");

    HighScores table(dir, testing::realFiles);
    ASSERT_TRUE(table.updateTable(95, "N").saved);
    std::set<std::string> expected = players;
    expected.insert(onlyTheTable.begin(), onlyTheTable.end());
    EXPECT_EQ(entries(dir), expected);
    for (const auto& name : players) {
        EXPECT_EQ(contents(dir / name), "mine\n");
    }
}

TEST_F(TogetherTest, aJournalTheGameDidNotWriteWholeIsNeverRolledForward)
{
    const testing::TempDir elsewhere;
    const std::string theirs = testing::journalHolding("1,1,1,1,1\r\n", "\"X\",,,,\r\n");
    struct Foreign {
        std::string story;
        std::function<void(const std::filesystem::path&)> plant;
        bool stays; // not the player's own: neither trusted nor removed, so nothing is saved
    };
    const std::vector<Foreign> journals = {
        {"junk", [](const auto& at) { put(at, std::string(600, 'x')); }, false},
        {"a whole journal with one byte changed",
         [&](const auto& at) {
             std::string changed = theirs;
             changed.back() = 'Y';
             put(at, changed);
         },
         false},
        {"a whole journal with more after it", [&](const auto& at) { put(at, theirs + "\n"); },
         false},
        {"a whole journal cut short", [&](const auto& at) { put(at, theirs.substr(0, 50)); },
         false},
        {"a hard link to a whole journal outside the directory",
         [&](const auto& at) {
             put(elsewhere.path() / "journal", theirs);
             std::filesystem::create_hard_link(elsewhere.path() / "journal", at);
         },
         true},
        {"a link to a whole journal outside the directory",
         [&](const auto& at) {
             put(elsewhere.path() / "journal", theirs);
             std::filesystem::create_symlink(elsewhere.path() / "journal", at);
         },
         true},
    };
    for (const Foreign& foreign : journals) {
        SCOPED_TRACE(foreign.story);
        putOldTable(dir);
        std::filesystem::remove(elsewhere.path() / "journal");
        foreign.plant(dir / ".quintor.journal");

        HighScores table(dir, testing::realFiles);
        table.loadTable();
        EXPECT_EQ(table.places(), testing::oldPlaces);
        EXPECT_EQ(table.updateTable(95, "N").saved, !foreign.stays);
        EXPECT_EQ(table.places(), testing::newPlaces);
        EXPECT_EQ(
            std::filesystem::exists(std::filesystem::symlink_status(dir / ".quintor.journal")),
            foreign.stays);
        if (foreign.stays) {
            EXPECT_EQ(contents(elsewhere.path() / "journal"), theirs);
            EXPECT_EQ(contents(dir / "scores.dat"), oldScores);
        }
    }
}

TEST_F(TogetherTest, aWholeJournalOfThePlayersIsPutInPlaceByWhoeverComesNext)
{
    // A carried file is taken as it stands, so its bytes may begin with a line end or blanks.
    const std::vector<std::string> newScores = {"1,1,1,1,1\r\n", "\r\n  1,1,1,1,1\r\n"};
    for (const std::string& scores : newScores) {
        SCOPED_TRACE(scores);
        putOldTable(dir);
        put(dir / ".quintor.journal", testing::journalHolding(scores, "\"W\",,,,\r\n"));
        HighScores table(dir, testing::realFiles);
        table.loadTable();
        EXPECT_EQ(table.places().names[0], "W");
        EXPECT_EQ(contents(dir / "scores.dat"), scores);
        EXPECT_EQ(entries(dir), onlyTheTable);
    }
}

} // namespace
} // namespace quintor
