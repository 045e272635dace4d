// SPDX-License-Identifier: GPL-3.0-or-later
// The table where it meets the rest of the system: a lock that cannot be had, the modes of
// what a save leaves standing, what a replay may replace, failed syncs, a rename that will
// not replace a file, and a journal put back.
#include "scores/high_scores.h"
#include "scores_player.h"
#include "scores_stored_table.h"

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quintor {
namespace {

using testing::contents;
using testing::entries;
using testing::newPlaces;
using testing::oldNames;
using testing::oldPlaces;
using testing::oldScores;
using testing::onlyTheTable;
using testing::put;
using testing::putOldTable;

namespace fs = std::filesystem;

// Breaks a save at a chosen point and lets a fresh HighScores show what the directory recovers to.
// Subclasses of FileWriter end the process or fail a sync from within, while strace and a
// preloaded rename break the separate saver program from outside. A journal left by one game is
// settled by the next to load or save, so the tests look at leftovers before they call shownFrom
// or play again. Games that permission bits must bind run through asPlayer. This id is a second
// ordinary user, one below the player's, and needs root to be put to use.
constexpr uid_t neighbour = testing::playerId - 1;

mode_t modeOf(const fs::path& file)
{
    struct stat status {};
    // Gives the mode of a link itself, not of its target, with the file type masked off. A missing
    // file gives 0, just as a file without any permission bits does.
    return ::lstat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TablePlaces shownFrom(const fs::path& dir)
{
    // A new table each time, so the answer comes from the files and not from memory. Loading also
    // finishes or removes a journal that stands, so this call can change the directory.
    HighScores table(dir, testing::realFiles);
    table.loadTable();
    return table.places();
}

// The real writer, except that the process ends as if killed when it comes to rename `to`.
class KilledAtRename : public FileWriter {
  public:
    explicit KilledAtRename(std::string to) : to_(std::move(to)) {}
    bool replace(const ScoreDirectory& dir, const std::string& from, const std::string& to) override
    {
        // _exit runs no destructors, so the journal and the temporaries stay behind as after a
        // kill. Status 9 differs from the 0 and 1 with which a finished save answers.
        if (to == to_) {
            ::_exit(9);
        }
        return FileWriter::replace(dir, from, to);
    }

  private:
    std::string to_;
};

// A save of 95 by "N" as the player, killed at the rename onto `to`.
void killedSave(const fs::path& dir, const std::string& to)
{
    // Scores are renamed before names. Killed at "scores.dat", the save leaves the whole old pair
    // in place; killed at "names.dat", it leaves new scores beside old names. A failed ASSERT here
    // ends only this helper, and the calling test goes on.
    ASSERT_EQ(testing::asPlayer([&] {
                  KilledAtRename writer(to);
                  return HighScores(dir, writer).updateTable(95, "N").saved ? 0 : 1;
              }),
              9);
    ASSERT_TRUE(testing::journalStands(dir));
}

// A table of the tester's own.
class TableTest : public testing::TempDirTest {
  protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        putOldTable(dir);
    }
};

// A table of the player's, who is not root, so that permission bits bind.
class SystemTest : public testing::TempDirTest {
  protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        testing::giveToPlayer(dir);
        putOldTable(dir);
        // The files are written by whoever runs the tests, so under root they would be root's
        // until handed over, and a save refuses to replace another user's file.
        for (const char* name : {"scores.dat", "names.dat"}) {
            testing::giveToPlayer(dir / name);
        }
    }
};

TEST_F(TableTest, copiesWhereNoLockCanBeHadAreAllToldTheirGameWasNotSaved)
{
    // flock fails as it does on NFS whose lock manager is down.
    std::vector<pid_t> copies;
    // The totals run from 91 to 95, all above the old second place of 90, so any copy that did
    // save would show in the table.
    for (int copy = 0; copy < 5; ++copy) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::setenv("LC_ALL", "C", 1);
            // In a sanitized build: the leak checker refuses to run under a tracer.
            const char* const sanitizer = std::getenv("ASAN_OPTIONS");
            // Added behind the options already set, so that those stay in force.
            const std::string options =
                (sanitizer != nullptr ? std::string(sanitizer) + ":" : std::string{}) +
                "detect_leaks=0";
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
            ::execlp("strace", "strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=flock", "-e",
                     "inject=flock:error=ENOLCK", QUINTOR_SCORES_SAVER, dir.c_str(),
                     std::to_string(91 + copy).c_str(), "N", nullptr);
            ::_exit(127);
        }
        copies.push_back(child);
    }
    // Waited for only after all have been started, so that the copies can overlap.
    for (const pid_t child : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // strace passes on the status of the program it ran: 1 is the saver's answer for a game
        // not saved, while 127 would mean that strace could not be started.
        EXPECT_EQ(WEXITSTATUS(status), 1) << "told saved without a lock";
    }
    EXPECT_EQ(shownFrom(dir), oldPlaces);
    EXPECT_EQ(entries(dir), onlyTheTable);
}

TEST_F(SystemTest, whatASaveLeavesStandingShowsNoOneWhatTheFileItReplacesWouldNot)
{
    ::chmod((dir / "names.dat").c_str(), 0600);
    ::chmod((dir / "scores.dat").c_str(), 0644);
    // At this point the scores are in place, while the new names stand both in their temporary and
    // in the journal, the two places where they could leak.
    killedSave(dir, "names.dat");
    // The journal holds both files whole, so it has to be as private as the stricter of the two,
    // here the names at 0600.
    EXPECT_EQ(modeOf(dir / testing::journalFile) & 0077, 0U);
    EXPECT_EQ(modeOf(dir / ".names.dat.quintor-new"), 0600U);
    if (testing::runsAsRoot()) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Groups go first: once setuid has given up root, the process may no longer change
            // them. Status 2 keeps a failed change of user apart from a journal that could be
            // opened, which is 1.
            if (::setgroups(0, nullptr) != 0 || ::setgid(neighbour) != 0 ||
                ::setuid(neighbour) != 0) {
                ::_exit(2);
            }
            ::_exit(::open((dir / testing::journalFile).c_str(), O_RDONLY) >= 0 ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "another user read the names from the journal";
    }
    // A total of 1 is below every place, so this game changes no row. Its save still has to finish
    // the journal first, which puts the new names file in place.
    EXPECT_EQ(testing::asPlayer([&] {
                  return HighScores(dir, testing::realFiles).updateTable(1, "later").saved;
              }),
              1);
    EXPECT_EQ(modeOf(dir / "names.dat"), 0600U);
    EXPECT_EQ(modeOf(dir / "scores.dat"), 0644U);
}

TEST_F(SystemTest, aReplayKeepsTheModeEachFileHasNow)
{
    // Killed before the first rename, so the replay has both files still to put in place.
    killedSave(dir, "scores.dat");
    ::chmod((dir / "names.dat").c_str(), 0600);
    EXPECT_EQ(testing::asPlayer([&] {
                  return HighScores(dir, testing::realFiles).updateTable(1, "later").saved;
              }),
              1);
    // The journal's head records a mode for each file, so a replay that trusted it would undo the
    // chmod made since the kill.
    EXPECT_EQ(modeOf(dir / "names.dat"), 0600U);
    EXPECT_EQ(shownFrom(dir).names[1], "N");
}

TEST_F(SystemTest, anotherUsersFileAtANewFilesNameInASharedDirectoryStopsNoSave)
{
    if (!testing::runsAsRoot()) {
        GTEST_SKIP() << "a second user can only be made by root";
    }
    ::chown(dir.c_str(), 0, 0);
    ::chmod(dir.c_str(), 01777);
    for (const char* name : {".scores.dat.quintor-new", ".names.dat.quintor-new"}) {
        // In a sticky directory a file can be removed or renamed only by its owner, the
        // directory's owner or root. The directory is root's here, so the player cannot clear
        // these names and the save has to find others.
        put(dir / name, "theirs\n");
        ASSERT_EQ(::lchown((dir / name).c_str(), neighbour, neighbour), 0);
    }
    for (const int total : {95, 96, 97}) {
        EXPECT_EQ(testing::asPlayer([&] {
                      return HighScores(dir, testing::realFiles).updateTable(total, "N").saved;
                  }),
                  1)
            << total;
    }
    // Each game enters above the last: 100,95,90,80,70, then 100,96,95,90,80, then this.
    EXPECT_EQ(contents(dir / "scores.dat"), "100,97,96,95,90\r\n");
    EXPECT_EQ(contents(dir / ".scores.dat.quintor-new"), "theirs\n");
    EXPECT_FALSE(testing::journalStands(dir));
}

TEST_F(SystemTest, aReplayReplacesNoTableASaveWouldNotReplaceAndTheSaveIsRefused)
{
    struct Freeze {
        const char* story;
        std::function<void(const fs::path&)> freeze;
    };
    const testing::TempDir elsewhere;
    // Each change leaves the bytes of the scores file as they were, so the journal still matches
    // the pair it was written against. Only a look at the file itself can stop the replay.
    const std::vector<Freeze> freezes = {
        {"made read-only", [](const fs::path& file) { ::chmod(file.c_str(), 0444); }},
        {"a symbolic link",
         [&](const fs::path& file) {
             // The target holds the old scores too, so that reading through the link afterwards
             // shows whether anything was written to it.
             put(elsewhere.path() / "kept", oldScores);
             fs::remove(file);
             fs::create_symlink(elsewhere.path() / "kept", file);
         }},
        {"another user's",
         [](const fs::path& file) { ::lchown(file.c_str(), neighbour, neighbour); }},
    };
    for (const Freeze& f : freezes) {
        SCOPED_TRACE(f.story);
        if (std::string(f.story) == "another user's" && !testing::runsAsRoot()) {
            continue; // only root can give a file away
        }
        // Also clears away the link, the frozen file and the journal of the previous case.
        putOldTable(dir);
        testing::giveToPlayer(dir / "scores.dat");
        testing::giveToPlayer(dir / "names.dat");
        killedSave(dir, "scores.dat");
        f.freeze(dir / "scores.dat");
        // Taken after the freeze, and of the link itself where there is one, so a link replaced by
        // a plain file would show as well.
        const mode_t before = modeOf(dir / "scores.dat");
        const int saved = testing::asPlayer([&] {
            HighScores table(dir, testing::realFiles);
            // Both ways to a replay are tried, first by loading and then by saving.
            table.loadTable();
            return table.updateTable(1, "later").saved ? 1 : 0;
        });
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(contents(dir / "scores.dat"), oldScores);
        EXPECT_EQ(modeOf(dir / "scores.dat"), before);
        // The names file was not frozen, yet it must stay old: replacing it alone would mix two
        // tables.
        EXPECT_EQ(contents(dir / "names.dat"), oldNames);
    }
}

TEST_F(SystemTest, aLockFileThePlayerMadeReadableIsTheirsAloneBeforeItHoldsAJournal)
{
    // An empty lock file holds no journal. As it exists already, a mode asked for at creation
    // would have no effect, and the save has to tighten the file itself.
    put(dir / testing::journalFile, "");
    testing::giveToPlayer(dir / testing::journalFile);
    ::chmod((dir / testing::journalFile).c_str(), 0644);
    killedSave(dir, "scores.dat");
    EXPECT_EQ(modeOf(dir / testing::journalFile), 0600U);
}

// A game of an older version kept its journal under a name of its own; one it left when it
// was killed is finished over the pair it was written against, and removed unreplayed over
// any other.
TEST_F(TableTest, aJournalAnOlderGameLeftIsFinishedOrRemoved)
{
    const std::string newScores = "100,95,90,80,70\r\n";
    const std::string newNames = "\"A\",\"N\",\"B\",\"C\",\"D\"\r\n";
    struct Left {
        const char* story;
        std::string scoresNow;
        std::string journal;
        TablePlaces shown;
    };
    // The second case finds new scores beside old names, a mix that the replay has to recognise as
    // its own half-finished work. In the third, the journal names the checksum of other scores, so
    // it must not touch the pair that stands.
    const std::vector<Left> leftovers = {
        {"killed before its first rename", oldScores, testing::journalHolding(newScores, newNames),
         newPlaces},
        {"killed between its renames", newScores, testing::journalHolding(newScores, newNames),
         newPlaces},
        {"written over another pair", oldScores,
         testing::journalHolding(newScores, newNames, "1,1,1,1,1\r\n"), oldPlaces},
    };
    for (const Left& left : leftovers) {
        SCOPED_TRACE(left.story);
        putOldTable(dir);
        put(dir / "scores.dat", left.scoresNow);
        put(dir / testing::oldJournalFile, left.journal);
        // Reading alone settles the leftover, without a save.
        EXPECT_EQ(shownFrom(dir), left.shown);
        EXPECT_EQ(entries(dir), onlyTheTable);
        HighScores next(dir, testing::realFiles);
        // 1 is too low for a place, so the table must look the same after this save; a difference
        // would mean that the old journal still had an effect.
        ASSERT_TRUE(next.updateTable(1, "later").saved);
        EXPECT_EQ(shownFrom(dir), left.shown);
    }
}

// The journal a killed save left, with its head changed as `edit` says and its checksum
// made right again, so that only the change is wrong.
void editJournal(const fs::path& dir, const std::function<void(std::vector<std::string>&)>& edit,
                 const std::function<std::string(const std::string&)>& body = {})
{
    const std::string text = contents(dir / testing::journalFile);
    const std::size_t end = text.find('\n');
    // The words by index: 0 and 1 the fixed opening, 2 and 3 the sizes of scores and names, 4 and
    // 5 their modes, 6 and 7 the checksums of the pair replaced, 8 the checksum of the body.
    std::vector<std::string> head;
    std::istringstream words(text.substr(0, end));
    for (std::string word; words >> word;) {
        head.push_back(word);
    }
    std::string rest = body ? body(text.substr(end + 1)) : text.substr(end + 1);
    edit(head);
    // Set after the edit and over the changed body. It covers only the body, so the sizes and
    // modes in the head have to be checked on their own.
    head.back() = std::to_string(testing::checksumOf(rest));
    std::string line;
    for (const std::string& word : head) {
        line += (line.empty() ? "" : " ") + word;
    }
    put(dir / testing::journalFile, line + '\n' + rest);
    ::chmod((dir / testing::journalFile).c_str(), 0600);
}

TEST_F(SystemTest, aJournalBeyondWhatASaveWritesIsTornAndNeverReplayed)
{
    struct Beyond {
        const char* story;
        std::function<void(std::vector<std::string>&)> head;
        std::function<std::string(const std::string&)> body;
    };
    const std::string big(std::size_t{1} << 20, 'x');
    const std::vector<Beyond> journals = {
        {"modes with more than permission bits",
         [](auto& head) { head[4] = head[5] = "37777777777"; },
         {}},
        {"setuid and sticky", [](auto& head) { head[4] = head[5] = "7777"; }, {}},
        {"no names file", [](auto& head) { head[3] = "-1"; },
         [](const std::string& rest) { return rest.substr(0, rest.find('"')); }},
        {"a file longer than a read takes",
         [&](auto& head) { head[2] = std::to_string(11 + big.size()); },
         [&](const std::string& rest) {
             // The opening line is 11 bytes, which with the filler makes the size given in the
             // head, 1048587. Sizes and checksum therefore agree, and only the length of the file
             // is out of bounds.
             return "1,1,1,1,1\r\n" + big + rest.substr(rest.find('"'));
         }},
    };
    for (const Beyond& b : journals) {
        SCOPED_TRACE(b.story);
        putOldTable(dir);
        testing::giveToPlayer(dir / "scores.dat");
        testing::giveToPlayer(dir / "names.dat");
        // Killed before any rename, so the old pair stands and an unedited journal would be
        // replayed over it. Old places afterwards therefore mean that the edited one was refused.
        killedSave(dir, "scores.dat");
        const mode_t before = modeOf(dir / "scores.dat");
        editJournal(dir, b.head, b.body);
        testing::giveToPlayer(dir / testing::journalFile);
        EXPECT_EQ(testing::asPlayer([&] {
                      HighScores table(dir, testing::realFiles);
                      table.loadTable();
                      return table.places() == oldPlaces ? 1 : 0;
                  }),
                  1);
        EXPECT_EQ(modeOf(dir / "scores.dat"), before);
        // One mode serves for both files, as putOldTable makes them alike.
        EXPECT_EQ(modeOf(dir / "names.dat"), before);
        EXPECT_EQ(contents(dir / "scores.dat"), oldScores);
        // A torn journal is cleared by the load that finds it, so it does not come up again at the
        // next game.
        EXPECT_FALSE(testing::journalStands(dir));
    }
}

// The real writer, except that the sync of the directory numbered `failing` (from 0) fails.
class FailingDirectorySync : public FileWriter {
  public:
    explicit FailingDirectorySync(int failing) : failing_(failing) {}
    bool sync(int fd) override
    {
        struct stat status {};
        // The order of the tests matters: the count moves only for a directory, so syncs of the
        // table files pass through without using up a number.
        if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && syncs_++ == failing_) {
            errno = EIO;
            return false;
        }
        return FileWriter::sync(fd);
    }

  private:
    int failing_;
    int syncs_ = 0;
};

TEST_F(TableTest, aFailedSyncOfTheDirectoryBeforeTheRenamesSavesNothingAndAfterThemKeepsTheJournal)
{
    {
        // Sync 0 comes before the renames, while the old pair still stands, so the save can be
        // given up and its temporaries removed.
        FailingDirectorySync writer(0);
        HighScores table(dir, writer);
        EXPECT_FALSE(table.updateTable(95, "N").saved);
        EXPECT_EQ(contents(dir / "scores.dat"), oldScores);
        EXPECT_EQ(entries(dir), onlyTheTable);
    }
    {
        // Sync 1 comes after the renames. They may not have reached the disk, so the journal has
        // to stay for the next reader, but the game counts as saved.
        FailingDirectorySync writer(1);
        HighScores table(dir, writer);
        EXPECT_TRUE(table.updateTable(95, "N").saved);
        EXPECT_TRUE(testing::journalStands(dir));
        EXPECT_EQ(shownFrom(dir), newPlaces);
        EXPECT_EQ(entries(dir), onlyTheTable);
    }
}

TEST_F(TableTest, everyGameIsSavedWhereARenameWillNotReplaceAFile)
{
    for (const int total : {95, 96, 97}) {
        SCOPED_TRACE(total);
        // Run as a program of its own, since LD_PRELOAD takes effect only when one starts. The
        // ASan option is for a sanitized build, which otherwise refuses to start with another
        // library loaded ahead of its runtime.
        EXPECT_EQ(testing::runCommand({"env", "LD_PRELOAD=" QUINTOR_RENAME_SHIM,
                                       "ASAN_OPTIONS=verify_asan_link_order=0",
                                       QUINTOR_SCORES_SAVER, dir, std::to_string(total), "N"}),
                  0);
    }
    EXPECT_EQ(contents(dir / "scores.dat"), "100,97,96,95,90\r\n");
    EXPECT_EQ(entries(dir), onlyTheTable);
}

TEST_F(TableTest, aSaveKilledWhereARenameWillNotReplaceAFileIsFinishedByTheNextReader)
{
    // Killed after the old file went and before the new one took its name.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Stops at the first replace, the one onto scores.dat, having removed the old file as a
        // save must where a rename will not replace it.
        class KilledBetween : public FileWriter {
            bool replace(const ScoreDirectory& d, const std::string&,
                         const std::string& to) override
            {
                ::unlinkat(d.fd(), to.c_str(), 0);
                ::_exit(9);
            }
        } writer;
        ::_exit(HighScores(dir, writer).updateTable(95, "N").saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(fs::exists(dir / "scores.dat"));
    // With the old scores gone, the pair no longer matches what the journal was written over. A
    // missing file has to be taken as part of the unfinished save, or the game would be lost.
    EXPECT_EQ(shownFrom(dir), newPlaces);
    EXPECT_EQ(entries(dir), onlyTheTable);
}

TEST_F(TableTest, aJournalOfAnEarlierSavePutBackIsRemovedAndUndoesNothing)
{
    // A copy of the journal while it stood, as a backup would take one.
    class Backup : public FileWriter {
      public:
        explicit Backup(fs::path to) : to_(std::move(to)) {}
        bool replace(const ScoreDirectory& d, const std::string& from,
                     const std::string& to) override
        {
            // Copies at the first rename only, when the journal is complete; at the second the
            // copy already exists, and copy_file would throw.
            if (!fs::exists(to_)) {
                fs::copy_file(fs::path(dir_) / testing::journalFile, to_);
            }
            return FileWriter::replace(d, from, to);
        }
        fs::path dir_;

      private:
        fs::path to_;
    };
    const testing::TempDir elsewhere;
    Backup writer(elsewhere.path() / "journal");
    writer.dir_ = dir;
    ASSERT_TRUE(HighScores(dir, writer).updateTable(95, "N").saved);
    ASSERT_TRUE(HighScores(dir, testing::realFiles).updateTable(85, "M").saved);
    ASSERT_TRUE(HighScores(dir, testing::realFiles).updateTable(75, "L").saved);
    const TablePlaces later = shownFrom(dir);
    // 85 by "M" goes in below 90, giving 100,95,90,85,80. 75 by "L" is then below the fifth place
    // and is not entered.
    EXPECT_EQ(later.names, (std::array<std::string, 5>{"A", "N", "B", "M", "C"}));
    // Into the lock file, or where a game of an older version kept its journal.
    for (const std::string& name : {testing::journalFile, testing::oldJournalFile}) {
        SCOPED_TRACE(name);
        put(dir / name, contents(elsewhere.path() / "journal"));
        ::chmod((dir / name).c_str(), 0600);
        // Replayed, the copy would bring back the table after the first game and lose "M". It was
        // written over the oldest pair, which no longer stands, so it has to be dropped.
        EXPECT_EQ(shownFrom(dir), later);
        EXPECT_EQ(entries(dir), onlyTheTable);
        EXPECT_FALSE(testing::journalStands(dir));
    }
}

} // namespace
} // namespace quintor
