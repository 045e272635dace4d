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

enum class Step { firstTemporary, secondTemporary, keep, record, firstRename, secondRename };

// Does the real work, except that one chosen step fails as if the disk had filled up or the
// file had vanished at that moment.
class FailingWriter : public FileWriter {
  public:
    explicit FailingWriter(Step failing) : failing_(failing) {}

    std::optional<std::string> writeTemporary(const ScoreDirectory& dir, std::string_view stem,
                                              std::string_view bytes,
                                              std::optional<mode_t> mode) override
    {
        if ((stem == "scores.dat" && failing_ == Step::firstTemporary) ||
            (stem == "names.dat" && failing_ == Step::secondTemporary) ||
            (stem == "table.commit" && failing_ == Step::record)) {
            return {};
        }
        return FileWriter::writeTemporary(dir, stem, bytes, mode);
    }
    Previous keep(const ScoreDirectory& dir, std::string_view target) override
    {
        if (failing_ == Step::keep) {
            return {};
        }
        return FileWriter::keep(dir, target);
    }
    bool replace(const ScoreDirectory& dir, std::string_view from, std::string_view to) override
    {
        if ((to == "scores.dat" && failing_ == Step::firstRename) ||
            (to == "names.dat" && failing_ == Step::secondRename)) {
            return false;
        }
        return FileWriter::replace(dir, from, to);
    }

  private:
    Step failing_;
};

// The real writer, noting the hidden names it chose.
class NameRecorder : public FileWriter {
  public:
    std::optional<std::string> writeTemporary(const ScoreDirectory& dir, std::string_view stem,
                                              std::string_view bytes,
                                              std::optional<mode_t> mode) override
    {
        auto name = FileWriter::writeTemporary(dir, stem, bytes, mode);
        if (name) {
            names.push_back(*name);
        }
        return name;
    }

    std::vector<std::string> names;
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
        EXPECT_EQ(contents(dir / "scores.dat"), oldScores);
        EXPECT_EQ(contents(dir / "names.dat"), oldNames);
        EXPECT_EQ(entries(dir), onlyTheTable);
    }
};

TEST_F(SavingTest, aStepThatFailsLeavesBothOldFilesAndNoTemporaries)
{
    const std::vector<std::pair<std::string, Step>> failures = {
        {"the first temporary file", Step::firstTemporary},
        {"the second temporary file, once the first is complete", Step::secondTemporary},
        {"a second name for the old scores file, to put it back by", Step::keep},
        {"the record that the two new files belong together", Step::record},
        {"the rename of the first", Step::firstRename},
        {"the rename of the second, once the first is in place", Step::secondRename},
    };
    for (const auto& [story, step] : failures) {
        SCOPED_TRACE(story);
        FailingWriter writer(step);
        HighScores table(dir, writer);
        EXPECT_FALSE(table.updateTable(95, "N"));
        expectOldTableUntouched();
        // The panel still shows the game just finished, though it could not be saved.
        EXPECT_EQ(table.places().names[1], "N");
    }
}

TEST_F(SavingTest, aDirectoryInPlaceOfTheNamesFileUndoesTheScoresFile)
{
    std::filesystem::remove(dir / "names.dat");
    std::filesystem::create_directory(dir / "names.dat");
    HighScores table(dir);
    EXPECT_FALSE(table.updateTable(95, "N"));
    EXPECT_EQ(contents(dir / "scores.dat"), oldScores);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "names.dat"));
    EXPECT_EQ(entries(dir), onlyTheTable);
}

TEST_F(SavingTest, aFirstSaveThatFailsHalfWayLeavesNoFileAtAll)
{
    std::filesystem::remove(dir / "scores.dat");
    std::filesystem::remove(dir / "names.dat");
    FailingWriter writer(Step::secondRename);
    HighScores table(dir, writer);
    EXPECT_FALSE(table.updateTable(95, "N"));
    EXPECT_TRUE(entries(dir).empty());
}

TEST_F(SavingTest, aDiskThatFillsUpMidFileLeavesTheOldTable)
{
    // A file size limit binds root too: the write stops part way as on a full disk.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    HighScores table(dir);
    const bool savedOk = table.updateTable(95, "N");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);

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
        HighScores table(place);
        EXPECT_FALSE(table.updateTable(95, "N"));
    }
    EXPECT_EQ(contents(file), "not a directory");
    EXPECT_EQ(entries(dir), (std::set<std::string>{"names.dat", "plain", "scores.dat"}));
}

TEST_F(SavingTest, aDirectoryRemovedBetweenGamesIsReported)
{
    const std::filesystem::path gone = dir / "sub";
    std::filesystem::create_directory(gone);
    HighScores table(gone);
    ASSERT_TRUE(table.updateTable(1, "first"));
    std::filesystem::remove_all(gone);
    EXPECT_FALSE(table.updateTable(2, "second"));
    EXPECT_FALSE(std::filesystem::exists(gone));
}

TEST_F(SavingTest, aReadOnlyDirectoryIsReported)
{
    for (const auto& name : entries(dir)) {
        testing::giveToPlayer(dir / name);
    }
    testing::giveToPlayer(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                          std::filesystem::perms::owner_exec);
    const int saved = testing::asPlayer([this] {
        HighScores table(dir);
        return table.updateTable(95, "N") ? 1 : 0;
    });
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(saved, 0);
    expectOldTableUntouched();
}

TEST_F(SavingTest, aForkedProcessDrawsHiddenNamesOfItsOwn)
{
    // Saving once first sets this process's names going; the child takes over that state.
    NameRecorder writer;
    HighScores table(dir, writer);
    ASSERT_TRUE(table.updateTable(95, "parent"));
    std::array<int, 2> channel{};
    ASSERT_EQ(::pipe(channel.data()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        NameRecorder childWriter;
        HighScores childTable(dir, childWriter);
        const bool saved = childTable.updateTable(90, "child") && !childWriter.names.empty();
        const std::string name = saved ? childWriter.names.front() : std::string{};
        const bool told =
            ::write(channel[1], name.data(), name.size()) == static_cast<ssize_t>(name.size());
        ::_exit(saved && told ? 0 : 1);
    }
    ::close(channel[1]);
    std::string childName;
    std::array<char, 64> chunk{};
    for (ssize_t got = 0; (got = ::read(channel[0], chunk.data(), chunk.size())) > 0;) {
        childName.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Had the child drawn the parent's names, a child killed mid-save would leave its files
    // under exactly the names the parent and every sibling try next.
    writer.names.clear();
    ASSERT_TRUE(table.updateTable(85, "parent again"));
    ASSERT_FALSE(writer.names.empty());
    EXPECT_NE(writer.names.front(), childName);
    EXPECT_EQ(entries(dir), onlyTheTable);
}

TEST_F(SavingTest, aSavedFileKeepsThePermissionsThePlayerGaveIt)
{
    std::filesystem::permissions(dir / "scores.dat", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_write);
    HighScores table(dir);
    ASSERT_TRUE(table.updateTable(95, "N"));
    EXPECT_EQ(std::filesystem::status(dir / "scores.dat").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace
} // namespace quintor
