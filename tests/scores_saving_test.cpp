// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_player.h"
#include "scores_stored_table.h"

#include <array>
#include <csignal>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <type_traits>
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

// Finishes a game, in nearly all cases 95 by "N", against a table whose save is made to fail or is
// watched, and compares the answer with what stands in the directory afterwards. The fixture lays
// down the old table before each test. HighScores does its file work through the FileWriter it is
// given, so a subclass can fail one step or note the names it is asked to write, while other tests
// use the real writer and spoil the directory or the process limits instead. The journal is the
// turning point: a failure before it must leave the old pair, one after it still counts as saved.
enum class Step { journal, firstTemporary, secondTemporary, firstRename, secondRename };

// Does the real work, except that one chosen step fails as if the disk had filled up or the
// file had vanished at that moment.
class FailingWriter : public FileWriter {
  public:
    explicit FailingWriter(Step failing) : failing_(failing) {}

    bool write(const ScoreDirectory& dir, const std::string& name, std::string_view bytes,
               std::optional<mode_t> mode) override
    {
        // Matched by prefix, since a temporary's name carries a suffix, as in
        // ".scores.dat.quintor-new". Failing here skips the real write, so this call makes no
        // file.
        if ((name.starts_with(".scores.dat") && failing_ == Step::firstTemporary) ||
            (name.starts_with(".names.dat") && failing_ == Step::secondTemporary)) {
            return false;
        }
        return FileWriter::write(dir, name, bytes, mode);
    }
    bool journal(const ScoreDirectory& dir, std::string_view bytes) override
    {
        // Empty bytes pass even when the journal is the step to fail: a journal stands only while
        // the lock file holds something, so only a call that would make one stand is refused.
        return (bytes.empty() || failing_ != Step::journal) && FileWriter::journal(dir, bytes);
    }
    bool replace(const ScoreDirectory& dir, const std::string& from, const std::string& to) override
    {
        // Chosen by the name renamed onto, and refused on every call, so trying again with the
        // same writer fails too.
        if ((to == "scores.dat" && failing_ == Step::firstRename) ||
            (to == "names.dat" && failing_ == Step::secondRename)) {
            return false;
        }
        return FileWriter::replace(dir, from, to);
    }

  private:
    Step failing_;
};

class SavingTest : public testing::TempDirTest {
  protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        testing::putOldTable(dir);
    }

    void expectOldTableUntouched()
    {
        // Comparing bytes alone would miss a leftover temporary, hence the listing. It expects the
        // lock file as well, so this holds only after a save that came far enough to make one.
        EXPECT_EQ(contents(dir / "scores.dat"), oldScores);
        EXPECT_EQ(contents(dir / "names.dat"), oldNames);
        EXPECT_EQ(entries(dir), onlyTheTable);
    }
};

TEST_F(SavingTest, aStepThatFailsLeavesTheOldPairOrSavesTheNewOneAsToldAndNoTemporaries)
{
    struct Failure {
        std::string story;
        Step step;
        bool saved; // once the journal stands, the next to lock puts the new pair in place
    };
    // Both new files are written before the journal, which is the save.
    const std::vector<Failure> failures = {
        {"the first temporary file", Step::firstTemporary, false},
        {"the second temporary file, once the first is written", Step::secondTemporary, false},
        {"the journal of both new files", Step::journal, false},
        {"the rename of the first", Step::firstRename, true},
        {"the rename of the second, once the first is in place", Step::secondRename, true},
    };
    for (const auto& [story, step, saved] : failures) {
        SCOPED_TRACE(story);
        // Empties the directory too, so that a journal or a new pair left by the previous case
        // cannot decide this one.
        testing::putOldTable(dir);
        FailingWriter writer(step);
        HighScores table(dir, writer);
        EXPECT_EQ(table.updateTable(95, "N").saved, saved);
        // The panel shows the game just finished, also when it could not be saved.
        EXPECT_EQ(table.places().names[1], "N");
        if (!saved) {
            expectOldTableUntouched();
            continue;
        }
        // The failing writer cannot finish its own renames, so a second table with the real one
        // does it from the journal. After a failed second rename it starts from new scores beside
        // old names.
        HighScores next(dir, testing::realFiles);
        next.loadTable();
        EXPECT_EQ(next.places(), testing::newPlaces);
        EXPECT_EQ(entries(dir), onlyTheTable);
    }
}

// A table is made with the file operations of whoever makes it, never with a shared default.
static_assert(!std::is_constructible_v<HighScores, ScoreDirectory>);
static_assert(std::is_constructible_v<HighScores, ScoreDirectory, FileWriter&>);

// The real writer, keeping the name of every file it makes.
class NamingWriter : public FileWriter {
  public:
    bool write(const ScoreDirectory& dir, const std::string& name, std::string_view bytes,
               std::optional<mode_t> mode) override
    {
        // Noted before the real write, so a file whose write fails is listed as well.
        made.push_back(name);
        return FileWriter::write(dir, name, bytes, mode);
    }
    std::vector<std::string> made;
};

// Each file a save makes costs about as much as a plain save of one file, on tmpfs most.
TEST_F(SavingTest, aSaveMakesNoFileButTheTwoNewOnes)
{
    NamingWriter writer;
    HighScores table(dir, writer);
    table.loadTable();
    ASSERT_TRUE(table.updateTable(95, "N").saved);
    // Comparing the whole list checks order and number too: a third file, or a second try under
    // another name, would fail here. The journal does not appear, since it goes through journal()
    // and not write().
    EXPECT_EQ(writer.made,
              (std::vector<std::string>{".scores.dat.quintor-new", ".names.dat.quintor-new"}));
    EXPECT_EQ(entries(dir), onlyTheTable);
}

TEST_F(SavingTest, aDirectoryInPlaceOfTheNamesFileUndoesTheScoresFile)
{
    std::filesystem::remove(dir / "names.dat");
    // A file cannot be renamed over a directory, so the new pair could never be completed, and new
    // scores left beside no names would be half a table.
    std::filesystem::create_directory(dir / "names.dat");
    HighScores table(dir, testing::realFiles);
    EXPECT_FALSE(table.updateTable(95, "N").saved);
    EXPECT_EQ(contents(dir / "scores.dat"), oldScores);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "names.dat"));
    EXPECT_EQ(entries(dir), onlyTheTable);
}

TEST_F(SavingTest, aFirstSaveThatFailsLeavesNoFileButTheLock)
{
    std::filesystem::remove(dir / "scores.dat");
    std::filesystem::remove(dir / "names.dat");
    // The journal comes after both temporaries, so both have been written by then and have to be
    // removed again.
    FailingWriter writer(Step::journal);
    HighScores table(dir, writer);
    EXPECT_FALSE(table.updateTable(95, "N").saved);
    EXPECT_EQ(entries(dir), std::set<std::string>{".quintor.lock"});
}

TEST_F(SavingTest, aDiskThatFillsUpMidFileLeavesTheOldTable)
{
    // A file size limit binds root too: the write stops part way as on a full disk.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG instead.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // The new scores, "100,95,90,80,70" and a line end, take 17 bytes, so the limit falls inside
    // the first file. Only the soft limit is lowered, which a process may raise again without
    // being root.
    tiny.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    HighScores table(dir, testing::realFiles);
    const bool savedOk = table.updateTable(95, "N").saved;
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);

    // Checked only now that limit and signal are back, since a failed check prints, and output
    // sent to a file would meet the limit too.
    EXPECT_FALSE(savedOk);
    expectOldTableUntouched();
}

TEST_F(SavingTest, aPathThatIsNotADirectoryIsReportedAndLeftAlone)
{
    const std::filesystem::path file = dir / "plain";
    put(file, "not a directory");
    const std::vector<std::pair<std::string, std::filesystem::path>> places = {
        {"a regular file where the directory should be", file},
        {"a directory that is gone", dir / "gone"},
        {"a path through a regular file", file / "below"},
    };
    for (const auto& [story, place] : places) {
        SCOPED_TRACE(story);
        HighScores table(place, testing::realFiles);
        // A constructor given such a path must not throw either: the failure is to come back as an
        // unsaved game.
        EXPECT_FALSE(table.updateTable(95, "N").saved);
    }
    EXPECT_EQ(contents(file), "not a directory");
    // No lock file and no "gone" here: a failed save must not make the missing directory.
    EXPECT_EQ(entries(dir), (std::set<std::string>{"names.dat", "plain", "scores.dat"}));
}

TEST_F(SavingTest, aDirectoryRemovedBetweenGamesIsReported)
{
    const std::filesystem::path gone = dir / "sub";
    std::filesystem::create_directory(gone);
    HighScores table(gone, testing::realFiles);
    // Even a game of 1 is entered, as the new directory holds no table yet. The same table object
    // plays the second game, after its directory has vanished.
    ASSERT_TRUE(table.updateTable(1, "first").saved);
    std::filesystem::remove_all(gone);
    EXPECT_FALSE(table.updateTable(2, "second").saved);
    EXPECT_FALSE(std::filesystem::exists(gone));
}

TEST_F(SavingTest, aReadOnlyDirectoryIsReported)
{
    for (const auto& name : entries(dir)) {
        // The files belong to the player and stay as they were, so only the missing write bit of
        // the directory can stop the save.
        testing::giveToPlayer(dir / name);
    }
    testing::giveToPlayer(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_exec);
    const int saved = testing::asPlayer([this] {
        HighScores table(dir, testing::realFiles);
        return table.updateTable(95, "N").saved ? 1 : 0;
    });
    // Put back before the checks, because a tester who is not root could not delete files from a
    // directory without write permission.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(contents(dir / "scores.dat"), oldScores);
    EXPECT_EQ(contents(dir / "names.dat"), oldNames);
    // Not even a lock file could be made there.
    EXPECT_EQ(entries(dir), (std::set<std::string>{"names.dat", "scores.dat"}));
}

TEST_F(SavingTest, aSavedFileKeepsThePermissionsThePlayerGaveIt)
{
    std::filesystem::permissions(dir / "scores.dat", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_write);
    // A save renames a new file over the old one, and a new file does not inherit the old one's
    // mode, so the save has to carry it over.
    HighScores table(dir, testing::realFiles);
    ASSERT_TRUE(table.updateTable(95, "N").saved);
    EXPECT_EQ(std::filesystem::status(dir / "scores.dat").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace
} // namespace quintor
