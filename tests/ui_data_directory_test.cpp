// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_stored_table.h"
#include "temp_dir.h"
#include "ui/data_directory.h"

#include <cstdlib>
#include <fcntl.h>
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

class DataDirectoryTest : public testing::TempDirTest {
  protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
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
            const int err = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, STDERR_FILENO);
            ::setenv("HOME", home.c_str(), 1);
            if (dataHome) {
                ::setenv("XDG_DATA_HOME", dataHome->c_str(), 1);
            } else {
                ::unsetenv("XDG_DATA_HOME");
            }
            ::umask(mask);
            if (::chdir((dir / "start").c_str()) != 0) {
                ::_exit(2);
            }
            enterDataDirectory();
            put(record, fs::current_path().string());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return {contents(record), contents(said)};
    }

    void putOldTable()
    {
        put(home / "names.dat", "\"ann\",\"bob\"\n");
        put(home / "scores.dat", "120,90\n");
    }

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
    const std::vector<Place> places = {
        {"the default place", 022, {}, defaultPlace(), fs::perms(0755)},
        {"a data home of the player's own", 077, (home / "my \"data\" it's").string(),
         home / "my \"data\" it's/org.orvelgames.Quintor", fs::perms(0700)},
        {"a relative data home is ignored", 022, "relative", defaultPlace(), fs::perms(0755)},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.story);
        fs::remove_all(home / ".local");
        const Started started = startFromMenu(place.mask, place.dataHome);
        EXPECT_EQ(started.in, place.expected);
        EXPECT_EQ(modeOf(place.expected), place.mode);
        EXPECT_EQ(started.said, "");
        EXPECT_FALSE(fs::exists(dir / "start" / "relative"));
    }
}

TEST_F(DataDirectoryTest, anOldTableIsCarriedOverOnceWholeAndNeverMixedIn)
{
    putOldTable();
    ASSERT_EQ(startFromMenu(022).in, defaultPlace());
    EXPECT_EQ(contents(defaultPlace() / "scores.dat"), "120,90\n");
    EXPECT_EQ(contents(defaultPlace() / "names.dat"), "\"ann\",\"bob\"\n");
    EXPECT_EQ(entries(defaultPlace()), (std::set<std::string>{"names.dat", "scores.dat"}));

    put(defaultPlace() / "scores.dat", "200\n");
    startFromMenu(022);
    EXPECT_EQ(contents(defaultPlace() / "scores.dat"), "200\n");
    EXPECT_EQ(contents(home / "scores.dat"), "120,90\n");
    EXPECT_EQ(contents(home / "names.dat"), "\"ann\",\"bob\"\n");
}

TEST_F(DataDirectoryTest, onlyAWholeOldTableIsCarriedIntoADirectoryWithoutOne)
{
    struct Carry {
        std::string story;
        std::map<std::string, std::string> home;
        std::map<std::string, std::string> there; // in the data directory before
        std::map<std::string, std::string> after;
    };
    const std::string names = "\"ann\",\"bob\"\n";
    const std::string scores = "120,90\n";
    const std::vector<Carry> carries = {
        {"half an old table", {{"scores.dat", scores}}, {}, {}},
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
        fs::remove_all(home);
        fs::create_directories(defaultPlace());
        for (const auto& [name, bytes] : carry.home) {
            put(home / name, bytes);
        }
        for (const auto& [name, bytes] : carry.there) {
            put(defaultPlace() / name, bytes);
        }
        startFromMenu(022);
        std::map<std::string, std::string> after;
        for (const std::string& name : entries(defaultPlace())) {
            after[name] = contents(defaultPlace() / name);
        }
        EXPECT_EQ(after, carry.after);
    }
}

TEST_F(DataDirectoryTest, aCarryOverWaitsForASaveThatHoldsTheTableAndNeverMixesWithIt)
{
    putOldTable();
    fs::create_directories(defaultPlace());
    {
        // A copy of the game started from the menu a moment earlier, saving its first game.
        const testing::OtherCopy saving(defaultPlace());
        EXPECT_FALSE(carryOver(defaultPlace(), home, FileWriter::standard()));
        EXPECT_TRUE(entries(defaultPlace()).empty());
    }
    HighScores first(defaultPlace());
    ASSERT_TRUE(first.updateTable(42, "Di"));
    EXPECT_FALSE(carryOver(defaultPlace(), home, FileWriter::standard()));
    EXPECT_EQ(contents(defaultPlace() / "scores.dat"), "42,0,0,0,0\r\n");
    EXPECT_EQ(contents(defaultPlace() / "names.dat"), "\"Di\",,,,\r\n");
}

TEST_F(DataDirectoryTest, aDataDirectoryThatCannotBeMadeLeavesTheGameInTheHomeDirectory)
{
    // A regular file in the way: it cannot be made, even by root.
    put(home / "blocked", "not a directory\n");
    putOldTable();
    const Started started = startFromMenu(022, (home / "blocked").string());
    EXPECT_EQ(started.in, home);
    EXPECT_NE(started.said, "");
    EXPECT_EQ(contents(home / "blocked"), "not a directory\n");
}

} // namespace
} // namespace quintor
