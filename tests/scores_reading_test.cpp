// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores_stored_table.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quintor {
namespace {

using testing::contents;
using testing::put;

// Gives HighScores damaged, missing or odd table files and checks both what it shows and whether
// the next save goes ahead. Each case here holds the bytes of the two files, the places expected
// after loading, and whether a game may then overwrite them. Where it may, a second reader must
// see the same table; where it may not, both files must keep their bytes. The later tests put a
// link, a fifo or no directory at all where the files should be.
struct BadFiles {
    std::string story;
    std::optional<std::string> scores; // nothing: the file does not exist
    std::optional<std::string> names;
    TablePlaces shown;
    // A pair in which a file ends before its fifth field while the other holds entries is
    // what a cut file leaves: saving over it would make the loss permanent.
    bool replaced = true;
};

// 3,145,728 digits, put behind a complete set of five fields to show that a long tail changes
// neither the places read nor the right to save.
const std::string fewMegabytes(3 << 20, '7');

class BadFilesTest : public testing::TempDirTest {};

TEST_F(BadFilesTest, giveASaneTableThatTheNextGameWritesBackReadably)
{
    // A field that is no number, or one too large, costs only its own score: after the 40-digit
    // number the 5 is still read into place 2. An unclosed quote swallows everything to the end of
    // the file, commas included, so the scores after 10 become one unreadable field. The junk pair
    // may be replaced because it has all five fields. The binary strings need explicit lengths, as
    // they begin with a zero byte that would otherwise end them.
    const std::vector<BadFiles> cases = {
        {"missing files", std::nullopt, std::nullopt, {}},
        {"empty files", "", "", {}},
        {"three fields",
         "1,2,3\r\n",
         "\"a\",\"b\",\"c\"\r\n",
         {.names = {"a", "b", "c", "", ""}, .scores = {"1", "2", "3", "", ""}},
         false},
        {"junk",
         "hello,world!,#,,%%\r\n",
         "hello,world!,#,,%%\r\n",
         {.names = {"hello", "world!", "#", "", "%%"}, .scores = {}}},
        {"a 40-digit number",
         "1234567890123456789012345678901234567890,5\r\n",
         "\"A\",\"B\"\r\n",
         {.names = {"A", "B", "", "", ""}, .scores = {"", "5", "", "", ""}},
         false},
        {"a stray quote",
         "10,\"20,30\r\n40,50\r\n",
         "\"Ann,Bob\r\n",
         {.names = {"Ann,Bob  ", "", "", "", ""}, .scores = {"10", "", "", "", ""}},
         false},
        {"binary bytes",
         std::string("\0\x01\xff,7,\x80\x81", 9),
         std::string("\0\x01\xff,7", 5),
         {.names = {std::string("\0\x01\xff", 3), "7", "", "", ""},
          .scores = {"", "7", "", "", ""}},
         false},
        {"a few megabytes after the fifth name",
         std::nullopt,
         "\"A\",\"B\",\"C\",\"D\",\"E\"," + fewMegabytes,
         {.names = {"A", "B", "C", "D", "E"}, .scores = {}}},
        {"a few megabytes after the fifth field",
         "5,4,3,2,1," + fewMegabytes,
         std::nullopt,
         {.names = {}, .scores = {"5", "4", "3", "2", "1"}}},
    };
    for (const BadFiles& files : cases) {
        SCOPED_TRACE(files.story);
        std::filesystem::remove(dir / "scores.dat");
        std::filesystem::remove(dir / "names.dat");
        if (files.scores) {
            put(dir / "scores.dat", *files.scores);
        }
        if (files.names) {
            put(dir / "names.dat", *files.names);
        }

        HighScores table(dir, testing::realFiles);
        table.loadTable();
        EXPECT_EQ(table.places(), files.shown);

        if (!files.replaced) {
            // A game of 0 without a name ranks below whatever is stored, so the refusal comes from
            // the state of the files and not from the total.
            EXPECT_FALSE(table.updateTable(0, std::nullopt).saved);
            // A case that is not replaced must give both files, since both optionals are read here
            // without a check.
            EXPECT_EQ(contents(dir / "scores.dat"), *files.scores);
            EXPECT_EQ(contents(dir / "names.dat"), *files.names);
            continue;
        }
        ASSERT_TRUE(table.updateTable(0, std::nullopt).saved);
        HighScores reread(dir, testing::realFiles);
        reread.loadTable();
        EXPECT_EQ(reread.places(), table.places());
    }
}

TEST_F(BadFilesTest, aLinkNamedLikeATableFileIsNeitherReadNorWrittenThrough)
{
    const testing::TempDir elsewhere;
    const std::filesystem::path& outside = elsewhere.path();
    put(outside / "elsewhere.dat", "999,999,999,999,999\r\n");
    std::filesystem::create_symlink(outside / "elsewhere.dat", dir / "scores.dat");

    HighScores table(dir, testing::realFiles);
    table.loadTable();
    // Following the link would show 999 in the first place.
    EXPECT_EQ(table.places().scores[0], "");
    // The link may be the player's own way of keeping the table elsewhere: it is left for the
    // player to mend, as an unreadable file is.
    EXPECT_FALSE(table.updateTable(12, "Ann").saved);

    EXPECT_EQ(contents(outside / "elsewhere.dat"), "999,999,999,999,999\r\n");
    // The link itself must survive too: renaming a new file over it would leave the outside file
    // intact but lose the link.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "scores.dat"));
}

TEST_F(BadFilesTest, aFifoNamedLikeATableFileDoesNotBlockReading)
{
    // Opening a fifo to read normally waits for a writer, and none ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "scores.dat").c_str(), 0600), 0);
    put(dir / "names.dat", "\"Ann\"\r\n");
    HighScores table(dir, testing::realFiles);
    table.loadTable();
    EXPECT_EQ(table.table()(1).score, std::nullopt);
    // The name is still read although the scores file cannot be: one bad file does not blank the
    // other.
    EXPECT_EQ(table.table()(1).name, "Ann");
}

TEST_F(BadFilesTest, aMissingDirectoryReadsAsAnEmptyTable)
{
    // Nothing creates this directory, and loading must cope without an error, leaving the table as
    // a new one is.
    HighScores table(dir / "gone", testing::realFiles);
    table.loadTable();
    EXPECT_EQ(table.table(), HighScoreTable{});
}

} // namespace
} // namespace quintor
