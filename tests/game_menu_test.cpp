// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_recorders.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace quintor {
namespace {

using testing::CallKind;

// Checks the two commands that move all five dice at once: restarting the game, which puts them
// into the cup, and giving the dice back, which takes them out. Each case brings a fresh rig into
// some state, copies state and board, runs the command and compares the result with the copies, so
// that what must stay is checked as well as what changes. A restart only leaves a game pending;
// the next throw opens the card. Giving dice back throws nothing, so dice that have had no throw
// yet come out without a face and must not score as a pattern.
TEST(Restart, emptiesTheCardAndReturnsTheDiceButLeavesPanelsAndFacesAlone)
{
    struct Case {
        const char* name;
        std::function<void(testing::GameRig&)> setUp;
        // Whether the high-score panel and the cover are up after the restart. A restart doesn't
        // close them, so this is also how the setup left them.
        bool panelUp;
    };
    const std::vector<Case> cases{
        {"in the middle of a turn",
         [](testing::GameRig& t) {
             t.scoreTurn({6, 6, 6, 6, 6}, Row::Quintor);
             t.roll({1, 2, 3, 4, 5}, 0.5);
             t.game.clickDie(3);
         },
         false},
        {"with the table up after a full card",
         [](testing::GameRig& t) {
             // Filling all the rows ends the game, which brings the table up without a menu call.
             for (const Row row : allRows) {
                 t.scoreTurn({1, 2, 3, 4, 5}, row);
             }
         },
         true},
        {"with the table opened from the menu",
         [](testing::GameRig& t) {
             t.roll({1, 2, 3, 4, 5});
             t.game.showScores();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameRig t;
        c.setUp(t);
        const GameState before = t.game.state();
        const Board shown = t.game.board();

        t.game.newGame();

        const GameState& s = t.game.state();
        const Board& b = t.game.board();
        for (const Row row : allRows) {
            EXPECT_EQ(b.scoreBox[row], "");
            // A pending game has empty boxes but marks its rows as used. The first throw frees
            // them, as the next test shows with Quintor.
            EXPECT_TRUE(s.used[row]);
        }
        EXPECT_EQ(s.totalScore, 0);
        EXPECT_EQ(b.Scorelabel, "0");
        EXPECT_EQ(s.rollNumber, 1);
        EXPECT_TRUE(s.anyInCup);
        EXPECT_TRUE(s.newGamePending);
        EXPECT_FALSE(s.scoreUndoable);
        for (std::size_t k = 1; k <= diceCount; ++k) {
            EXPECT_TRUE(s.inCup(k));
            EXPECT_FALSE(b.die(k).visible);
            EXPECT_EQ(b.die(k).top, dieCupTop);
            // The pictures and face values outlive the restart, so that the last game's dice can
            // still be shown if they are given back.
            EXPECT_EQ(b.die(k).picture, shown.die(k).picture);
        }
        EXPECT_EQ(s.faceValue, before.faceValue);
        EXPECT_EQ(s.mayScore, before.mayScore);
        EXPECT_EQ(s.playerName, before.playerName);
        EXPECT_EQ(b.panel[PanelId::HighScores].visible, c.panelUp);
        EXPECT_EQ(b.blocker, c.panelUp);
        EXPECT_EQ(b.table, shown.table);
    }
}

TEST(Restart, nextClickOnTheCupOpensTheCardAndThrowsAllFive)
{
    testing::GameRig t;
    t.scoreTurn({6, 6, 6, 6, 6}, Row::Quintor);
    t.roll({1, 2, 3, 4, 5});
    // Leaves one die in the cup and four on the table, so five new faces prove that the restart
    // collected the other four.
    t.game.clickDie(1);
    t.game.newGame();
    t.roll({2, 2, 2, 2, 2});
    EXPECT_EQ(t.game.state().faceValue, (OneBased<int, diceCount>{{2, 2, 2, 2, 2}}));
    EXPECT_FALSE(t.game.state().used[Row::Quintor]);
    // rollNumber names the coming throw: it is 1 before the first throw and 2 after it.
    EXPECT_EQ(t.game.state().rollNumber, 2);
}

TEST(GiveDiceBack, showsEveryDieWhereItLastStoodAndTakesThemAllOutOfTheCup)
{
    struct Case {
        const char* name;
        std::function<void(testing::GameRig&)> setUp;
        std::function<void(const Board&, const Board&)> check; // before, after
        // The message that a cup click must give afterwards; it shows from the outside that no die
        // is left to throw.
        std::string_view cupAnswer;
    };
    // Builds the expected die from the earlier one with only visible set, so a change of place or
    // picture fails too. Some cases hold this lambda by reference, so it has to be declared before
    // them to outlive them.
    const auto sameButShown = [](const Board& before, const Board& after) {
        for (std::size_t k = 1; k <= diceCount; ++k) {
            DieImage shown = before.die(k);
            shown.visible = true;
            EXPECT_EQ(after.die(k), shown) << "die " << k;
        }
    };
    const std::vector<Case> cases{
        {"after a score: all five in one row at the cup's edge",
         [](testing::GameRig& t) {
             t.roll({1, 2, 3, 4, 5}, 0.5);
             t.game.clickScoreBox(Row::Choice);
         },
         [](const Board&, const Board& after) {
             for (std::size_t k = 1; k <= diceCount; ++k) {
                 EXPECT_TRUE(after.die(k).visible);
                 // Scoring had put the dice back into the cup, which moved them to its edge;
                 // giving them back doesn't restore their places on the table.
                 EXPECT_EQ(after.die(k).top, dieCupTop);
                 EXPECT_EQ(after.die(k).picture, static_cast<int>(k) - 1);
             }
         },
         "No dice in the cup!"},
        {"before the first roll of the run: nothing to see", [](testing::GameRig&) {},
         [](const Board& before, const Board& after) {
             EXPECT_EQ(after, before);
             EXPECT_EQ(after.die(1).picture, std::nullopt);
         },
         "No dice in the cup!"},
        {"after Restart: the last game's dice",
         [](testing::GameRig& t) {
             t.roll({6, 5, 4, 3, 2}, 0.5);
             t.game.newGame();
         },
         [&sameButShown](const Board& before, const Board& after) {
             sameButShown(before, after);
             EXPECT_EQ(after.die(1).picture, 5);
             EXPECT_EQ(after.die(1).top, dieCupTop);
         },
         "No dice in the cup!"},
        {"between rolls: the returned dice come back at the cup's edge",
         [](testing::GameRig& t) {
             t.roll({6, 5, 4, 3, 2}, 0.5);
             t.game.clickDie(2);
             t.game.clickDie(4);
         },
         [&sameButShown](const Board& before, const Board& after) {
             sameButShown(before, after);
             EXPECT_EQ(after.die(2).top, dieCupTop);
             // Die 1 never went back to the cup, so it keeps the place its throw gave it, five
             // steps of 275 above the start.
             EXPECT_EQ(after.die(1).top, dieStartTop - 5 * 275);
         },
         "No dice in the cup!"},
        {"after the third roll",
         [](testing::GameRig& t) {
             // Only die 1 is thrown again, and after the third throw the cup is empty. Giving dice
             // back then changes nothing, and the cup's answer is about scoring, not about the
             // empty cup.
             t.roll({1, 2, 3, 4, 5});
             t.game.clickDie(1);
             t.roll({1});
             t.game.clickDie(1);
             t.roll({1});
         },
         [](const Board& before, const Board& after) { EXPECT_EQ(after, before); },
         "You must score now!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameRig t;
        c.setUp(t);
        GameState expected = t.game.state();
        const Board before = t.game.board();
        t.log.clear();

        t.game.giveDiceBack();

        // The expected state is the old one with just the cup flags cleared, so the roll isn't
        // given back along with the dice.
        std::ranges::fill(expected.inCup, false);
        EXPECT_EQ(t.game.state(), expected) << "the roll number and the rest stay";
        c.check(before, t.game.board());
        // Must be checked before the cup click below, which logs a message. Giving dice back makes
        // no logged call at all.
        EXPECT_TRUE(t.log.calls().empty());
        t.game.clickCup();
        EXPECT_EQ(t.log.texts(CallKind::Message),
                  std::vector<std::string>{std::string(c.cupAnswer)});
    }
}

// Dice given back before the first throw of the run have no face; scoring them must not
// make patterns out of the blanks.
TEST(GiveDiceBack, blankDiceGivenBackAtStartScoreNoPattern)
{
    struct Case {
        const char* name;
        // One-based numbers of the dice put back into the cup; faces holds their new values in the
        // same order. The other dice stay blank.
        std::vector<std::size_t> thrown;
        std::vector<int> faces;
        Row row;
    };
    // Each case would score if blanks counted as equal faces or as 0: five alike for Quintor, 0,
    // 1, 2, 3 as a longer run, and three blanks beside a pair of sixes for FullHouse.
    const std::vector<Case> cases{
        {"five blanks are not a Quintor", {}, {}, Row::Quintor},
        {"blanks do not extend a run", {2, 3, 4}, {1, 2, 3}, Row::SmallStraight},
        {"blanks are not three alike", {4, 5}, {6, 6}, Row::FullHouse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameRig t;
        t.game.giveDiceBack();
        for (const std::size_t k : c.thrown) {
            t.game.clickDie(k);
        }
        // In the first case there are no faces and no die in the cup, yet the row must be open for
        // scoring afterwards.
        t.roll(c.faces);
        for (std::size_t i = 0; i < c.thrown.size(); ++i) {
            EXPECT_EQ(t.game.state().faceValue(c.thrown[i]), c.faces[i]);
            // Without a second argument roll moves no die upwards, so the thrown dice stand where
            // the click put them.
            EXPECT_EQ(t.game.board().die(c.thrown[i]).top, dieCupTop);
        }
        EXPECT_EQ(t.game.board().die(1).picture, std::nullopt);
        t.game.clickScoreBox(c.row);
        EXPECT_EQ(t.game.board().scoreBox[c.row], "0");
        EXPECT_TRUE(t.game.state().used[c.row]);
    }
}

} // namespace
} // namespace quintor
