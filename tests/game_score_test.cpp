// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_recorders.h"

#include <functional>
#include <gtest/gtest.h>

namespace quintor {
namespace {

using testing::CallKind;
using Faces = OneBased<int, diceCount>;

// Checks what a click on a score box writes, in which order it does so, when it is refused and
// what an undo takes back. Tests play turns through roll and scoreTurn, which script the faces,
// and then compare the box, the total and the undo fields. A score needs a click on the cup first,
// even one that is turned down, because that click sets mayScore and scoring clears it.
struct Scoring : ::testing::Test, testing::GameRig {};

// The first turn puts 6 + 6 + 6 + 6 + 2 = 26 in Choice, so the total has something to add to. In
// the second, die 4 is thrown again and becomes a five, leaving four twos worth 8.
TEST_F(Scoring, scoreWritesTheBoxTheTotalAndTheUndoRecordThenEndsTheTurn)
{
    scoreTurn({6, 6, 6, 6, 2}, Row::Choice);
    roll({2, 2, 2, 2, 2});
    game.clickDie(4);
    roll({5});
    log.clear();

    game.clickScoreBox(Row::Twos);

    const GameState& s = game.state();
    const Board& b = game.board();
    EXPECT_EQ(b.scoreBox[Row::Twos], "8");
    EXPECT_EQ(s.totalScore, 26 + 8);
    EXPECT_EQ(b.Scorelabel, "34");
    EXPECT_EQ(s.lastScore, 8);
    EXPECT_EQ(s.lastRow, Row::Twos);
    // Two rolls were made, so the next would have been the third. The score keeps that number for
    // an undo before setting rollNumber back to 1.
    EXPECT_EQ(s.savedRollNumber, 3);
    EXPECT_TRUE(s.used[Row::Twos]);
    EXPECT_EQ(s.rollNumber, 1);
    EXPECT_FALSE(s.mayScore);
    EXPECT_TRUE(s.scoreUndoable);
    EXPECT_EQ(s.faceValue, (Faces{{2, 2, 2, 5, 2}}));
    for (std::size_t k = 1; k <= diceCount; ++k) {
        EXPECT_FALSE(b.die(k).visible);
        EXPECT_EQ(b.die(k).top, dieCupTop);
        EXPECT_TRUE(s.inCup(k));
        EXPECT_EQ(b.die(k).picture, s.faceValue(k) - 1) << "hidden, not cleared";
    }
    EXPECT_EQ(log.cues(), std::vector<Cue>{Cue::Scrib});
    EXPECT_EQ(log.calls().size(), 1U);
}

TEST_F(Scoring, totalIsShownAndTheRowUsedBeforeTheWritingSound)
{
    roll({4, 4, 4, 4, 1});
    log.clear();
    log.watch(game);
    game.clickScoreBox(Row::FourOfAKind);
    ASSERT_EQ(log.calls().size(), 1U);
    // The copy was made as the sound was asked for, so it splits the click in two: total, used
    // mark and roll number are done, while hiding the dice and clearing mayScore are still to
    // come.
    const auto& [state, board] = log.at(0);
    EXPECT_EQ(board.Scorelabel, "17");
    EXPECT_TRUE(state.used[Row::FourOfAKind]);
    EXPECT_EQ(state.rollNumber, 1);
    EXPECT_TRUE(board.die(1).visible) << "the dice go back only after the sound";
    EXPECT_TRUE(state.mayScore) << "cleared last";
}

TEST_F(Scoring, refusedScoresAreSilentAndChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void(testing::GameRig&)> setUp;
        Row row;
    };
    const std::vector<Case> cases{
        {"before the first click on the cup", [](testing::GameRig&) {}, Row::Choice},
        {"after a new game",
         [](testing::GameRig& t) {
             t.scoreTurn({1, 2, 3, 4, 5}, Row::Choice);
             t.game.newGame();
         },
         Row::Ones},
        {"row already scored",
         [](testing::GameRig& t) {
             t.scoreTurn({1, 2, 3, 4, 5}, Row::Choice);
             t.roll({6, 6, 6, 6, 6});
         },
         Row::Choice},
        {"a second score without a click on the cup",
         [](testing::GameRig& t) {
             t.scoreTurn({1, 2, 3, 4, 5}, Row::Choice);
         },
         Row::Ones},
        {"the cover is up",
         [](testing::GameRig& t) {
             t.roll({1, 2, 3, 4, 5});
             t.game.showHowToPlay();
         },
         Row::LargeStraight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameRig t;
        c.setUp(t);
        // refused empties the log before the click, so sounds and draws from the set-up do not
        // count against it.
        EXPECT_TRUE(t.refused([&t, &c] { t.game.clickScoreBox(c.row); }).empty());
    }
}

TEST_F(Scoring, aRefusedRollStillAllowsAScore)
{
    roll({3, 3, 3, 5, 5});
    game.clickScoreBox(Row::FullHouse);
    // Takes the dice out of the cup with their faces kept, so the next click on the cup throws
    // nothing but still sets mayScore. The same 3, 3, 3, 5, 5 then scores twice: 19 as a full
    // house and 10 in Fives.
    game.giveDiceBack();
    game.clickCup();
    ASSERT_EQ(log.texts(CallKind::Message), std::vector<std::string>{"No dice in the cup!"});
    game.clickScoreBox(Row::Fives);
    EXPECT_EQ(game.board().scoreBox[Row::Fives], "10");
    EXPECT_EQ(game.state().totalScore, 29);
}

TEST_F(Scoring, failedPatternShowsZeroUsesTheRowAndCanBeUndone)
{
    scoreTurn({1, 1, 2, 2, 3}, Row::Choice);
    scoreTurn({2, 2, 3, 3, 4}, Row::FullHouse);
    EXPECT_EQ(game.board().scoreBox[Row::FullHouse], "0");
    EXPECT_EQ(game.state().totalScore, 9);
    EXPECT_TRUE(game.state().used[Row::FullHouse]);
    game.undoScore();
    // Undo must empty the box, not leave "0", since a written zero means the row is used. The
    // total stays 9 either way.
    EXPECT_EQ(game.board().scoreBox[Row::FullHouse], "");
    EXPECT_FALSE(game.state().used[Row::FullHouse]);
    EXPECT_EQ(game.state().totalScore, 9);
    EXPECT_EQ(game.board().Scorelabel, "9");
}

TEST_F(Scoring, diceReturnedToTheCupStillCountWithTheirFaces)
{
    roll({5, 5, 5, 1, 2});
    // Dice 1 and 2 are fives now hidden in the cup; the score of 15 shows that they count along
    // with die 3.
    game.clickDie(1);
    game.clickDie(2);
    game.clickScoreBox(Row::Fives);
    EXPECT_EQ(game.board().scoreBox[Row::Fives], "15");
}

} // namespace
} // namespace quintor
