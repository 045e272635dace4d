// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_player.h"
#include "scores_stored_table.h"

#include <array>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quintor {
namespace {

using testing::contents;
using testing::giveToPlayer;
using testing::put;

namespace fs = std::filesystem;

// Another user of the machine, beside the player.
constexpr uid_t neighbour = testing::playerId - 1;

// Bytes and owner of every name in `dir`.
std::map<std::string, std::pair<uid_t, std::string>> owners(const fs::path& dir)
{
    std::map<std::string, std::pair<uid_t, std::string>> taken;
    for (const auto& item : fs::directory_iterator(dir)) {
        // lstat describes a link itself, so the owner noted is that of the name in the directory
        // and not of a file it may point to.
        struct stat status {};
        ::lstat(item.path().c_str(), &status);
        taken[item.path().filename().string()] = {status.st_uid, contents(item.path())};
    }
    return taken;
}

// The neighbour in a child of their own, holding flock on the table's directory and on its
// lock file (where they can open it) until `letGo`, as `flock -x DIR sleep 8` does.
class NeighbourHoldingLocks {
  public:
    explicit NeighbourHoldingLocks(const fs::path& dir)
    {
        // Two pipes keep the processes in step: over `ready` the child says that it has tried its
        // locks, and `hold_` keeps it waiting until the parent closes its end.
        std::array<int, 2> ready{};
        EXPECT_EQ(::pipe(ready.data()), 0);
        EXPECT_EQ(::pipe(hold_.data()), 0);
        child_ = ::fork();
        if (child_ == 0) {
            // The order matters: groups and group id go first, because after setuid the process is
            // no longer root and may not change them.
            if (::setgroups(0, nullptr) != 0 || ::setgid(neighbour) != 0 ||
                ::setuid(neighbour) != 0) {
                ::_exit(1);
            }
            // flock asks only for an open descriptor, so a user who may merely read the directory
            // can still lock it.
            const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
            const int lock = ::open((dir / ".quintor.lock").c_str(), O_RDONLY);
            const bool heldFolder = ::flock(folder, LOCK_EX) == 0;
            // The lock file may be missing or closed to the neighbour, so only the lock on the
            // directory counts in the report to the parent.
            if (lock >= 0) {
                ::flock(lock, LOCK_EX);
            }
            const char done = heldFolder ? 'y' : 'n';
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &done, 1);
            ::close(hold_[1]);
            char none = 0;
            // Nothing is ever written to this pipe. The read ends when the last write end is
            // closed, which is why the child has just closed its own copy; with that open it would
            // wait for itself.
            [[maybe_unused]] const ssize_t released = ::read(hold_[0], &none, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold_[0]);
        // Waits for the child's report, so the locks are held before the constructor returns. The
        // parent has closed its own write end, so a child that ended early gives a read of 0 bytes
        // and a failed check, not a hang.
        char done = 0;
        EXPECT_EQ(::read(ready[0], &done, 1), 1);
        EXPECT_EQ(done, 'y') << "the neighbour could not lock the directory";
        ::close(ready[0]);
    }
    // Closing the write end lets the child's read return; the child then exits, which drops its
    // locks, and waitpid collects it.
    ~NeighbourHoldingLocks()
    {
        ::close(hold_[1]);
        int status = 0;
        ::waitpid(child_, &status, 0);
    }
    // A copy would close the same descriptor and wait for the same child twice.
    NeighbourHoldingLocks(const NeighbourHoldingLocks&) = delete;
    NeighbourHoldingLocks& operator=(const NeighbourHoldingLocks&) = delete;

  private:
    std::array<int, 2> hold_{};
    pid_t child_ = -1;
};

class NeighbourTest : public testing::TempDirTest {
  protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Changing owners and taking on another user's id both need root. A skip in SetUp also
        // keeps the test body from running.
        if (!testing::runsAsRoot()) {
            GTEST_SKIP() << "a second user can only be made by root";
        }
    }

    // The player's table in `dir`, made `mode` and owned by `owner`.
    void putPlayersTable(mode_t mode, uid_t owner)
    {
        EXPECT_EQ(::chown(dir.c_str(), owner, owner), 0);
        ::chmod(dir.c_str(), mode);
        testing::putOldTable(dir);
        // The files were just written by root, so they are handed over to make them the player's
        // own.
        giveToPlayer(dir / "scores.dat");
        giveToPlayer(dir / "names.dat");
    }
};

TEST_F(NeighbourTest, anotherUserHoldingLocksOnTheTablesDirectoryNeverStopsASave)
{
    struct Place {
        std::string story;
        mode_t mode;
        uid_t owner;
    };
    // In a sticky directory everyone may add files, but a file can be renamed or removed only by
    // its owner, the directory's owner or root. The two places so differ in what the player may do
    // there.
    for (const Place& place : {Place{"the player's own directory", 0755, testing::playerId},
                               Place{"a shared sticky directory", 01777, 0}}) {
        SCOPED_TRACE(place.story);
        putPlayersTable(place.mode, place.owner);
        // The panel read the table once, so the lock file stands.
        ASSERT_EQ(testing::asPlayer([this] {
                      HighScores(dir, testing::realFiles).loadTable();
                      return 0;
                  }),
                  0);
        // Comes after the panel's read, so that the lock file exists and the neighbour can try to
        // lock it too.
        const NeighbourHoldingLocks neighbourLocks(dir);
        const int saved = testing::asPlayer([this] {
            FileWriter writer;
            HighScores table(dir, writer, std::chrono::milliseconds(50));
            return table.updateTable(95, "N").saved && table.places() == testing::newPlaces ? 0 : 1;
        });
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(contents(dir / "scores.dat"), "100,95,90,80,70\r\n");
    }
}

// A file of the game's own name that another user made: the player's table is read, no save
// is made, and the file stays as that user left it.
TEST_F(NeighbourTest, aLockFileOrJournalOfAnotherUserStopsEverySaveAndIsLeftAsItIs)
{
    struct Planted {
        const char* name;
        std::string bytes;
        std::optional<mode_t> mode;
    };
    // The planted journal holds a table of its own, five scores of 1 and the name X, so a reader
    // that took it up would show those in place of the player's places. Having no mode, it keeps
    // the one it was created with.
    for (const Planted& planted :
         {Planted{".quintor.lock", "", 0644},
          Planted{".quintor.journal", testing::journalHolding("1,1,1,1,1\r\n", "\"X\",,,,\r\n"),
                  std::nullopt}}) {
        SCOPED_TRACE(planted.name);
        // Each round starts from an empty directory, so the file planted in the round before
        // cannot have a part in this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        putPlayersTable(01777, 0);
        put(dir / planted.name, planted.bytes);
        EXPECT_EQ(::lchown((dir / planted.name).c_str(), neighbour, neighbour), 0);
        if (planted.mode) {
            ::chmod((dir / planted.name).c_str(), *planted.mode);
        }
        // Taken after the file is planted and given away, so it is the exact state that the
        // refused save must leave.
        const auto before = owners(dir);
        const int result = testing::asPlayer([this] {
            HighScores table(dir, testing::realFiles);
            table.loadTable();
            const bool ownTable = table.places() == testing::oldPlaces;
            // Both must hold: the player's own table is shown, and the save reports that it was
            // not made.
            return ownTable && !table.updateTable(95, "N").saved ? 0 : 1;
        });
        EXPECT_EQ(result, 0);
        // Beside another user's journal the player may still make a lock file of their own.
        auto after = owners(dir);
        // Only a lock file that was not there before is left out of the comparison. In the round
        // that plants one it stays in, so a change of its owner or bytes is caught.
        if (!before.contains(".quintor.lock")) {
            after.erase(".quintor.lock");
        }
        EXPECT_EQ(after, before);
    }
}

TEST_F(NeighbourTest, aRefusedGameInASharedStickyDirectoryLeavesNothingThePlayerCannotRemove)
{
    putPlayersTable(01777, 0);
    // Mode 0666 lets the player write into these files, but the sticky directory does not let them
    // rename another file over one the neighbour owns, so the save cannot put a new table in
    // place.
    for (const char* name : {"scores.dat", "names.dat"}) {
        EXPECT_EQ(::lchown((dir / name).c_str(), neighbour, neighbour), 0);
        ::chmod((dir / name).c_str(), 0666);
    }
    // Here the child returns `saved` itself, so 0 means that the save was refused, unlike in the
    // tests above, where 0 stands for success.
    const int saved = testing::asPlayer(
        [this] { return HighScores(dir, testing::realFiles).updateTable(95, "N").saved; });
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(contents(dir / "scores.dat"), testing::oldScores);
    // Whatever the refused save left beside the two table files must belong to the player, since
    // the sticky bit would keep them from removing it otherwise.
    for (const auto& [name, entry] : owners(dir)) {
        if (name != "scores.dat" && name != "names.dat") {
            EXPECT_EQ(entry.first, testing::playerId) << name;
        }
    }
}

} // namespace
} // namespace quintor
