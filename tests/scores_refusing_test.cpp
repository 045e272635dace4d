// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_player.h"
#include "scores_stored_table.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quintor {
namespace {

using testing::contents;
using testing::giveToPlayer;
using testing::put;

namespace fs = std::filesystem;

// Everything a save could change about a name: its kind, its mode, its owner and (for a
// regular file) its bytes.
struct Entry {
    mode_t mode = 0;
    uid_t owner = 0;
    std::string bytes;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::map<std::string, Entry> snapshot(const fs::path& dir)
{
    std::map<std::string, Entry> taken;
    for (const auto& item : fs::directory_iterator(dir)) {
        // Made once by the first read or save, and kept for all after it.
        if (item.path().filename() == ".quintor.lock") {
            continue;
        }
        struct stat status {};
        ::lstat(item.path().c_str(), &status);
        Entry entry{status.st_mode, status.st_uid, {}};
        // Never opened unless regular: opening a FIFO would block.
        if (S_ISREG(status.st_mode)) {
            entry.bytes = contents(item.path());
        }
        taken[item.path().filename().string()] = entry;
    }
    return taken;
}

const std::string fewMegabytes(3 << 20, '7');

// Whether `process` sleeps inside openat(), as a writer of a FIFO does until a reader comes.
bool sleepsInOpen(pid_t process)
{
    const fs::path proc = fs::path("/proc") / std::to_string(process);
    const std::string stat = contents(proc / "stat");
    const std::size_t command = stat.rfind(')');
    const std::string call = contents(proc / "syscall");
    return command != std::string::npos && stat.compare(command, 3, ") S") == 0 &&
           call.starts_with(std::to_string(SYS_openat) + ' ');
}

// Polled, since a loaded machine may take its time to run the writer that far.
bool comesToSleepInOpen(pid_t process)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!sleepsInOpen(process)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

struct Refusal {
    std::string story;
    std::function<void(const fs::path& dir)> spoil;
    bool onlyAsRoot = false; // needs another user's file or a device node
};

class RefusingTest : public testing::TempDirTest {
  protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        giveToPlayer(dir);
    }

    void putPlayersTable()
    {
        testing::putOldTable(dir);
        giveToPlayer(dir / "scores.dat");
        giveToPlayer(dir / "names.dat");
    }
};

TEST_F(RefusingTest, aTableFileThatCannotBeReadWholeOrMayNotBeWrittenIsNeverReplaced)
{
    const auto mode = [](const char* name, mode_t bits) {
        return [=](const fs::path& dir) { ::chmod((dir / name).c_str(), bits); };
    };
    const auto link = [](const char* name, fs::path target) {
        return [=](const fs::path& dir) {
            fs::remove(dir / name);
            fs::create_symlink(target.is_absolute() ? target : dir / target, dir / name);
        };
    };
    const auto cut = [](const char* name, const char* bytes) {
        return [=](const fs::path& dir) { put(dir / name, bytes); };
    };
    const testing::TempDir elsewhere;
    put(elsewhere.path() / "other.dat", "999,999,999,999,999\r\n");
    const std::vector<Refusal> refusals = {
        {"a scores file that is a link to a file elsewhere",
         link("scores.dat", elsewhere.path() / "other.dat")},
        {"a names file that is a link to a file elsewhere",
         link("names.dat", elsewhere.path() / "other.dat")},
        {"a scores file that is a dangling link", link("scores.dat", "gone.dat")},
        {"a names file that is a link to /dev/zero", link("names.dat", "/dev/zero")},
        {"a scores file cut in its third field beside five names", cut("scores.dat", "100,90,8")},
        {"an empty scores file beside five names", cut("scores.dat", "")},
        {"a names file cut inside its third name beside five scores",
         cut("names.dat", "\"A\",\"B\",\"Cy")},
        {"a names file cut inside its last name beside five scores",
         cut("names.dat", "\"A\",\"B\",\"C\",\"D\",\"Ed")},
        {"a scores file nobody may read", mode("scores.dat", 0)},
        {"a names file nobody may read", mode("names.dat", 0)},
        {"a scores file the player made read-only", mode("scores.dat", 0444)},
        {"a names file the player made read-only", mode("names.dat", 0444)},
        {"a private scores file of another user",
         [](const fs::path& dir) {
             EXPECT_EQ(::lchown((dir / "scores.dat").c_str(), 0, 0), 0);
             ::chmod((dir / "scores.dat").c_str(), 0600);
         },
         true},
        // Renamed over, it would become the player's, and its owner could not have it back.
        {"a scores file of another user that anyone may write",
         [](const fs::path& dir) {
             EXPECT_EQ(::lchown((dir / "scores.dat").c_str(), 0, 0), 0);
             ::chmod((dir / "scores.dat").c_str(), 0666);
         },
         true},
        {"a scores file whose first field runs past the read limit",
         [](const fs::path& dir) { put(dir / "scores.dat", fewMegabytes); }},
        {"a names file whose third field runs past the read limit",
         [](const fs::path& dir) { put(dir / "names.dat", "\"A\",\"B\"," + fewMegabytes); }},
        {"a FIFO named like the scores file",
         [](const fs::path& dir) {
             fs::remove(dir / "scores.dat");
             ::mkfifo((dir / "scores.dat").c_str(), 0644);
         }},
        {"a device named like the names file",
         [](const fs::path& dir) {
             fs::remove(dir / "names.dat");
             ::mknod((dir / "names.dat").c_str(), S_IFCHR | 0666, ::makedev(1, 3));
         },
         true},
    };
    for (const Refusal& refusal : refusals) {
        if (refusal.onlyAsRoot && !testing::runsAsRoot()) {
            continue;
        }
        SCOPED_TRACE(refusal.story);
        putPlayersTable();
        refusal.spoil(dir);
        const auto before = snapshot(dir);

        const int saved = testing::asPlayer([this] {
            HighScores table(dir, testing::realFiles);
            const bool ok = table.updateTable(95, "N").saved;
            // The panel still shows the finished game.
            const auto names = table.places().names;
            return !ok && std::find(names.begin(), names.end(), "N") != names.end() ? 0 : 1;
        });
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(snapshot(dir), before);
        // And the next game does not wipe it either.
        EXPECT_EQ(testing::asPlayer([this] {
                      return HighScores(dir, testing::realFiles).updateTable(5, "M").saved ? 1 : 0;
                  }),
                  0);
        EXPECT_EQ(snapshot(dir), before);
    }
}

TEST_F(RefusingTest, anotherUsersSaveInASharedStickyDirectoryNeverStandsInForThePlayersTable)
{
    if (!testing::runsAsRoot()) {
        GTEST_SKIP() << "files of a second user can only be made by root";
    }
    constexpr uid_t otherUser = testing::playerId - 1;
    EXPECT_EQ(::chown(dir.c_str(), 0, 0), 0);
    ::chmod(dir.c_str(), 01777);
    putPlayersTable();
    // Another user's save, interrupted before its renames, as it would be left in /tmp.
    const std::array<std::string, 2> theirs = {".scores.dat.quintor-0ther1",
                                               ".names.dat.quintor-0ther1"};
    put(dir / theirs[0], "1,1,1,1,1\r\n");
    put(dir / theirs[1], "\"X\",\"X\",\"X\",\"X\",\"X\"\r\n");
    // An older game's record of them, which no game reads any more.
    for (const char* name : {".table.commit", ".table.commit.quintor-0ther1"}) {
        put(dir / name, theirs[0] + " 1\n" + theirs[1] + " 2\n");
    }
    for (const auto& item : fs::directory_iterator(dir)) {
        if (item.path().filename().string().starts_with(".")) {
            EXPECT_EQ(::lchown(item.path().c_str(), otherUser, otherUser), 0);
        }
    }
    const auto before = snapshot(dir);

    const int result = testing::asPlayer([this] {
        HighScores table(dir, testing::realFiles);
        table.loadTable();
        const bool ownTable = table.places() == testing::oldPlaces;
        const bool saved = table.updateTable(95, "N").saved && table.places() == testing::newPlaces;
        return ownTable && saved ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    const auto after = snapshot(dir);
    for (const auto& [name, entry] : before) {
        if (name.starts_with(".")) {
            EXPECT_EQ(after.at(name), entry) << name;
        }
    }
}

TEST_F(RefusingTest, aTableFileFrozenWithoutWriteBitsIsLeftAloneAlsoByRoot)
{
    for (const char* frozen : {"scores.dat", "names.dat"}) {
        SCOPED_TRACE(frozen);
        putPlayersTable();
        fs::permissions(dir / frozen,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const auto before = snapshot(dir);
        // In this process, whoever runs the tests: root too would be let through otherwise.
        HighScores table(dir, testing::realFiles);
        EXPECT_FALSE(table.updateTable(95, "N").saved);
        EXPECT_EQ(snapshot(dir), before);
    }
}

TEST_F(RefusingTest, aFifoNamedLikeATableFileIsNeverOpened)
{
    ASSERT_EQ(::mkfifo((dir / "scores.dat").c_str(), 0600), 0);
    // A writer waits in open() until someone opens the FIFO for reading.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::open((dir / "scores.dat").c_str(), O_WRONLY);
        ::_exit(0);
    }
    // Opened before the writer waits, the FIFO would release nobody, and the test prove nothing.
    ASSERT_TRUE(comesToSleepInOpen(writer));
    HighScores table(dir, testing::realFiles);
    table.loadTable();
    EXPECT_FALSE(table.updateTable(95, "N").saved);
    // Once released, the writer never sleeps in open() again.
    EXPECT_TRUE(comesToSleepInOpen(writer)) << "the FIFO was opened";
    int status = 0;
    EXPECT_EQ(::waitpid(writer, &status, WNOHANG), 0) << "the FIFO was opened";
    ::kill(writer, SIGKILL);
    ::waitpid(writer, &status, 0);
}

} // namespace
} // namespace quintor
