// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/spoken.h"
#include "ui_heard.h"

#include <gtest/gtest.h>

namespace quintor::testing {

namespace {

// What the player is told of each outcome, word for word; "" where a message box or nothing
// at all answers.
struct ToldCase {
    const char* name;
    // Takes any of the outcome structs used below, so one table serves them all.
    Outcome outcome;
    const char* said;
};

// The faces are those of the dice on the board. An empty list reads as "none" after a die goes
// into the cup, but as no throw yet in DiceBack. Scored holds the row, its points, the total and
// the rows still open: 30, 190 and 1 give "30. Total 190. 1 row open.", with "row" in the
// singular. A game over without a place holds nullopt.
const ToldCase toldCases[] = {
    {"firstRoll", Rolled{1, {3, 5, 5, 6, 1}, false}, "Roll 1 of 3: 3, 5, 5, 6, 1."},
    {"lastRoll", Rolled{3, {4, 5, 5, 6, 1}, true}, "Roll 3 of 3: 4, 5, 5, 6, 1. Score now."},
    {"covered", Refused{Refusal::Covered}, "Close the panel first."},
    {"mustScoreNow", Refused{Refusal::MustScoreNow}, ""},
    {"noDiceInCup", Refused{Refusal::NoDiceInCup}, ""},
    {"dieInCup", Refused{Refusal::DieInCup, 4}, "Die 4 is already in the cup."},
    {"rowUsed", Refused{.why = Refusal::RowUsed, .row = Row::FourOfAKind},
     "Four of a Kind is already scored."},
    {"notRolled", Refused{Refusal::NotRolled}, "Roll the dice first."},
    {"dieToCup", DieToCup{3, {3, 5, 6, 1}}, "Die 3 in the cup. On the board: 3, 5, 6, 1."},
    {"lastDieToCup", DieToCup{5, {}}, "Die 5 in the cup. On the board: none."},
    {"diceBack", DiceBack{{3, 5, 5, 6, 1}}, "All dice on the board: 3, 5, 5, 6, 1."},
    {"diceBackUnthrown", DiceBack{}, "No dice thrown yet."},
    {"scored", Scored{Row::Fours, 12, 12, 11}, "Fours: 12. Total 12. 11 rows open."},
    {"scoredOneOpen", Scored{Row::LargeStraight, 30, 190, 1},
     "Large Straight: 30. Total 190. 1 row open."},
    {"gameOverInAPlace", GameOver{210, 1}, "Game over. Final score 210, place 1."},
    {"gameOverInNoPlace", GameOver{34, std::nullopt}, "Game over. Final score 34, no place."},
    {"takenBack", TakenBack{Row::Choice, 0}, "Choice taken back. Total 0."},
    {"nothingToTakeBack", NothingToTakeBack{}, "Nothing to take back."},
    {"newGame", NewGameStarted{}, "New game."},
};

// Needs no window: told() is called directly with an outcome, so these cases fix the wording alone
// and not when or how it is sent.
class ToldTest : public ::testing::TestWithParam<ToldCase> {};

TEST_P(ToldTest, eachOutcomeIsToldInOneMessage)
{
    EXPECT_EQ(spoken::told(GetParam().outcome), QString::fromUtf8(GetParam().said));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ToldTest, ::testing::ValuesIn(toldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AskedTextTest, theKeysThatOnlyAsk)
{
    struct Case {
        // Worked out while the table is built, because the functions called take arguments of
        // different types.
        QString said;
        const char* expected;
    };
    // Standing holds the total, the rolls left and whether the game is over. With 3 left the next
    // roll is 1 of 3; with 0 left the cup says to score, and the total adds "Game over" only if
    // the flag is set. An open row without points is told by its name alone, as Sixes is beside
    // "Quintor 50".
    const std::vector<Case> cases{
        {spoken::told(DiceNow{false, {}, 0}), "No dice thrown yet."},
        {spoken::told(DiceNow{true, {}, 5}), "All dice in the cup."},
        {spoken::told(DiceNow{true, {3, 5, 6, 1}, 1}), "On the board: 3, 5, 6, 1. 1 in the cup."},
        {spoken::told(DiceNow{true, {1, 2, 3, 4, 5}, 0}), "On the board: 1, 2, 3, 4, 5."},
        {spoken::told(std::vector<OpenRow>{}), "No rows open."},
        {spoken::told(std::vector<OpenRow>{{Row::Quintor, 50}, {Row::Sixes, std::nullopt}}),
         "Open: Quintor 50, Sixes."},
        {spoken::told(Standing{0, 2, false}), "Total 0. 2 rolls left."},
        {spoken::told(Standing{0, 1, false}), "Total 0. 1 roll left."},
        {spoken::told(Standing{12, 0, false}), "Total 12. No rolls left."},
        {spoken::told(Standing{210, 0, true}), "Total 210. Game over."},
        {spoken::cupDescription(Standing{0, 3, false}), "Roll 1 of 3"},
        {spoken::cupDescription(Standing{0, 0, false}), "Score now"},
        {spoken::scoreBoxDescription(12), "Scores 12 now"},
        {spoken::scoreBoxDescription(std::nullopt), ""},
        {spoken::nameInTheBox(QStringLiteral("Player 1's Name"), QStringLiteral("Cleo")),
         "Player 1's Name: Cleo"},
        {spoken::nameInTheBox(QStringLiteral("Player 1's Name"), QString()),
         "Player 1's Name: empty"},
        {spoken::onlyControl(QStringLiteral("About: Okay")), "About: Okay. Nothing else here."},
    };
    // A failed expectation does not end the loop, so one run shows every wrong text.
    for (const Case& c : cases) {
        EXPECT_EQ(c.said, QString::fromUtf8(c.expected));
    }
}

} // namespace

} // namespace quintor::testing
