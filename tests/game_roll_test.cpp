// SPDX-License-Identifier: GPL-3.0-or-later
#include "game_recorders.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace quintor {
namespace {

using testing::CallKind;

// Checks what a click on the cup does: when it is refused, how the cup moves, how the draws turn
// into faces and heights, and in which order sounds, frames and reseedings happen. Each test
// begins with a confirmed game whose card is still pending, scripts the draws through roll and
// reads the result from the state, the board and the shared log. Tests about order call watch
// before the click, so that each logged call carries a copy of the board at that moment. Calls
// logged before watch have no such copy, and asking for one throws.
struct Rolling : ::testing::Test, testing::GameRig {};

// The rig stops just before the card opens, so this one click has to clear the used marks as well
// as throw.
TEST_F(Rolling, firstClickOfAGameOpensEveryRowAndThrowsAllFive)
{
    ASSERT_TRUE(game.state().newGamePending);
    roll({6, 5, 4, 3, 2});
    const GameState& s = game.state();
    EXPECT_FALSE(s.newGamePending);
    for (const Row row : allRows) {
        EXPECT_FALSE(s.used[row]) << rowInfo[row].label;
    }
    // The number of the roll to come, so it is already 2 after the first.
    EXPECT_EQ(s.rollNumber, 2);
    EXPECT_TRUE(s.mayScore);
    EXPECT_EQ(s.faceValue, (OneBased<int, diceCount>{{6, 5, 4, 3, 2}}));
    for (std::size_t k = 1; k <= diceCount; ++k) {
        EXPECT_FALSE(s.inCup(k));
        EXPECT_TRUE(game.board().die(k).visible);
        EXPECT_EQ(game.board().die(k).picture, s.faceValue(k) - 1);
    }
}

TEST_F(Rolling, aTurnHasThreeRolls)
{
    rollThreeTimes();
    EXPECT_EQ(game.state().rollNumber, 4);
    // No message so far shows that all three rolls were accepted; the fourth click is the first to
    // be turned down.
    EXPECT_EQ(log.count(CallKind::Message), 0U);
    game.clickCup();
    EXPECT_EQ(log.texts(CallKind::Message), std::vector<std::string>{"You must score now!"});
}

// A refused roll sets mayScore and recounts the cup, and touches nothing else.
TEST_F(Rolling, refusedRollsSayWhyAndChangeNothingElse)
{
    struct Case {
        const char* name;
        std::function<void(testing::GameRig&)> setUp;
        std::string_view message;
    };
    const std::vector<Case> cases{
        {"no die returned after a roll",
         [](testing::GameRig& t) {
             t.roll({1, 2, 3, 4, 5});
         },
         "No dice in the cup!"},
        {"third roll done, none returned", [](testing::GameRig& t) { t.rollThreeTimes(); },
         "You must score now!"},
        {"dice given back after a score",
         [](testing::GameRig& t) {
             t.scoreTurn({1, 2, 3, 4, 5}, Row::Choice);
             t.game.giveDiceBack();
         },
         "No dice in the cup!"},
        {"dice given back after the third roll",
         [](testing::GameRig& t) {
             t.rollThreeTimes();
             t.game.giveDiceBack();
         },
         "You must score now!"},
        {"first-roll score undone",
         [](testing::GameRig& t) {
             t.scoreTurn({1, 2, 3, 4, 5}, Row::Choice);
             t.game.undoScore();
         },
         "No dice in the cup!"},
        {"third-roll score undone",
         [](testing::GameRig& t) {
             t.rollThreeTimes();
             t.game.clickScoreBox(Row::Choice);
             t.game.undoScore();
         },
         "You must score now!"},
        {"dice given back before the first roll of the run",
         [](testing::GameRig& t) { t.game.giveDiceBack(); }, "No dice in the cup!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a rig of its own, so no card or cup is carried over from the case before.
        testing::GameRig t;
        c.setUp(t);
        GameState expected = t.game.state();
        const Board board = t.game.board();
        // Applies only to the last case, where no click on the cup has come before. The refused
        // click still opens the card there.
        if (expected.newGamePending) {
            expected.newGamePending = false;
            std::ranges::fill(expected.used, false);
        }
        expected.mayScore = true;
        // Each set-up ends with no die in the cup, so the recount must come out false.
        expected.anyInCup = false;
        t.log.clear();

        t.game.clickCup();

        // The message is the only call, so a refused roll plays no sound, moves nothing and draws
        // nothing.
        ASSERT_EQ(t.log.calls().size(), 1U);
        EXPECT_EQ(t.log.calls().front().kind, CallKind::Message);
        EXPECT_EQ(t.log.calls().front().text, c.message);
        EXPECT_EQ(t.game.state(), expected);
        EXPECT_EQ(t.game.board(), board);
    }
}

TEST_F(Rolling, cupShakesThroughItsMovesAndEndsWhereItStarted)
{
    const Rect start = game.board().cup;
    std::vector<std::pair<int, int>> expected; // left, top after each move
    int left = start.left;
    int top = start.top;
    // Adds each move to the running position, so expected holds absolute places that can be
    // compared with the snapshots directly.
    const auto move = [&](int times, int across, int down) {
        for (int i = 0; i < times; ++i) {
            left += across;
            top += down;
            expected.emplace_back(left, top);
        }
    };
    // A swing goes 750 right, 1500 left and 750 right again, ending where it began. Three swings
    // of 12 moves and the 10 moves up and down make 46.
    for (int swing = 0; swing < 3; ++swing) {
        move(3, 250, 0);
        move(6, -250, 0);
        move(3, 250, 0);
    }
    move(5, 0, -100);
    move(5, 0, 100);
    ASSERT_EQ(expected.size(), 46U);

    log.watch(game);
    roll({1, 2, 3, 4, 5});

    const std::size_t shake = log.first(Cue::Shake);
    ASSERT_EQ(shake, 0U);
    for (std::size_t step = 0; step < expected.size(); ++step) {
        SCOPED_TRACE(step);
        // The shake cue sits at position 0, so move number step is the call right after it plus
        // step.
        const std::size_t position = shake + 1 + step;
        ASSERT_EQ(log.calls().at(position).kind, CallKind::Frame);
        const Board& board = log.at(position).board;
        EXPECT_EQ(std::make_pair(board.cup.left, board.cup.top), expected[step]);
        EXPECT_EQ(board.cup.width, start.width);
        EXPECT_EQ(board.die(1).top, dieStartTop); // nothing but the cup moves while it shakes
    }
    EXPECT_EQ(game.board().cup, start);
}

TEST_F(Rolling, throwPlacesEachDieFromTheDraws)
{
    // Per pass and die: a face draw, then a rise draw.
    struct Pass {
        std::array<double, 5> face;
        std::array<double, 5> rise;
    };
    // The rise of 1023/1024 is the largest case: 550 times it is 549.46, cut to 549. A quarter
    // gives 137.5, cut to 137.
    const std::array<Pass, 5> passes{{
        {{0.0, 0.2, 0.4, 0.6, 0.8}, {0.5, 0.25, 0.75, 0.0, 1023.0 / 1024}},
        {{0.9, 0.1, 0.3, 0.5, 0.7}, {0.0, 0.0, 0.0, 0.0, 0.0}},
        {{0.1, 0.1, 0.1, 0.1, 0.1}, {0.25, 0.25, 0.25, 0.25, 0.25}},
        {{0.5, 0.5, 0.5, 0.5, 0.5}, {0.1, 0.2, 0.3, 0.4, 0.5}},
        {{0.99, 0.0, 0.5, 0.34, 0.17}, {0.5, 0.5, 1023.0 / 1024, 0.0, 0.25}},
    }};
    const std::array<int, 5> lastFace{6, 1, 4, 3, 2}; // Int(6r) + 1 of the fifth pass
    // The script is one queue, so the two rows of a pass have to be interleaved die by die. One
    // fill queues 50 draws, just what a throw of five dice uses up, and the next fill starts
    // clean.
    const auto fill = [&] {
        for (const Pass& pass : passes) {
            for (std::size_t d = 0; d < 5; ++d) {
                random.script.push_back(pass.face.at(d));
                random.script.push_back(pass.rise.at(d));
            }
        }
    };
    // Rises add up over the passes, while only the last pass decides the face. Each rise is cut to
    // a whole number before adding: die 5 rises 549 + 0 + 137 + 275 + 137 = 1098, where cutting
    // the sum would give 1099.
    const auto expectThrown = [&](int from) {
        for (std::size_t d = 0; d < 5; ++d) {
            SCOPED_TRACE(d + 1);
            int rise = 0;
            for (const Pass& pass : passes) {
                rise += static_cast<int>(550 * pass.rise.at(d));
            }
            EXPECT_EQ(game.board().die(d + 1).top, from - rise);
            EXPECT_EQ(game.board().die(d + 1).left, testing::dieColumns.at(d));
            EXPECT_EQ(game.state().faceValue(d + 1), lastFace.at(d));
            EXPECT_EQ(game.board().die(d + 1).picture, lastFace.at(d) - 1);
        }
    };

    log.watch(game);
    fill();
    game.clickCup();
    {
        SCOPED_TRACE("first throw of the run leaves from the layout row");
        expectThrown(dieStartTop);
    }
    // The first die of the first pass: its new picture is shown, then its rise.
    const std::size_t firstDraw = log.first(CallKind::Draw);
    // For each die the calls run draw, frame, draw, frame, so the face shows at firstDraw + 1
    // while the die has not moved, and the rise of 550 * 0.5 = 275 shows at firstDraw + 3.
    ASSERT_EQ(log.calls().at(firstDraw + 1).kind, CallKind::Frame);
    EXPECT_EQ(log.at(firstDraw + 1).board.die(1).picture, 0);
    EXPECT_EQ(log.at(firstDraw + 1).board.die(1).top, dieStartTop);
    ASSERT_EQ(log.calls().at(firstDraw + 3).kind, CallKind::Frame);
    EXPECT_EQ(log.at(firstDraw + 3).board.die(1).top, dieStartTop - 275);

    // Scoring puts the five dice back in the cup at dieCupTop, so the second throw has a different
    // starting height.
    game.clickScoreBox(Row::Choice);
    fill();
    game.clickCup();
    {
        SCOPED_TRACE("later throws leave from the cup");
        expectThrown(dieCupTop);
    }
}

TEST_F(Rolling, throwReseedsAfterEveryDieOfEveryPass)
{
    roll({1, 1, 1, 1, 1});
    game.clickDie(2);
    game.clickDie(4);
    log.clear();
    roll({3, 5});

    // One reseeding comes between the shaking and the throw sound, then one after each of the five
    // dice in each pass, whether or not that die is thrown: 26 in all. Dice 2 and 4 alone add
    // draws and frames.
    std::vector<CallKind> expected{CallKind::Cue};
    expected.insert(expected.end(), 46, CallKind::Frame);
    expected.push_back(CallKind::Seed);
    expected.push_back(CallKind::Cue);
    for (int pass = 0; pass < 5; ++pass) {
        for (std::size_t k = 1; k <= 5; ++k) {
            if (k == 2 || k == 4) {
                expected.insert(expected.end(),
                                {CallKind::Draw, CallKind::Frame, CallKind::Draw, CallKind::Frame});
            }
            expected.push_back(CallKind::Seed);
        }
    }
    std::vector<CallKind> kinds;
    for (const testing::Call& call : log.calls()) {
        kinds.push_back(call.kind);
    }
    EXPECT_EQ(kinds, expected);
    // The list of kinds cannot tell one cue from another, so their order is checked separately.
    EXPECT_EQ(log.cues(), (std::vector<Cue>{Cue::Shake, Cue::Throw}));
}

TEST_F(Rolling, everyStepOfARollSaysWhetherTheCupOrTheDiceMoved)
{
    roll({1, 2, 3, 4, 5});
    game.clickDie(2);
    game.clickDie(4);
    log.clear();
    log.watch(game);
    roll({6, 6});

    std::vector<std::string> expected(46, "cup");
    expected.insert(expected.end(), 2 * 5 * 2, "dice");
    EXPECT_EQ(log.texts(CallKind::Frame), expected);
    // The first call is the shake cue, logged before the cup has moved, which gives the first
    // frame a place to compare with.
    Rect cup = log.at(0).board.cup;
    for (std::size_t i = 0; i < log.calls().size(); ++i) {
        if (log.calls()[i].kind != CallKind::Frame) {
            continue;
        }
        const Rect now = log.at(i).board.cup;
        // Checked both ways: a frame named for the cup must have moved it, and one named for the
        // dice must have left it alone.
        EXPECT_EQ(now != cup, log.calls()[i].text == "cup") << "step " << i;
        cup = now;
    }
}

TEST_F(Rolling, throwSoundStartsBeforeAnyDieChangesFace)
{
    roll({1, 2, 3, 4, 5});
    game.clickDie(1);
    game.clickDie(5);
    log.clear();
    log.watch(game);
    const Board before = game.board();
    roll({6, 6});

    const std::size_t throwAt = log.first(Cue::Throw);
    // first returns the number of calls when it finds nothing, so this must hold before the
    // position is used with at.
    ASSERT_LT(throwAt, log.calls().size());
    EXPECT_LT(log.first(Cue::Shake), log.first(CallKind::Frame));
    EXPECT_EQ(log.count(CallKind::Frame), 46U + 2 * 5 * 2);
    EXPECT_LT(throwAt, log.first(CallKind::Draw));
    for (std::size_t k = 1; k <= diceCount; ++k) {
        EXPECT_EQ(log.at(throwAt).board.die(k).picture, before.die(k).picture);
        EXPECT_TRUE(log.at(throwAt).board.die(k).visible) << "dice appear before they roll";
    }
}

TEST_F(Rolling, aRollEndsTheChanceToUndoTheLastScore)
{
    scoreTurn({3, 3, 3, 3, 3}, Row::Threes);
    ASSERT_TRUE(game.state().scoreUndoable);
    roll({1, 2, 3, 4, 5});
    EXPECT_FALSE(game.state().scoreUndoable);
    const GameState state = game.state();
    game.undoScore();
    // The undo after the roll must be a silent no-op, leaving the 15 in its box.
    EXPECT_EQ(game.state(), state);
    EXPECT_EQ(game.board().scoreBox[Row::Threes], "15");
}

TEST(Start, clicksOnTheBoardDoNothingWhileThePlayOptionsAreUp)
{
    testing::OpenedGame fresh;
    // The three clicks run as one act, so they must together leave the state and board unchanged
    // and ask for no message.
    EXPECT_TRUE(fresh
                    .refused([&fresh] {
                        fresh.game.clickCup();
                        fresh.game.clickDie(1);
                        fresh.game.clickScoreBox(Row::Choice);
                    })
                    .empty());
}

} // namespace
} // namespace quintor
