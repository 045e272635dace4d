// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_stored_table.h"

#include <array>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
                    ::_exit(table.updateTable(10 + copy, "copy " + std::to_string(copy)) ? 0 : 1);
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

            HighScores table(dir);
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
    EXPECT_FALSE(table.updateTable(95, "N"));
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
        EXPECT_FALSE(table->updateTable(95, "N"));
        EXPECT_TRUE(table->waiting());
    }

    FileWriter writer;
    std::optional<testing::OtherCopy> other;
    std::optional<HighScores> table;
};

TEST_F(WaitingTest, gamesFinishedWhileAnotherCopyHoldsTheTableAreSavedOnceItLetsGo)
{
    EXPECT_FALSE(table->saveWaiting());
    EXPECT_FALSE(table->updateTable(85, "M"));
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

TEST_F(TogetherTest, theNextSaveRemovesEveryLeftoverOfAnEarlierCrashAndNothingOfThePlayers)
{
    const std::set<std::string> leftovers = {
        ".scores.dat.quintor-Ab12Cd", ".names.dat.quintor-zzzzzz", ".table.commit.quintor-QQ00QQ"};
    // A name of the writer's old pattern (six letters or digits after the file's name) is left
    // alone too: it cannot be told from a player's ".scores.dat.backup".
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
                                           ".names.dat.quintor-abc-de"};
    for (const auto& name : leftovers) {
        put(dir / name, "7,7,7,7,7\r\n");
    }
    for (const auto& name : players) {
        put(dir / name, "mine\n");
    }
    // A leftover may also be a second name of the scores file itself.
    put(dir / "scores.dat", oldScores);
    std::filesystem::create_hard_link(dir / "scores.dat", dir / ".scores.dat.quintor-k33p0d");

    HighScores table(dir);
    ASSERT_TRUE(table.updateTable(95, "N"));
    std::set<std::string> expected = players;
    expected.insert(onlyTheTable.begin(), onlyTheTable.end());
    EXPECT_EQ(entries(dir), expected);
    for (const auto& name : players) {
        EXPECT_EQ(contents(dir / name), "mine\n");
    }
}

TEST_F(TogetherTest, aRecordTheGameDidNotWriteIsNeverRolledForward)
{
    const testing::TempDir elsewhere;
    struct Foreign {
        std::string story;
        std::array<std::string, 2> named;
    };
    // Each record names files that hold another table, made to look as a save's would, and
    // stands both under the game's own name for a record and under the plain one.
    const std::vector<Foreign> records = {
        {"a record naming other files", {"notes.txt", "notes.txt"}},
        {"a record naming the player's own backups", {".scores.dat.backup", ".names.dat.backup"}},
        {"a record naming hard links to files outside the directory",
         {".scores.dat.quintor-L1nked", ".names.dat.quintor-L1nked"}},
    };
    for (const Foreign& foreign : records) {
        SCOPED_TRACE(foreign.story);
        putOldTable(dir);
        for (const std::string& name : foreign.named) {
            if (name.find("L1nked") != std::string::npos) {
                put(elsewhere.path() / name, "1,1,1,1,1\r\n");
                std::filesystem::create_hard_link(elsewhere.path() / name, dir / name);
            } else {
                put(dir / name, "1,1,1,1,1\r\n");
            }
        }
        for (const char* record : {".table.commit", ".table.commit.quintor-Ab12Cd"}) {
            put(dir / record, testing::recordNaming(dir, foreign.named));
        }

        HighScores table(dir);
        table.loadTable();
        EXPECT_EQ(table.places(), testing::oldPlaces);
        ASSERT_TRUE(table.updateTable(95, "N"));
        EXPECT_EQ(table.places(), testing::newPlaces);
        for (const std::string& name : foreign.named) {
            if (name.find("L1nked") != std::string::npos) {
                EXPECT_EQ(contents(elsewhere.path() / name), "1,1,1,1,1\r\n");
            } else {
                EXPECT_EQ(contents(dir / name), "1,1,1,1,1\r\n");
            }
        }
    }
}

TEST_F(TogetherTest, aRecordTooLongToBeTheGamesIsDroppedAndNeverBlocksTheSavesAfterIt)
{
    // Both new files of a save waiting under the writer's own names, as a record names them:
    // rolled forward, their table would show.
    const std::array<std::string, 2> waiting = {".scores.dat.quintor-Ab12Cd",
                                                ".names.dat.quintor-Ab12Cd"};
    struct LongRecord {
        std::string story;
        bool namesThePair;
        std::string junk;
    };
    const std::vector<LongRecord> records = {
        {"junk", false, std::string(600, 'x')},
        {"the waiting pair, then more lines than a save writes", true, std::string(600, '\n')},
    };
    for (const auto& [story, namesThePair, junk] : records) {
        SCOPED_TRACE(story);
        putOldTable(dir);
        put(dir / waiting[0], "1,1,1,1,1\r\n");
        put(dir / waiting[1], "\"W\",\"W\",\"W\",\"W\",\"W\"\r\n");
        put(dir / ".table.commit.quintor-Ab12Cd",
            (namesThePair ? testing::recordNaming(dir, waiting) : std::string{}) + junk);

        for (const int save : {1, 2}) {
            SCOPED_TRACE("save " + std::to_string(save));
            HighScores table(dir);
            ASSERT_TRUE(table.updateTable(0, "later"));
            EXPECT_EQ(table.places(), testing::oldPlaces);
            EXPECT_EQ(entries(dir), onlyTheTable);
        }
    }
}

} // namespace
} // namespace quintor
