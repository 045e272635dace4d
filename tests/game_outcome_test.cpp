// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/outcome.h"
#include "game_recorders.h"

#include <functional>
#include <gtest/gtest.h>

namespace quintor {
namespace {

using testing::GameRig;

// Fills every row but `last`, one roll per turn, with dice that fit no pattern.
void fillAllBut(GameRig& t, Row last)
{
    // Needs a rig on which no row has been scored yet; it leaves one row open, so the caller's
    // next score in `last` ends the game. With Choice left over, the dice bring 1 + 2 + 4 + 10 =
    // 17 in the number rows and 17 more in Choice, the 34 expected below.
    for (const Row row : allRows) {
        if (row != last) {
            t.scoreTurn({1, 2, 4, 5, 5}, row);
        }
    }
}

// Steps played first, then one action whose outcome is `reported`.
struct OutcomeCase {
    // Becomes the end of the test's name, so it must be unique and hold nothing but letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    std::function<void(GameRig&)> before;
    std::function<Outcome(GameRig&)> action;
    Outcome reported;
};

const auto nothing = [](GameRig&) {};
// The faces are captured by value because the returned step runs long after this call has ended.
const auto rolled = [](std::vector<int> faces) { return [faces](GameRig& t) { t.roll(faces); }; };

const std::vector<OutcomeCase> outcomeCases{
    {"firstRoll", nothing,
     [](GameRig& t) {
         // GameRig::roll drops what clickCup returns, so an action that checks a roll scripts the
         // throw and clicks the cup itself.
         t.random.throwFaces({3, 5, 5, 6, 1});
         return t.game.clickCup();
     },
     Rolled{1, {3, 5, 5, 6, 1}, false}},
    {"thirdRollIsTheLast",
     [](GameRig& t) {
         // Die 1 alone goes back each time, so the later throws script a single face: 3 5 5 6 1
         // becomes 2 5 5 6 1, then 4 5 5 6 1.
         t.roll({3, 5, 5, 6, 1});
         t.game.clickDie(1);
         t.roll({2});
         t.game.clickDie(1);
     },
     [](GameRig& t) {
         t.random.throwFaces({4});
         return t.game.clickCup();
     },
     Rolled{3, {4, 5, 5, 6, 1}, true}},
    {"fourthRollMustScore", [](GameRig& t) { t.rollThreeTimes(); },
     [](GameRig& t) { return t.game.clickCup(); }, Refused{Refusal::MustScoreNow}},
    {"emptyCup",
     [](GameRig& t) {
         t.roll({3, 5, 5, 6, 1});
         t.game.giveDiceBack();
     },
     [](GameRig& t) { return t.game.clickCup(); }, Refused{Refusal::NoDiceInCup}},
    {"coveredCup", [](GameRig& t) { t.game.showAbout(); },
     [](GameRig& t) { return t.game.clickCup(); }, Refused{Refusal::Covered}},
    {"dieToCup", rolled({3, 5, 5, 6, 1}), [](GameRig& t) { return t.game.clickDie(3); },
     DieToCup{3, {3, 5, 6, 1}}},
    {"lastDieToCup",
     [](GameRig& t) {
         t.roll({3, 5, 5, 6, 1});
         // Dice are numbered from 1; the fifth is left for the action, after which no face remains
         // on the table.
         for (std::size_t k = 1; k <= 4; ++k) {
             t.game.clickDie(k);
         }
     },
     [](GameRig& t) { return t.game.clickDie(5); }, DieToCup{5, {}}},
    {"dieAlreadyInCup",
     [](GameRig& t) {
         t.roll({3, 5, 5, 6, 1});
         t.game.clickDie(2);
     },
     [](GameRig& t) { return t.game.clickDie(2); }, Refused{Refusal::DieInCup, 2}},
    {"dieAfterTheThirdRoll", [](GameRig& t) { t.rollThreeTimes(); },
     [](GameRig& t) { return t.game.clickDie(2); }, Refused{Refusal::MustScoreNow}},
    {"diceBack",
     [](GameRig& t) {
         // Dice 2 and 4 come back with their old faces 5 and 6 and in their old positions, so the
         // outcome lists the throw unchanged.
         t.roll({3, 5, 5, 6, 1});
         t.game.clickDie(2);
         t.game.clickDie(4);
     },
     [](GameRig& t) { return t.game.giveDiceBack(); }, DiceBack{{3, 5, 5, 6, 1}}},
    {"diceBackBeforeAnyThrow", nothing, [](GameRig& t) { return t.game.giveDiceBack(); },
     DiceBack{}},
    {"score", rolled({4, 4, 4, 2, 1}), [](GameRig& t) { return t.game.clickScoreBox(Row::Fours); },
     Scored{Row::Fours, 12, 12, 11}},
    {"rowUsed",
     [](GameRig& t) {
         t.scoreTurn({4, 4, 4, 2, 1}, Row::Fours);
         // A fresh roll makes the used row the reason for the refusal, rather than the missing
         // roll.
         t.roll({1, 1, 1, 1, 1});
     },
     [](GameRig& t) { return t.game.clickScoreBox(Row::Fours); },
     Refused{.why = Refusal::RowUsed, .row = Row::Fours}},
    {"beforeTheFirstRoll", nothing, [](GameRig& t) { return t.game.clickScoreBox(Row::Quintor); },
     Refused{Refusal::NotRolled}},
    {"afterAScoreBeforeTheNextRoll",
     [](GameRig& t) {
         // The action then picks Ones, which is still open, so the refusal can come from nothing
         // but the missing roll.
         t.scoreTurn({4, 4, 4, 2, 1}, Row::Fours);
     },
     [](GameRig& t) { return t.game.clickScoreBox(Row::Ones); }, Refused{Refusal::NotRolled}},
    {"lastRowEndsTheGameInAPlace",
     [](GameRig& t) {
         // Names come first, then scores. The recorder does not work out a place from them: it
         // reports whatever `place` holds, so both are set to agree, with Ann's 34 second to Bob's
         // 40.
         t.table.stored = {{"Bob", "Ann", "", "", ""}, {"40", "34", "0", "0", "0"}};
         t.table.place = 2;
         fillAllBut(t, Row::Choice);
         t.roll({1, 2, 4, 5, 5});
     },
     [](GameRig& t) { return t.game.clickScoreBox(Row::Choice); }, GameOver{34, 2}},
    {"lastRowEndsTheGameInNoPlace",
     [](GameRig& t) {
         fillAllBut(t, Row::Choice);
         t.roll({1, 2, 4, 5, 5});
     },
     [](GameRig& t) { return t.game.clickScoreBox(Row::Choice); }, GameOver{34, std::nullopt}},
    {"undo",
     [](GameRig& t) {
         // Fours brought 4 + 4 + 4 = 12, and taking it back returns the total to 0.
         t.scoreTurn({4, 4, 4, 2, 1}, Row::Fours);
     },
     [](GameRig& t) { return t.game.undoScore(); }, TakenBack{Row::Fours, 0}},
    {"undoTwice",
     [](GameRig& t) {
         t.scoreTurn({4, 4, 4, 2, 1}, Row::Fours);
         // Uses up the one score that can be taken back, so the action finds none.
         t.game.undoScore();
     },
     [](GameRig& t) { return t.game.undoScore(); }, NothingToTakeBack{}},
    {"undoAfterARoll",
     [](GameRig& t) {
         t.scoreTurn({4, 4, 4, 2, 1}, Row::Fours);
         t.roll({1, 1, 1, 1, 1});
     },
     [](GameRig& t) { return t.game.undoScore(); }, NothingToTakeBack{}},
    {"restart", nothing, [](GameRig& t) { return t.game.newGame(); }, NewGameStarted{}},
    {"tableOkay",
     [](GameRig& t) {
         // The high scores can be closed once the last row is scored, so the whole game is played
         // first.
         fillAllBut(t, Row::Choice);
         t.scoreTurn({1, 2, 4, 5, 5}, Row::Choice);
     },
     [](GameRig& t) { return t.game.closeHighScores(); }, NewGameStarted{}},
};

class OutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeTest, eachHandlerReportsWhatItDid)
{
    // A rig of its own for each case keeps one case's clicks and scripted draws out of the next.
    GameRig t;
    GetParam().before(t);
    EXPECT_EQ(GetParam().action(t), GetParam().reported);
}

// Without this name function GoogleTest would number the cases; with it a failure reads like
// Handlers/OutcomeTest.eachHandlerReportsWhatItDid/firstRoll.
INSTANTIATE_TEST_SUITE_P(Handlers, OutcomeTest, ::testing::ValuesIn(outcomeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the keys that only ask are told, from the start to the end of a game.
TEST(AskedTest, theBoardAsTheGameSeesIt)
{
    GameRig t;
    EXPECT_EQ(t.game.dice(), (DiceNow{false, {}, 0}));
    EXPECT_EQ(t.game.standing(), (Standing{0, 3, false}));
    EXPECT_EQ(t.game.wouldScore(Row::Ones), std::nullopt);
    t.roll({1, 2, 3, 4, 5});
    t.game.clickDie(2);
    EXPECT_EQ(t.game.dice(), (DiceNow{true, {1, 3, 4, 5}, 1}));
    EXPECT_EQ(t.game.standing(), (Standing{0, 2, false}));
    // Die 2 lies in the cup, yet its face still counts: 1 3 4 5 alone would be no large straight.
    EXPECT_EQ(t.game.wouldScore(Row::LargeStraight), 30);
    t.game.clickScoreBox(Row::LargeStraight);
    EXPECT_EQ(t.game.wouldScore(Row::Ones), std::nullopt);
    const std::vector<OpenRow> open = t.game.openRows();
    // An assertion that stops the test, since front() on an empty list would be undefined.
    ASSERT_EQ(open.size(), rowCount - 1);
    // Between turns an open row is still listed, but without a score, as there are no dice to
    // judge it by.
    EXPECT_EQ(open.front(), (OpenRow{Row::Quintor, std::nullopt}));
    t.roll({1, 1, 1, 1, 1});
    EXPECT_EQ(t.game.openRows().front(), (OpenRow{Row::Quintor, 50}));
    EXPECT_EQ(t.game.dice(), (DiceNow{true, {1, 1, 1, 1, 1}, 0}));
}

TEST(AskedTest, aFinishedGameHasNoRollsLeft)
{
    GameRig t;
    fillAllBut(t, Row::Choice);
    t.scoreTurn({1, 2, 4, 5, 5}, Row::Choice);
    // The total stays readable after the last score, until closing the high scores starts a new
    // game with 0 points and 3 rolls.
    EXPECT_EQ(t.game.standing(), (Standing{34, 0, true}));
    EXPECT_TRUE(t.game.openRows().empty());
    t.game.closeHighScores();
    EXPECT_EQ(t.game.standing(), (Standing{0, 3, false}));
}

} // namespace
} // namespace quintor
