// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_recorders.h"

#include <functional>
#include <gtest/gtest.h>

namespace quintor {
namespace {

using testing::CallKind;

// Inherits the rig, so each test starts with its own game and can use game, log and roll()
// directly. Tests that need several games build local rigs instead.
struct Undo : ::testing::Test, testing::GameRig {};

TEST_F(Undo, undoPutsTheTurnBackAsItStoodBeforeTheScore)
{
    // Die 5 shows 6, goes back and comes up 4, so the dice to score are 1 2 3 4 4.
    roll({1, 2, 3, 4, 6}, 0.5);
    game.clickDie(5);
    roll({4}, 0.25);
    game.clickDie(2); // returned, then scored from the cup
    // A copy, because the score and the undo below both change the game's own state.
    const GameState before = game.state();
    const Board shown = game.board();
    game.clickScoreBox(Row::SmallStraight);
    ASSERT_EQ(game.state().totalScore, 15);

    game.undoScore();

    const GameState& s = game.state();
    EXPECT_EQ(s.totalScore, 0);
    EXPECT_EQ(game.board().Scorelabel, "0");
    EXPECT_FALSE(s.used[Row::SmallStraight]);
    EXPECT_EQ(game.board().scoreBox[Row::SmallStraight], "");
    EXPECT_EQ(s.rollNumber, before.rollNumber);
    EXPECT_TRUE(s.mayScore);
    EXPECT_FALSE(s.scoreUndoable);
    EXPECT_EQ(s.faceValue, before.faceValue);
    // Die 2 was in the cup when the score was made, yet the undo lays all five dice out in their
    // columns. In this the turn differs from the copy taken above.
    for (std::size_t k = 1; k <= diceCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(game.board().die(k).visible);
        EXPECT_FALSE(s.inCup(k));
        EXPECT_EQ(game.board().die(k).top, dieCupTop);
        // Dice are numbered from 1 and the columns from 0.
        EXPECT_EQ(game.board().die(k).left, testing::dieColumns.at(k - 1));
        EXPECT_EQ(game.board().die(k).picture, shown.die(k).picture);
    }

    // 1+2+3+4+4 = 14: the restored dice can be scored again, and in another row.
    game.clickScoreBox(Row::Choice);
    EXPECT_EQ(game.board().scoreBox[Row::Choice], "14");
}

TEST_F(Undo, undoneScoreCanGoIntoAnyFreeRowWithTheSameDice)
{
    struct Case {
        Row row;
        const char* box;
    };
    // From 1 2 3 4 4, Choice takes 14, Fours 4+4 = 8 and Ones 1.
    for (const Case& c : {Case{Row::Choice, "14"}, Case{Row::Fours, "8"}, Case{Row::Ones, "1"}}) {
        SCOPED_TRACE(rowInfo[c.row].label);
        // A fresh rig for each case, so the total must equal the one box filled after the undo. A
        // total that still held the 15 of the small straight would show.
        testing::GameRig t;
        t.scoreTurn({1, 2, 3, 4, 4}, Row::SmallStraight);
        t.game.undoScore();
        t.game.clickScoreBox(c.row);
        EXPECT_EQ(t.game.board().scoreBox[c.row], c.box);
        EXPECT_EQ(t.game.state().totalScore, std::stoi(c.box));
    }
}

// Each case brings a new rig to a point where there is no score to take back, and only then tries
// the undo.
TEST_F(Undo, undoActsOnlyOnTheLatestScoreUntilTheNextRoll)
{
    struct Case {
        const char* name;
        std::function<void(testing::GameRig&)> setUp;
    };
    const std::vector<Case> cases{
        {"at program start", [](testing::GameRig&) {}},
        {"after the first roll, before any score",
         [](testing::GameRig& t) {
             t.roll({1, 2, 3, 4, 5});
         }},
        {"a second time",
         [](testing::GameRig& t) {
             t.scoreTurn({6, 6, 6, 1, 1}, Row::Sixes);
             // The setup uses up the one undo itself, so the call in the loop below is the second.
             t.game.undoScore();
         }},
        {"after the next roll",
         [](testing::GameRig& t) {
             t.scoreTurn({6, 6, 6, 1, 1}, Row::Sixes);
             t.roll({1, 2, 3, 4, 5});
         }},
        {"after a new game",
         [](testing::GameRig& t) {
             t.scoreTurn({6, 6, 6, 1, 1}, Row::Sixes);
             t.game.newGame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameRig t;
        c.setUp(t);
        EXPECT_TRUE(t.refused([&t] { t.game.undoScore(); }).empty());
    }
}

TEST_F(Undo, undoingAThirdRollScoreLeavesTheTurnToScore)
{
    // Die 1 goes back twice and comes up 1 both times, so after three rolls the dice still read 1
    // 2 3 4 5.
    roll({1, 2, 3, 4, 5});
    game.clickDie(1);
    roll({1});
    game.clickDie(1);
    roll({1});
    game.clickScoreBox(Row::Ones);
    // The roll number stands at 4 after the third roll, and the undo must bring back that value
    // for the turn to count as out of rolls.
    EXPECT_EQ(game.state().savedRollNumber, 4);
    game.undoScore();
    EXPECT_EQ(game.state().rollNumber, 4);
    // Neither the cup nor a die may be used now, and each click gives its own message.
    game.clickCup();
    game.clickDie(2);
    EXPECT_EQ(log.texts(CallKind::Message),
              (std::vector<std::string>{"You must score now!", "You must score now!"}));
    // Scoring is still open, and the single two among the dice gives 2.
    game.clickScoreBox(Row::Twos);
    EXPECT_EQ(game.board().scoreBox[Row::Twos], "2");
}

} // namespace
} // namespace quintor
