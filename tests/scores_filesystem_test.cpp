// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_stored_table.h"

#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quintor {
namespace {

using testing::contents;
using testing::entries;
using testing::newPlaces;
using testing::oldPlaces;
using testing::onlyTheTable;
using testing::putOldTable;

namespace fs = std::filesystem;

int run(const std::vector<std::string>& command)
{
    return testing::runCommand(command);
}

// A new HighScores is made for each look, so the places come from the files and not from what the
// saving object still holds in memory.
TablePlaces shownFrom(const fs::path& dir)
{
    HighScores table(dir, testing::realFiles);
    table.loadTable();
    return table.places();
}

class FileSystemTest : public testing::TempDirTest {};

TEST_F(FileSystemTest, everyGameIsSavedWhereFilesHaveNoModesAndNoHardLinks)
{
    // Each total is saved by a process of its own. The first save finds an empty directory and the
    // later two must replace an existing table; as the totals fall, each lands one place lower,
    // giving 30, 20, 10, 0, 0.
    for (const int total : {30, 20, 10}) {
        SCOPED_TRACE(total);
        // In a sanitized build the sanitizer's own library must come first, and does not here.
        EXPECT_EQ(
            run({"env", "LD_PRELOAD=" QUINTOR_FAT_SHIM, "ASAN_OPTIONS=verify_asan_link_order=0",
                 QUINTOR_SCORES_SAVER, dir, std::to_string(total), "P" + std::to_string(total)}),
            0);
    }
    // Read back in this process, where the shim is not loaded.
    const TablePlaces shown = shownFrom(dir);
    EXPECT_EQ(shown.scores, (std::array<std::string, 5>{"30", "20", "10", "0", "0"}));
    EXPECT_EQ(shown.names, (std::array<std::string, 5>{"P30", "P20", "P10", "", ""}));
    EXPECT_EQ(entries(dir), onlyTheTable);
}

// The real writer, except that a rename of `lying` happens and yet reports that it failed, as
// an NFS rename whose reply was lost and sent again does.
class LyingWriter : public FileWriter {
  public:
    explicit LyingWriter(std::vector<std::string> lying) : lying_(std::move(lying)) {}
    bool replace(const ScoreDirectory& dir, const std::string& from, const std::string& to) override
    {
        // The rename is carried out first and its true result is dropped only for the listed
        // targets; a rename to another name reports what really happened.
        const bool done = FileWriter::replace(dir, from, to);
        if (std::find(lying_.begin(), lying_.end(), to) == lying_.end()) {
            return done;
        }
        // A rename sent a second time no longer finds its source, hence ENOENT.
        errno = ENOENT;
        return false;
    }

  private:
    std::vector<std::string> lying_;
};

TEST_F(FileSystemTest, aRenameThatHappenedButReportedAFailureEndsInTheNewPairAsTold)
{
    // Each of the two files lies alone, then both in one save, so neither a single false failure
    // nor a pair of them may undo the save.
    const std::vector<std::vector<std::string>> cases = {
        {"scores.dat"}, {"names.dat"}, {"scores.dat", "names.dat"}};
    for (const auto& lying : cases) {
        SCOPED_TRACE(lying.front() + (lying.size() > 1 ? " and " + lying.back() : ""));
        putOldTable(dir);
        LyingWriter writer(lying);
        HighScores table(dir, writer);
        EXPECT_TRUE(table.updateTable(95, "N").saved);
        EXPECT_EQ(shownFrom(dir), newPlaces);
        // A total of 1 is below the last place, 70, so it must not change the table, but the save
        // gives anything still pending from the one before a chance to show itself.
        ASSERT_TRUE(HighScores(dir, testing::realFiles).updateTable(1, "later").saved);
        EXPECT_EQ(shownFrom(dir), newPlaces);
        EXPECT_EQ(entries(dir), onlyTheTable);
    }
}

// The real writer, except that the process ends before the second rename as if killed there.
class KilledBetweenRenames : public FileWriter {
  public:
    bool replace(const ScoreDirectory& dir, const std::string& from, const std::string& to) override
    {
        // The scores have their new name by now and the names do not, so the process ends with new
        // scores beside old names.
        if (to == "names.dat") {
            ::_exit(9);
        }
        return FileWriter::replace(dir, from, to);
    }
};

TEST_F(FileSystemTest, aDirectoryCopiedOrMovedAfterAKillBetweenTheRenamesHoldsOnePair)
{
    // Where the test's directory is on another file system than /dev/shm, mv cannot simply rename
    // the directory: it copies the files and deletes the originals, so the copies are new files
    // with other inode numbers.
    const testing::TempDir otherFileSystem("/dev/shm");
    struct Carry {
        std::string story;
        std::vector<std::string> command; // the table's directory, then where it goes
    };
    const std::vector<Carry> carries = {
        {"copied with cp -a", {"cp", "-a"}},
        {"moved to another file system", {"mv"}},
    };
    for (const Carry& carry : carries) {
        SCOPED_TRACE(carry.story);
        const fs::path table = dir / "table";
        const fs::path carried = otherFileSystem.path() / "table";
        // Were the target still there from the round before, cp and mv would put the table inside
        // it, at table/table, and the checks would read the older copy.
        fs::remove_all(carried);
        fs::create_directories(table);
        putOldTable(table);
        const pid_t child = ::fork();
        if (child == 0) {
            KilledBetweenRenames writer;
            HighScores killed(table, writer);
            ::_exit(killed.updateTable(95, "N").saved ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Status 9 comes only from the writer's early exit; a save that ran to its end would give
        // 0 or 1.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
        // Makes sure the first rename took place, since otherwise the directory would hold the
        // plain old pair and carrying it would prove nothing.
        ASSERT_EQ(contents(table / "scores.dat"), "100,95,90,80,70\r\n");

        std::vector<std::string> command = carry.command;
        command.insert(command.end(), {table.string(), carried.string()});
        ASSERT_EQ(run(command), 0);
        // What was copied along must be enough to finish the save: 95 in second place with N
        // beside it, and not the name that stood there before.
        EXPECT_EQ(shownFrom(carried), newPlaces);
        // And the next game there credits each player with their own scores.
        HighScores next(carried, testing::realFiles);
        ASSERT_TRUE(next.updateTable(1, "later").saved);
        EXPECT_EQ(shownFrom(carried), newPlaces);
        EXPECT_EQ(entries(carried), onlyTheTable);
        // After mv the source is already gone, which remove_all does not count as an error.
        fs::remove_all(table);
    }
}

} // namespace
} // namespace quintor
