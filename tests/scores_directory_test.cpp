// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_stored_table.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quintor {
namespace {

using testing::contents;
using testing::entries;
using testing::put;

namespace fs = std::filesystem;

// Runs `body` in a forked child, whose working directory it may change, and gives back its
// exit status, or -1 when it did not end normally.
template <class Body> int inChild(const Body& body)
{
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    // The child leaves through _exit, so neither the fixture's destructor nor the test program's
    // own exit steps run a second time in it.
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    // A child ended by a signal also gives -1, which no body can return as its status, since an
    // exit status is 0 to 255.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

class DirectoryTest : public testing::TempDirTest {};

TEST_F(DirectoryTest, aMovedDirectoryKeepsItsTableAndALinkAtItsOldPathIsNotFollowed)
{
    fs::create_directory(dir / "game");
    put(dir / "game" / "scores.dat", "100,90,80,70,60\r\n");
    // The table is made while the directory still has this path; the rename and the link come
    // after, so a save that went by the path again would land in "other".
    HighScores table(dir / "game", testing::realFiles);
    table.loadTable();

    fs::rename(dir / "game", dir / "moved");
    fs::create_directory(dir / "other");
    fs::create_directory_symlink(dir / "other", dir / "game");

    // 95 goes in behind 100 and pushes the 60 off the end, which gives 100,95,90,80,70.
    ASSERT_TRUE(table.updateTable(95, "N").saved);
    EXPECT_EQ(contents(dir / "moved" / "scores.dat"), "100,95,90,80,70\r\n");
    EXPECT_TRUE(entries(dir / "other").empty());
    table.loadTable();
    EXPECT_EQ(table.places().names[1], "N");
}

TEST_F(DirectoryTest, aWorkingDirectoryDeeperThanAnyPathCanNameIsSavedInto)
{
    // 24 levels of 200 characters: some 4.8 KB, past the longest path the system opens.
    const std::string level(200, 'd');
    constexpr int levels = 24;
    // The status tells the outcomes apart: 0 is a good save, 1 a wrong one, 2 a failed preparation
    // and 3 a failed removal.
    const int result = inChild([&] {
        if (::chdir(dir.c_str()) != 0) {
            return 2;
        }
        // One level is made and entered at a time, because each call then names only 200
        // characters, while the whole path is 24 * 201 = 4824 and over the limit of 4096.
        for (int i = 0; i < levels; ++i) {
            if (::mkdir(level.c_str(), 0700) != 0 || ::chdir(level.c_str()) != 0) {
                return 2;
            }
        }
        HighScores table(ScoreDirectory::working(), testing::realFiles);
        const bool saved = table.updateTable(42, "Deep").saved;
        table.loadTable();
        const bool read = table.places().scores[0] == "42" && table.places().names[0] == "Deep";
        // Removed from here: a path this long is more than the test's own clean-up can open.
        ::unlink("scores.dat");
        ::unlink("names.dat");
        ::unlink(".quintor.lock");
        // Each round steps out of a level and removes it. rmdir refuses a directory that still
        // holds something, so a file the save left behind also ends in 3.
        for (int i = 0; i < levels; ++i) {
            if (::chdir("..") != 0 || ::rmdir(level.c_str()) != 0) {
                return 3;
            }
        }
        return saved && read ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(DirectoryTest, aDeletedWorkingDirectoryGivesAnEmptyTableAndAReportedSave)
{
    fs::create_directory(dir / "gone");
    const int result = inChild([&] {
        // Linux lets a process remove the directory it stands in; it stays there, but no new file
        // can be made in it.
        if (::chdir((dir / "gone").c_str()) != 0 || ::rmdir((dir / "gone").c_str()) != 0) {
            return 2;
        }
        HighScores table(ScoreDirectory::working(), testing::realFiles);
        table.loadTable();
        const bool empty = table.places() == TablePlaces{};
        const bool saved = table.updateTable(5, "N").saved;
        // The save has to report its failure, yet the 5 must still stand first in the table in
        // memory.
        return empty && !saved && table.places().scores[0] == "5" ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    // Nothing may have been written to the parent directory in place of the deleted one.
    EXPECT_TRUE(entries(dir).empty());
}

} // namespace
} // namespace quintor
