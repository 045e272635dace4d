// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scoring.h"
#include "game_recorders.h"

#include <functional>
#include <gtest/gtest.h>

namespace quintor {
namespace {

using testing::CallKind;

// Plays score cards up to and past their last free row, and checks what the end of a game does and
// in which order. The fixture brings a card to one row short, and the test then scores the last
// row itself. The log is cleared and set to watch the game just before that click, so each logged
// call carries the board as it stood at that moment. This shows the sequence: the score cue, the
// cover, the table update, a message if saving failed, and then the panel. Later tests take the
// last score back while the table is up.
struct GameEnd : ::testing::Test, testing::GameRig {
    // Fills every row but `last`, one roll per turn, with dice that fit no pattern.
    void fillAllBut(Row last)
    {
        for (const Row row : allRows) {
            if (row != last) {
                scoreTurn({1, 2, 4, 5, 5}, row);
            }
        }
    }

    [[nodiscard]] int boxSum() const
    {
        // Adds up the texts on the board as a check on totalScore that doesn't use the game's own
        // sum. Empty boxes count as 0 because std::stoi throws on an empty string.
        int sum = 0;
        for (const std::string& box : game.board().scoreBox) {
            sum += box.empty() ? 0 : std::stoi(box);
        }
        return sum;
    }
};

TEST_F(GameEnd, twelfthRowEndsTheGameAndNothingEarlier)
{
    // Undos along the way free rows again; the card is full only once all twelve are used.
    for (std::size_t i = 0; i + 1 < rowCount; ++i) {
        scoreTurn({1, 2, 4, 5, 5}, allRows.at(i));
        // At i = 0, 5 and 10 the score is taken back and entered again. Ending the game by
        // counting score clicks would fail here: the twelfth click comes at i = 9, with only ten
        // rows used.
        if (i % 5 == 0) {
            game.undoScore();
            game.clickScoreBox(allRows.at(i));
        }
        ASSERT_EQ(log.count(CallKind::UpdateTable), 0U) << "after " << i + 1 << " rows";
        ASSERT_FALSE(game.board().panel[PanelId::HighScores].visible);
        ASSERT_FALSE(game.board().blocker);
    }
    // Frees the eleventh row once more. Ones has to be that row for the next click to fill it
    // again, which leaves Choice as the twelfth.
    game.undoScore();
    game.clickScoreBox(Row::Ones);
    ASSERT_EQ(log.count(CallKind::UpdateTable), 0U) << "eleven rows, one of them scored twice";
    scoreTurn({1, 2, 4, 5, 5}, Row::Choice);
    EXPECT_EQ(log.count(CallKind::UpdateTable), 1U);
}

TEST_F(GameEnd, fullCardEntersTheTotalAndShowsTheTableOverTheBoard)
{
    fillAllBut(Row::Quintor);
    const int total = game.state().totalScore;
    ASSERT_EQ(total, boxSum());
    roll({3, 3, 3, 3, 3});
    // Cleared after the roll, so index 0 is the first call made by the score click itself.
    log.clear();
    log.watch(game);

    game.clickScoreBox(Row::Quintor);

    ASSERT_EQ(table.entries.size(), 1U);
    EXPECT_EQ(table.entries.front(), (testing::RecordingTable::Entry{total + 50, "Ann"}));
    const std::size_t scrib = log.first(Cue::Scrib);
    const std::size_t update = log.first(CallKind::UpdateTable);
    const std::size_t centring = log.first(CallKind::OuterSize);
    EXPECT_EQ(scrib, 0U);
    // Together with the next check this proves that both calls were logged and keeps the indices
    // valid for log.at below.
    ASSERT_LT(update, centring);
    ASSERT_LT(centring, log.calls().size());
    EXPECT_FALSE(log.at(scrib).board.blocker);
    EXPECT_TRUE(log.at(update).board.blocker);
    EXPECT_FALSE(log.at(update).board.panel[PanelId::HighScores].visible);
    // Here the panel is already visible when it is centred, unlike when the table is opened from
    // the menu, where centring comes first.
    EXPECT_TRUE(log.at(centring).board.panel[PanelId::HighScores].visible);
    EXPECT_EQ(log.count(CallKind::Message), 0U);

    const Board& b = game.board();
    EXPECT_TRUE(b.blocker);
    EXPECT_TRUE(b.panel[PanelId::HighScores].visible);
    // Centred in a window of 7575 x 7005: (7575 - 4935) / 2 = 1320 and (7005 - 3135) / 2 = 1935.
    EXPECT_EQ(b.panel[PanelId::HighScores].rect, (Rect{1320, 1935, 4935, 3135}));
    EXPECT_EQ(b.table.names, table.stored.names);
    EXPECT_EQ(b.table.scores, table.stored.scores);
    EXPECT_EQ(b.scoreBox[Row::Quintor], "50");
    EXPECT_EQ(b.Scorelabel, std::to_string(total + 50));
    EXPECT_TRUE(game.state().scoreUndoable);
    EXPECT_FALSE(game.state().mayScore);
    for (std::size_t k = 1; k <= diceCount; ++k) {
        EXPECT_TRUE(game.state().inCup(k));
        EXPECT_FALSE(b.die(k).visible);
    }
}

TEST_F(GameEnd, gameEndsOnAZeroWorthTwelfthScoreWhateverTheOrder)
{
    for (const Row last : {Row::Quintor, Row::Ones, Row::Choice, Row::SmallStraight}) {
        SCOPED_TRACE(rowInfo[last].label);
        testing::GameRig t;
        for (const Row row : allRows) {
            if (row != last) {
                t.scoreTurn({6, 6, 6, 6, 6}, row);
            }
        }
        ASSERT_TRUE(t.table.entries.empty());
        // These dice are worth 0 in Quintor, Ones and SmallStraight and 14 in Choice, so the end
        // must depend on the rows used and not on the points or on which row comes last.
        t.scoreTurn({2, 2, 3, 3, 4}, last);
        ASSERT_EQ(t.table.entries.size(), 1U);
        EXPECT_EQ(t.table.entries.front().total, t.game.state().totalScore);
        EXPECT_TRUE(t.game.board().panel[PanelId::HighScores].visible);
    }
}

TEST_F(GameEnd, failedSaveIsToldBeforeTheTableShows)
{
    table.saves = false;
    fillAllBut(Row::Choice);
    roll({1, 1, 1, 1, 1});
    log.clear();
    log.watch(game);
    game.clickScoreBox(Row::Choice);
    ASSERT_EQ(log.texts(CallKind::Message),
              std::vector<std::string>{"The high-score table could not be saved."});
    // The message has to come after the update, whose failure it reports, and before the panel is
    // visible. A failed save still lets the table show.
    const std::size_t told = log.first(CallKind::Message);
    EXPECT_LT(log.first(CallKind::UpdateTable), told);
    EXPECT_FALSE(log.at(told).board.panel[PanelId::HighScores].visible);
    EXPECT_TRUE(game.board().panel[PanelId::HighScores].visible);
}

TEST_F(GameEnd, nameNeverConfirmedReachesTheTableAsNoName)
{
    testing::OpenedGame other;
    // With false the typed name is dropped, so the entry must carry no name rather than "Zed" or
    // an empty string. The faces thrown afterwards don't matter.
    other.game.confirmPlayOptions("Zed", false);
    for (const Row row : allRows) {
        other.game.clickCup();
        other.game.clickScoreBox(row);
    }
    ASSERT_EQ(other.table.entries.size(), 1U);
    EXPECT_EQ(other.table.entries.front().name, std::nullopt);
}

TEST_F(GameEnd, undoWhileTheTableIsUpFreesTheRowButKeepsTheEntry)
{
    fillAllBut(Row::Sixes);
    scoreTurn({6, 6, 6, 6, 1}, Row::Sixes);
    const int total = game.state().totalScore;
    ASSERT_EQ(table.entries.size(), 1U);

    game.undoScore();

    EXPECT_FALSE(game.state().used[Row::Sixes]);
    EXPECT_EQ(game.board().scoreBox[Row::Sixes], "");
    // Four sixes were worth 24. The undo lowers the running total, but the entry already in the
    // table keeps the old one.
    EXPECT_EQ(game.state().totalScore, total - 24);
    EXPECT_EQ(table.entries.size(), 1U);
    EXPECT_EQ(table.entries.front().total, total);
    EXPECT_TRUE(game.board().panel[PanelId::HighScores].visible);
    EXPECT_TRUE(game.board().blocker);
}

// Another panel opened and closed over the table lifts the cover, so the freed row can be
// filled again; that must not put the same game into the table a second time.
TEST_F(GameEnd, refilledCardDoesNotEnterTheGameTwice)
{
    fillAllBut(Row::Sixes);
    scoreTurn({6, 6, 6, 6, 1}, Row::Sixes);
    game.undoScore();
    game.showAbout();
    // Closing About lifts the cover although the high-score panel is still visible, and this is
    // what lets the score click below through.
    game.closeAbout();
    ASSERT_FALSE(game.board().blocker);
    log.clear();

    game.clickScoreBox(Row::Sixes);

    EXPECT_EQ(game.board().scoreBox[Row::Sixes], "24");
    EXPECT_EQ(log.cues(), std::vector<Cue>{Cue::Scrib});
    EXPECT_EQ(table.entries.size(), 1U);
    EXPECT_TRUE(game.board().panel[PanelId::HighScores].visible);
    EXPECT_TRUE(game.board().blocker);

    // Closing the table starts a new game, so the next full card counts as a different game and
    // makes a second entry.
    game.closeHighScores();
    fillAllBut(Row::Sixes);
    scoreTurn({6, 6, 6, 6, 1}, Row::Sixes);
    EXPECT_EQ(table.entries.size(), 2U) << "the next game is entered as usual";
}

} // namespace
} // namespace quintor
