// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"
#include "scores/table.h"
#include "scores_stored_table.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quintor {
namespace {

using testing::contents;
using testing::oldNames;
using testing::oldScores;
using testing::put;

// Checks the ranking rules twice, first on tables in memory and then through the files a finished
// game leaves behind. The tests on memory build input and expected table with the same helper and
// compare whole tables, so a name that parted from its score would show. The helper pairs the two
// lists one to one and leaves places beyond the shorter list empty; neither list may be longer
// than the table. The tests on files store a pair, let HighScores enter one game and then compare
// exact bytes.
HighScoreTable tableOf(const std::vector<Score>& scores, const std::vector<Name>& names)
{
    HighScoreTable table;
    std::ranges::transform(scores, names, table.begin(), [](const Score& score, const Name& name) {
        return TableEntry{score, name};
    });
    return table;
}

TEST(Ranking, aReversedTableIsPutInOrderWithEachNameBesideItsScore)
{
    const HighScoreTable reversed = tableOf({1, 2, 3, 4, 5, 6}, {"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(ranked(reversed), tableOf({6, 5, 4, 3, 2, 1}, {"f", "e", "d", "c", "b", "a"}));
}

TEST(Ranking, equalScoresKeepTheirOrderAndAnEmptyScoreSortsAsZero)
{
    // The empty score counts as 0 only for the order and is still empty afterwards. It stays above
    // the real 0 because it stood in place 2 and the 0 in place 4.
    const HighScoreTable table =
        tableOf({7, std::nullopt, 7, 0, 9, 7}, {"first", "empty", "second", "zero", "top", "new"});
    EXPECT_EQ(ranked(table), tableOf({9, 7, 7, 7, std::nullopt, 0},
                                     {"top", "first", "second", "new", "empty", "zero"}));
}

// Ties are where one way of sorting differs from another.
TEST(Ranking, tiesStayInTheOrderTheyStoodIn)
{
    struct Tie {
        std::string story;
        std::vector<Score> scores;
        std::vector<Name> names;
        std::vector<Score> rankedScores;
        std::vector<Name> rankedNames;
    };
    // In the second case only the 5 moves: the two empty scores and the three zeros all tie, so a,
    // b, c, d and f follow in the order they stood in. In the third the 9 from place 6 rises past
    // 8 to 5 but stops below the 9 already there.
    const std::vector<Tie> ties = {
        {"six equal scores",
         {7, 7, 7, 7, 7, 7},
         {"a", "b", "c", "d", "e", "f"},
         {7, 7, 7, 7, 7, 7},
         {"a", "b", "c", "d", "e", "f"}},
        {"a 0 above an empty score",
         {0, std::nullopt, 0, std::nullopt, 5, 0},
         {"a", "b", "c", "d", "e", "f"},
         {5, 0, std::nullopt, 0, std::nullopt, 0},
         {"e", "a", "b", "c", "d", "f"}},
        {"a new total equal to the best",
         {9, 8, 7, 6, 5, 9},
         {"a", "b", "c", "d", "e", "new"},
         {9, 9, 8, 7, 6, 5},
         {"a", "new", "b", "c", "d", "e"}},
    };
    for (const Tie& tie : ties) {
        SCOPED_TRACE(tie.story);
        EXPECT_EQ(ranked(tableOf(tie.scores, tie.names)),
                  tableOf(tie.rankedScores, tie.rankedNames));
    }
}

TEST(Ranking, aTotalBelowZeroEntersAsAnEmptyScore)
{
    // Five entries leave place 6 free for the game. Its -3 becomes an empty score, which sorts as
    // 0 and so stays below the 1, while the name is kept.
    const HighScoreTable entered =
        enterGame(tableOf({5, 4, 3, 2, 1}, {"a", "b", "c", "d", "e"}), -3, std::string("minus"))
            .table;
    EXPECT_EQ(entered(6).score, std::nullopt);
    EXPECT_EQ(entered(6).name, "minus");
}

// A finished game against the two stored files: what both files hold afterwards.
struct FinishedGame {
    std::string story;
    std::optional<std::string> storedScores; // nothing: the file does not exist
    std::optional<std::string> storedNames;
    int total;
    // No value is a name never set, written as an empty field; a set but empty name is written as
    // two quotes.
    std::optional<std::string> name;
    // The exact bytes, including the line end, so a change of file format fails here too.
    std::string scoresAfter;
    std::string namesAfter;
};

class FinishedGameTest : public testing::TempDirTest {};

TEST_F(FinishedGameTest, entersTheTotalAndRewritesBothFiles)
{
    // Each game starts in place 6 and rises only past lower scores. A total of 80 against 100, 90,
    // 80, 70, 60 stops under C's 80, which pushes E's 60 out of the five. A total of 0 cannot pass
    // even an empty score, so it is dropped. In the last case the carriage return and the line
    // feed each turn into a blank, hence two blanks before the X.
    const std::vector<FinishedGame> games = {
        {"an equal total goes below the stored one and the last place is dropped", oldScores,
         oldNames, 80, "N", "100,90,80,80,70\r\n", "\"A\",\"B\",\"C\",\"N\",\"D\"\r\n"},
        {"a total equal to the fifth is dropped, yet both files are written again, one score "
         "per line reading as the one-line form",
         "100\r\n90\r\n80\r\n70\r\n60\r\n", "\"A\"\n\"B\"\n\"C\"\n\"D\"\n\"E\"\n", 60, "N",
         oldScores, oldNames},
        {"a total one above the fifth replaces it", oldScores, oldNames, 61, "N",
         "100,90,80,70,61\r\n", "\"A\",\"B\",\"C\",\"D\",\"N\"\r\n"},
        {"an unordered table is put in order whatever the total", "70,100,60,90,80\r\n", oldNames,
         5, "N", "100,90,80,70,60\r\n", "\"B\",\"D\",\"E\",\"A\",\"C\"\r\n"},
        {"a name with a comma stays whole", oldScores, oldNames, 95, "Smith, Jo",
         "100,95,90,80,70\r\n", "\"A\",\"Smith, Jo\",\"B\",\"C\",\"D\"\r\n"},
        {"a never-set name is an empty field, not empty text", oldScores, oldNames, 95,
         std::nullopt, "100,95,90,80,70\r\n", "\"A\",,\"B\",\"C\",\"D\"\r\n"},
        {"a name of empty text is written as two quotes", oldScores, oldNames, 95, "",
         "100,95,90,80,70\r\n", "\"A\",\"\",\"B\",\"C\",\"D\"\r\n"},
        {"the first game creates both files, the empty places as scores of 0 without names",
         std::nullopt, std::nullopt, 42, "Ann", "42,0,0,0,0\r\n", "\"Ann\",,,,\r\n"},
        {"empty scores of an older file sort as 0 and are written as 0", ",90,,70,\r\n",
         ",\"B\",,\"D\",\r\n", 5, "N", "90,70,5,0,0\r\n", "\"B\",\"D\",\"N\",,\r\n"},
        {"a total of 0 does not push out an empty place", std::nullopt, std::nullopt, 0, "N",
         "0,0,0,0,0\r\n", ",,,,\r\n"},
        {"a quote in a name becomes an apostrophe and a line end a blank", oldScores, oldNames, 95,
         "Jo \"Q\"\r\nX", "100,95,90,80,70\r\n", "\"A\",\"Jo 'Q'  X\",\"B\",\"C\",\"D\"\r\n"},
    };
    for (const FinishedGame& game : games) {
        SCOPED_TRACE(game.story);
        // Files of the case before must go, since a case without stored text expects no file at
        // all.
        std::filesystem::remove(dir / "scores.dat");
        std::filesystem::remove(dir / "names.dat");
        if (game.storedScores) {
            put(dir / "scores.dat", *game.storedScores);
        }
        if (game.storedNames) {
            put(dir / "names.dat", *game.storedNames);
        }

        HighScores table(dir, testing::realFiles);
        // A save counts as done even when the game itself falls out of the five places.
        ASSERT_TRUE(table.updateTable(game.total, game.name).saved);
        EXPECT_EQ(contents(dir / "scores.dat"), game.scoresAfter);
        EXPECT_EQ(contents(dir / "names.dat"), game.namesAfter);

        // What the panel shows after the game is what the menu's "Scores" reads back.
        HighScores reread(dir, testing::realFiles);
        reread.loadTable();
        EXPECT_EQ(reread.places(), table.places());
        const auto stored = table.table().begin();
        // Only the stored places are compared: place 6 lives in memory alone, so a fresh reader
        // has nothing of a dropped game there. An empty score written as 0 must also be 0 in the
        // table that saved it, or the two would differ here.
        EXPECT_TRUE(std::equal(stored, stored + storedPlaces, reread.table().begin()));
    }
}

TEST_F(FinishedGameTest, thePanelShowsDigitsNamesAndEmptyText)
{
    // The second name was never set and the third is quoted empty text, yet both show as nothing.
    // For scores the difference is visible: an empty field shows as nothing, a stored 0 as "0".
    put(dir / "scores.dat", "100,,7,0,\r\n");
    put(dir / "names.dat", "\"Ann\",,\"\",\"Smith, Jo\",\r\n");
    HighScores table(dir, testing::realFiles);
    table.loadTable();
    EXPECT_EQ(table.places(), (TablePlaces{.names = {"Ann", "", "", "Smith, Jo", ""},
                                           .scores = {"100", "", "7", "0", ""}}));
}

TEST_F(FinishedGameTest, loadingLeavesPlaceSixAlone)
{
    testing::putOldTable(dir);
    HighScores table(dir, testing::realFiles);
    // The 10 is below the stored 60, so it ends in place 6 and never reaches the files. Loading
    // again must refill the first five places without clearing it.
    ASSERT_TRUE(table.updateTable(10, "dropped").saved);
    table.loadTable();
    EXPECT_EQ(table.table()(6).score, 10);
    EXPECT_EQ(table.table()(6).name, "dropped");
}

} // namespace
} // namespace quintor
