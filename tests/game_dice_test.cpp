// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_recorders.h"

#include <functional>
#include <gtest/gtest.h>

namespace quintor {
namespace {

using testing::CallKind;

// Plays a die being clicked back into the cup, and checks what the next throw and the board make
// of it. Each test drives the game through the rig, which feeds chosen faces to the throws and
// logs the calls the game makes. A throw has to come before the click, and a roll must still be
// left, or the click is refused. The returned die keeps its face while hidden, and the next throw
// replaces the faces of the dice in the cup alone.
struct DieClicks : ::testing::Test, testing::GameRig {};

TEST_F(DieClicks, returnedDieIsTheOnlyOneThrown)
{
    roll({1, 2, 3, 4, 5}, 0.25);
    // Both snapshots are copies taken before the click, so the four kept dice can be compared with
    // them after the second throw.
    const Board kept = game.board();
    const GameState before = game.state();
    game.clickDie(3);
    EXPECT_FALSE(game.board().die(3).visible);
    EXPECT_EQ(game.board().die(3).top, dieCupTop);
    EXPECT_TRUE(game.state().inCup(3));
    log.clear();

    roll({6}, 0.5);

    // The log was cleared after the click, so these ten draws belong to one die; a draw spent on a
    // kept die would raise the count.
    EXPECT_EQ(log.count(CallKind::Draw), 10U);
    for (const std::size_t k : {1U, 2U, 4U, 5U}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(game.board().die(k), kept.die(k));
        EXPECT_EQ(game.state().faceValue(k), before.faceValue(k));
    }
    EXPECT_EQ(kept.die(1).top, dieStartTop - 5 * 137);
    EXPECT_EQ(game.state().faceValue(3), 6);
    EXPECT_EQ(game.board().die(3).picture, 5);
    // Die 3 climbs from the cup's edge, where the click put it, while the first throw climbed from
    // dieStartTop. The step follows the second argument of roll: 137 for 0.25 and 275 for 0.5.
    EXPECT_EQ(game.board().die(3).top, dieCupTop - 5 * 275);
    EXPECT_TRUE(game.board().die(3).visible);
}

TEST_F(DieClicks, returningAllFiveThrowsAllFive)
{
    roll({1, 1, 1, 1, 1});
    for (std::size_t k = 1; k <= diceCount; ++k) {
        game.clickDie(k);
    }
    roll({2, 3, 4, 5, 6});
    EXPECT_EQ(game.state().faceValue, (OneBased<int, diceCount>{{2, 3, 4, 5, 6}}));
    EXPECT_EQ(game.state().rollNumber, 3);
}

TEST_F(DieClicks, clickedDieGoesBackToTheCupWhileARollIsLeft)
{
    roll({1, 2, 3, 4, 5});
    const int face = game.state().faceValue(3);
    game.clickDie(3);
    EXPECT_FALSE(game.board().die(3).visible);
    EXPECT_EQ(game.board().die(3).top, 3120) << "at the cup's top edge";
    EXPECT_EQ(game.board().die(3).left, 1680);
    EXPECT_TRUE(game.state().inCup(3));
    EXPECT_EQ(game.state().faceValue(3), face);
    EXPECT_EQ(log.count(CallKind::Message), 0U);
}

TEST_F(DieClicks, refusedDieClicksChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void(testing::GameRig&)> setUp;
        std::size_t die;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {"after the third roll",
         [](testing::GameRig& t) { t.rollThreeTimes(); },
         2,
         {"You must score now!"}},
        {"third-roll score undone",
         [](testing::GameRig& t) {
             // Taking the score back returns to the state after the third roll, not to a fresh
             // turn, so the die stays refused.
             t.rollThreeTimes();
             t.game.clickScoreBox(Row::Ones);
             t.game.undoScore();
         },
         4,
         {"You must score now!"}},
        {"a die already in the cup is hidden",
         [](testing::GameRig& t) {
             t.roll({1, 2, 3, 4, 5});
             t.game.clickDie(5);
         },
         5,
         {}},
        {"the cover is up", [](testing::GameRig& t) { t.game.showAbout(); }, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameRig t;
        c.setUp(t);
        EXPECT_EQ(t.refused([&t, &c] { t.game.clickDie(c.die); }), c.messages);
    }
}

} // namespace
} // namespace quintor
