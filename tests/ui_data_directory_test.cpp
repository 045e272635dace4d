// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_player.h"
#include "scores_stored_table.h"
#include "temp_dir.h"
#include "ui/start/data_directory.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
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

// Where a menu start went, and what it said.
struct Started {
    fs::path in;
    std::string said;
};

// enterDataDirectory changes the working directory of the whole process, so startFromMenu runs it
// in a forked child and hands the outcome back through files.
class DataDirectoryTest : public testing::TempDirTest {
  protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Spaces and both kinds of quote, so a path that gets split or unquoted on the way no
        // longer matches.
        home = dir / "the \"home\" of o'neil";
        fs::create_directories(home);
        fs::create_directories(dir / "start");
    }

    // A menu start in a child, from an unrelated directory as a desktop's, with the umask
    // given and XDG_DATA_HOME set or unset.
    Started startFromMenu(mode_t mask, const std::optional<std::string>& dataHome = {})
    {
        const fs::path record = dir / "record";
        const fs::path said = dir / "said";
        const pid_t child = ::fork();
        if (child == 0) {
            // Truncated on opening, so a second start in the same test doesn't show the first
            // one's message.
            const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, STDERR_FILENO);
            ::setenv("HOME", home.c_str(), 1);
            if (dataHome) {
                ::setenv("XDG_DATA_HOME", dataHome->c_str(), 1);
            } else {
                ::unsetenv("XDG_DATA_HOME");
            }
            ::umask(mask);
            // Exit code 2 fails the expectation in the parent. _exit skips the exit handlers and
            // buffered output that the fork copied from the test program.
            if (::chdir((dir / "start").c_str()) != 0) {
                ::_exit(2);
            }
            // The start directory is neither home nor the data directory, so the path recorded
            // next shows that this call moved the process.
            enterDataDirectory();
            put(record, fs::current_path().string());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Waiting first means both files are complete when read. Not an ASSERT: gtest's fatal
        // checks need a function returning void.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return {contents(record), contents(said)};
    }

    void putOldTable()
    {
        put(home / "names.dat", names);
        put(home / "scores.dat", scores);
    }

    // What the data directory holds, the lock file aside.
    [[nodiscard]] std::map<std::string, std::string> tableThere() const
    {
        std::map<std::string, std::string> there;
        for (const std::string& name : entries(defaultPlace())) {
            if (name != ".quintor.lock") {
                there[name] = contents(defaultPlace() / name);
            }
        }
        return there;
    }

    // A whole table, though not in the game's own form, as a player may have written it.
    const std::string names = "\"ann\",\"bob\",,,\n";
    // Ends in a bare "\n", whereas HighScores saves with "\r\n" (see the save of 42 below).
    // Finding these exact bytes after a start proves a plain copy, not a table read and written
    // anew.
    const std::string scores = "120,90,0,0,0\n";

    [[nodiscard]] fs::path defaultPlace() const
    {
        return home / ".local/share/org.orvelgames.Quintor";
    }

    fs::path home;
};

fs::perms modeOf(const fs::path& path)
{
    return fs::status(path).permissions();
}

TEST_F(DataDirectoryTest, theMenuStartsTheGameInThePlayersDataDirectoryMadeWithTheUmask)
{
    struct Place {
        std::string story;
        mode_t mask;
        std::optional<std::string> dataHome;
        fs::path expected;
        fs::perms mode;
    };
    // A directory gets 0777 less the umask: 0777 & ~022 = 0755, and 0777 & ~077 = 0700.
    const std::vector<Place> places = {
        {"the default place", 022, {}, defaultPlace(), fs::perms(0755)},
        {"a data home of the player's own", 077, (home / "my \"data\" it's").string(),
         home / "my \"data\" it's/org.orvelgames.Quintor", fs::perms(0700)},
        {"a relative data home is ignored", 022, "relative", defaultPlace(), fs::perms(0755)},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.story);
        // The first and third rows share the default place; removing it makes the start create it
        // again under this row's umask.
        fs::remove_all(home / ".local");
        const Started started = startFromMenu(place.mask, place.dataHome);
        EXPECT_EQ(started.in, place.expected);
        EXPECT_EQ(modeOf(place.expected), place.mode);
        EXPECT_EQ(started.said, "");
        // Resolved against the starting directory, "relative" would have appeared here.
        EXPECT_FALSE(fs::exists(dir / "start" / "relative"));
        // With no old table to carry, the home directory is left as it was.
        EXPECT_FALSE(fs::exists(home / ".quintor.lock"));
    }
}

TEST_F(DataDirectoryTest, anOldTableIsCarriedOverOnceWholeAndNeverMixedIn)
{
    putOldTable();
    ASSERT_EQ(startFromMenu(022).in, defaultPlace());
    EXPECT_EQ(contents(defaultPlace() / "scores.dat"), scores);
    EXPECT_EQ(contents(defaultPlace() / "names.dat"), names);
    EXPECT_EQ(entries(defaultPlace()),
              (std::set<std::string>{".quintor.lock", "names.dat", "scores.dat"}));

    // Now the data directory has a table that differs from the home one. The second start must
    // leave it alone and say nothing. The home files are still there too, since the carry-over
    // copies rather than moves.
    put(defaultPlace() / "scores.dat", "200\n");
    EXPECT_EQ(startFromMenu(022).said, "");
    EXPECT_EQ(contents(defaultPlace() / "scores.dat"), "200\n");
    EXPECT_EQ(contents(home / "scores.dat"), scores);
    EXPECT_EQ(contents(home / "names.dat"), names);
}

TEST_F(DataDirectoryTest, onlyAWholeOldTableIsCarriedIntoADirectoryWithoutOne)
{
    struct Carry {
        std::string story;
        std::map<std::string, std::string> home;
        std::map<std::string, std::string> there; // in the data directory before
        std::map<std::string, std::string> after;
    };
    // A lone file is carried as it is. Names already there that differ from home's block the
    // carry, so "cy" doesn't end up beside the scores of ann and bob. Names there that equal
    // home's are taken for an interrupted copy, which the next start completes with scores.dat.
    const std::vector<Carry> carries = {
        {"half an old table", {{"scores.dat", scores}}, {}, {{"scores.dat", scores}}},
        {"the other half", {{"names.dat", names}}, {}, {{"names.dat", names}}},
        {"a data directory holding names only",
         {{"scores.dat", scores}, {"names.dat", names}},
         {{"names.dat", "\"cy\"\n"}},
         {{"names.dat", "\"cy\"\n"}}},
        {"a copy that went no further than the names",
         {{"scores.dat", scores}, {"names.dat", names}},
         {{"names.dat", names}},
         {{"scores.dat", scores}, {"names.dat", names}}},
    };
    for (const Carry& carry : carries) {
        SCOPED_TRACE(carry.story);
        // The data directory lies under home, so this clears both, and the next call brings both
        // back.
        fs::remove_all(home);
        fs::create_directories(defaultPlace());
        for (const auto& [name, bytes] : carry.home) {
            put(home / name, bytes);
        }
        for (const auto& [name, bytes] : carry.there) {
            put(defaultPlace() / name, bytes);
        }
        EXPECT_EQ(startFromMenu(022).said, "");
        EXPECT_EQ(tableThere(), carry.after);
    }
}

TEST_F(DataDirectoryTest, aHomeTableThatReadingWouldNotTakeWholeStaysThereAndIsToldOnce)
{
    // Outside home, and remove_all deletes links without following them, so the targets survive
    // from row to row.
    const testing::TempDir dotfiles;
    put(dotfiles.path() / "scores.dat", scores);
    put(dotfiles.path() / "names.dat", names);
    struct Refused {
        std::string story;
        std::function<void()> put;
    };
    const std::vector<Refused> refusals = {
        {"a pair cut short, both holding entries",
         [&] {
             put(home / "scores.dat", "120,90\n");
             put(home / "names.dat", "\"ann\",\"bob\"\n");
         }},
        {"both files links to a set of dotfiles",
         [&] {
             fs::create_symlink(dotfiles.path() / "scores.dat", home / "scores.dat");
             fs::create_symlink(dotfiles.path() / "names.dat", home / "names.dat");
         }},
        {"a names file nobody may read",
         [&] {
             // A directory can't be read as a file even by root, whom permission bits wouldn't
             // stop.
             putOldTable();
             fs::remove(home / "names.dat");
             fs::create_directory(home / "names.dat");
         }},
    };
    for (const Refused& refused : refusals) {
        SCOPED_TRACE(refused.story);
        fs::remove_all(home);
        fs::create_directories(home);
        refused.put();
        const Started started = startFromMenu(022);
        EXPECT_EQ(started.in, defaultPlace());
        EXPECT_EQ(std::count(started.said.begin(), started.said.end(), '\n'), 1);
        EXPECT_NE(started.said.find(home.string()), std::string::npos);
        EXPECT_TRUE(tableThere().empty());
        // symlink_status looks at the entry itself; exists on the plain path would answer for the
        // link's target.
        EXPECT_TRUE(fs::exists(fs::symlink_status(home / "scores.dat")));
    }
}

TEST_F(DataDirectoryTest, aCarriedTableKeepsTheModesOfTheHomeFiles)
{
    putOldTable();
    // Under umask 022 a newly made file would get 0644, so 0400 and 0600 can't come about unless
    // the modes are carried along.
    fs::permissions(home / "scores.dat", fs::perms(0400));
    fs::permissions(home / "names.dat", fs::perms(0600));
    ASSERT_EQ(startFromMenu(022).in, defaultPlace());
    EXPECT_EQ(modeOf(defaultPlace() / "scores.dat"), fs::perms(0400));
    EXPECT_EQ(modeOf(defaultPlace() / "names.dat"), fs::perms(0600));
    EXPECT_EQ(contents(defaultPlace() / "scores.dat"), scores);
}

TEST_F(DataDirectoryTest, aDataDirectoryThatIsNotThePlayersAloneIsNotUsed)
{
    if (!testing::runsAsRoot()) {
        GTEST_SKIP() << "directories of a second user can only be made by root";
    }
    constexpr uid_t otherUser = testing::playerId - 1;
    const fs::path shared = dir / "shared";
    struct Place {
        std::string story;
        std::function<void()> make;
    };
    const std::vector<Place> places = {
        {"a data directory another user owns",
         [&] {
             fs::create_directories(shared / "org.orvelgames.Quintor");
             EXPECT_EQ(::chown((shared / "org.orvelgames.Quintor").c_str(), otherUser, otherUser),
                       0);
         }},
        {"a data directory others may write in",
         [&] {
             // The chmod after this is needed because the umask would strip write bits from a mode
             // given at creation. The owner stays the user running the test, so the mode alone is
             // the ground for refusal.
             fs::create_directories(shared / "org.orvelgames.Quintor");
             ::chmod((shared / "org.orvelgames.Quintor").c_str(), 0777);
         }},
        {"a data home of another user that others may write in",
         [&] {
             // The game's own directory isn't made here, so the refusal has to come from looking
             // at its parent.
             fs::create_directories(shared);
             EXPECT_EQ(::chown(shared.c_str(), otherUser, otherUser), 0);
             ::chmod(shared.c_str(), 0777);
         }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.story);
        fs::remove_all(shared);
        putOldTable();
        place.make();
        const Started started = startFromMenu(022, shared.string());
        // Home is the fallback, where the old table still lies, so the scores stay in reach; no
        // scores are copied into the refused place.
        EXPECT_EQ(started.in, home);
        EXPECT_NE(started.said.find("another user"), std::string::npos) << started.said;
        EXPECT_FALSE(fs::exists(shared / "org.orvelgames.Quintor" / "scores.dat"));
    }
}

TEST_F(DataDirectoryTest, aCarryOverWaitsForASaveThatHoldsTheTableAndNeverMixesWithIt)
{
    putOldTable();
    fs::create_directories(defaultPlace());
    {
        // A copy of the game started from the menu a moment earlier, saving its first game.
        const testing::OtherCopy saving(defaultPlace());
        // Called directly in this process while the other copy holds the table. It has to give up
        // without copying a file, so the directory holds the lock file alone.
        EXPECT_NE(carryOver(defaultPlace(), home, testing::realFiles), Carried::done);
        EXPECT_EQ(entries(defaultPlace()), std::set<std::string>{".quintor.lock"});
    }
    HighScores first(defaultPlace(), testing::realFiles);
    ASSERT_TRUE(first.updateTable(42, "Di").saved);
    EXPECT_NE(carryOver(defaultPlace(), home, testing::realFiles), Carried::done);
    // 42 and four zeros: neither the old table's 120 and 90 nor its names slipped in, because the
    // data directory had a table by the time of the second carryOver.
    EXPECT_EQ(contents(defaultPlace() / "scores.dat"), "42,0,0,0,0\r\n");
    EXPECT_EQ(contents(defaultPlace() / "names.dat"), "\"Di\",,,,\r\n");
}

TEST_F(DataDirectoryTest, aDataDirectoryThatCannotBeMadeLeavesTheGameInTheHomeDirectory)
{
    // A regular file in the way: it cannot be made, even by root.
    put(home / "blocked", "not a directory\n");
    putOldTable();
    // XDG_DATA_HOME names a regular file, so no directory can be made below it. The start falls
    // back to home, says something and leaves the file's bytes alone.
    const Started started = startFromMenu(022, (home / "blocked").string());
    EXPECT_EQ(started.in, home);
    EXPECT_NE(started.said, "");
    EXPECT_EQ(contents(home / "blocked"), "not a directory\n");
}

} // namespace
} // namespace quintor
