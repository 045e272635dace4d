// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/scoring.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <numeric>

namespace quintor {
namespace {

using Faces = OneBased<int, diceCount>;

// Writes each face followed by a space, so a throw of 1 2 3 4 5 reads "1 2 3 4 5 " in a failure
// message; a blank die shows as 0.
[[nodiscard]] std::string show(const Faces& faces)
{
    std::string text;
    for (const int face : faces) {
        text += std::to_string(face) + ' ';
    }
    return text;
}

// One throw and the row values expected for it. The faces keep the order they are written in, so
// the same pattern can be listed sorted and shuffled.
struct Example {
    Faces faces;
    std::map<Row, int> values; // rows not named here are not checked
};

// The values here are written out by hand, so this test does not lean on expectedValue(), which
// could share a mistake with the code under test.
TEST(RowValue, scoresTheCardsWorkedExamples)
{
    // The cases sit at the edges of the rules. 3 3 3 5 5 is a full house worth 3+3+3+5+5 = 19, and
    // five fours count as a full house and four of a kind (20 each) as well as Quintor (50). 1 2 3
    // 5 6 has five different faces but no four in a row, so it earns no straight.
    const std::vector<Example> examples{
        {{{1, 2, 3, 4, 5}},
         {{Row::SmallStraight, 15},
          {Row::LargeStraight, 30},
          {Row::Choice, 15},
          {Row::FullHouse, 0},
          {Row::FourOfAKind, 0},
          {Row::Quintor, 0}}},
        {{{5, 3, 1, 4, 2}}, {{Row::SmallStraight, 15}, {Row::LargeStraight, 30}}},
        {{{3, 3, 3, 5, 5}}, {{Row::FullHouse, 19}}},
        {{{5, 3, 5, 3, 3}}, {{Row::FullHouse, 19}, {Row::Threes, 9}, {Row::Fives, 10}}},
        {{{4, 4, 4, 4, 4}},
         {{Row::FullHouse, 20},
          {Row::FourOfAKind, 20},
          {Row::Quintor, 50},
          {Row::Choice, 20},
          {Row::Fours, 20}}},
        {{{6, 6, 6, 6, 2}}, {{Row::FourOfAKind, 26}, {Row::FullHouse, 0}}},
        {{{2, 6, 6, 6, 6}}, {{Row::FourOfAKind, 26}, {Row::Quintor, 0}}},
        {{{2, 2, 3, 3, 4}}, {{Row::FullHouse, 0}, {Row::SmallStraight, 0}}},
        {{{1, 2, 3, 4, 4}},
         {{Row::SmallStraight, 15}, {Row::Choice, 14}, {Row::Fours, 8}, {Row::LargeStraight, 0}}},
        {{{2, 3, 3, 4, 5}}, {{Row::SmallStraight, 15}}},
        {{{1, 1, 2, 3, 4}}, {{Row::SmallStraight, 15}}},
        {{{1, 3, 4, 5, 6}}, {{Row::SmallStraight, 15}, {Row::LargeStraight, 0}}},
        {{{1, 2, 3, 5, 6}}, {{Row::SmallStraight, 0}}},
        {{{1, 2, 4, 5, 6}}, {{Row::SmallStraight, 0}}},
        {{{2, 3, 4, 5, 6}}, {{Row::LargeStraight, 30}, {Row::SmallStraight, 15}}},
        {{{2, 2, 2, 2, 2}},
         {{Row::Twos, 10},
          {Row::Ones, 0},
          {Row::Threes, 0},
          {Row::Fours, 0},
          {Row::Fives, 0},
          {Row::Sixes, 0}}},
        {{{6, 6, 6, 6, 6}}, {{Row::Sixes, 30}, {Row::Quintor, 50}, {Row::Choice, 30}}},
        {{{1, 1, 1, 1, 1}}, {{Row::Ones, 5}, {Row::Choice, 5}, {Row::FullHouse, 5}}},
    };
    for (const Example& example : examples) {
        // Both traces last until the end of their loop pass, so a failure names the throw and the
        // row together.
        SCOPED_TRACE(show(example.faces));
        for (const auto& [row, value] : example.values) {
            SCOPED_TRACE(std::string(rowInfo[row].label));
            // EXPECT, not ASSERT, so that one wrong row does not hide the others.
            EXPECT_EQ(rowValue(row, example.faces), value);
        }
    }
}

// What each row is worth, said the way a player says it: in counts of each face.
[[nodiscard]] int expectedValue(Row row, const Faces& faces)
{
    // Seven slots let a face be its own index. Slot 0 would hold blank dice, and the searches
    // below start at begin() + 1 to leave it out. A face outside 0 to 6 makes at() throw.
    std::array<int, 7> count{};
    for (const int face : faces) {
        ++count.at(static_cast<std::size_t>(face));
    }
    const auto has = [&count](int face) { return count.at(static_cast<std::size_t>(face)) > 0; };
    const int most = *std::max_element(count.begin() + 1, count.end());
    // True only for a face that occurs exactly twice. 3 3 3 5 5 gives most = 3 and a pair, while 4
    // 4 4 4 4 gives no pair, which is why the full house below names five alike separately.
    const bool pair = std::find(count.begin() + 1, count.end(), 2) != count.end();
    const int sum = std::accumulate(faces.begin(), faces.end(), 0);
    // The three possible runs of four. The fifth die does not matter: 1 2 3 4 4 passes by the
    // first line, and a run of five passes too.
    const bool run4 = (has(1) && has(2) && has(3) && has(4)) ||
                      (has(2) && has(3) && has(4) && has(5)) ||
                      (has(3) && has(4) && has(5) && has(6));
    // Five different faces leave out exactly one of the six, and they form a run only if that one
    // is 1 or 6. 1 3 4 5 6 holds both ends, so it fails. This reasoning needs five thrown dice,
    // each from 1 to 6, as the loops of the next test supply.
    const bool run5 = most == 1 && (!has(1) || !has(6));
    // Count times face: 1 2 3 4 4 gives 2 * 4 = 8 for the fours, and a face that is absent gives
    // 0.
    const auto upper = [&count](int face) {
        return count.at(static_cast<std::size_t>(face)) * face;
    };
    switch (row) {
    case Row::Ones:
        return upper(1);
    case Row::Twos:
        return upper(2);
    case Row::Threes:
        return upper(3);
    case Row::Fours:
        return upper(4);
    case Row::Fives:
        return upper(5);
    case Row::Sixes:
        return upper(6);
    case Row::FullHouse:
        return (most == 5 || (most == 3 && pair)) ? sum : 0;
    case Row::FourOfAKind:
        // The whole throw is added up, odd die included: 6 6 6 6 2 is worth 26, not 24.
        return most >= 4 ? sum : 0;
    case Row::SmallStraight:
        return run4 ? 15 : 0;
    case Row::LargeStraight:
        return run5 ? 30 : 0;
    case Row::Quintor:
        return most == 5 ? 50 : 0;
    case Row::Choice:
        return sum;
    }
    // Reached only by a value that is none of the rows above. Each case gives zero or more, so -1
    // cannot be taken for a score.
    return -1;
}

// Goes through ordered throws, not just sorted ones, so a rowValue() that depended on the order of
// the dice would disagree somewhere.
TEST(RowValue, agreesWithTheFaceCountsOnEveryOrderedThrow)
{
    int throws = 0;
    Faces d;
    for (d(1) = 1; d(1) <= 6; ++d(1)) {
        for (d(2) = 1; d(2) <= 6; ++d(2)) {
            for (d(3) = 1; d(3) <= 6; ++d(3)) {
                for (d(4) = 1; d(4) <= 6; ++d(4)) {
                    for (d(5) = 1; d(5) <= 6; ++d(5)) {
                        ++throws;
                        for (const Row row : allRows) {
                            // ASSERT stops at the first disagreement, since one broken rule could
                            // otherwise print thousands of failures.
                            ASSERT_EQ(rowValue(row, d), expectedValue(row, d))
                                << rowInfo[row].label << " for " << show(d);
                        }
                    }
                }
            }
        }
    }
    // 6 * 6 * 6 * 6 * 6 = 7776, which shows that the nested loops left no throw out.
    EXPECT_EQ(throws, 7776);
}

// Reachable only by giving the dice back before the first throw of the run and throwing
// some of them: a blank die is no face at all and must not complete a pattern.
TEST(RowValue, diceNeverThrownMakeNoPattern)
{
    // Blank dice add nothing to the number rows and Choice, but the thrown ones still count. The
    // pattern rows give 0 even where the thrown dice alone would do: 0 1 2 3 4 holds a run of
    // four, and 6 6 0 6 6 holds four sixes worth 24 in their own row.
    const std::vector<Example> examples{
        {{{0, 0, 0, 0, 0}},
         {{Row::Quintor, 0},
          {Row::FullHouse, 0},
          {Row::FourOfAKind, 0},
          {Row::SmallStraight, 0},
          {Row::LargeStraight, 0},
          {Row::Choice, 0},
          {Row::Ones, 0}}},
        {{{0, 1, 2, 3, 0}}, {{Row::SmallStraight, 0}, {Row::Choice, 6}, {Row::Twos, 2}}},
        {{{0, 0, 0, 4, 4}}, {{Row::FullHouse, 0}, {Row::Fours, 8}}},
        {{{0, 0, 0, 0, 5}}, {{Row::FourOfAKind, 0}, {Row::Choice, 5}}},
        {{{0, 1, 2, 3, 4}}, {{Row::SmallStraight, 0}, {Row::Choice, 10}, {Row::Fours, 4}}},
        {{{6, 6, 0, 6, 6}}, {{Row::FourOfAKind, 0}, {Row::FullHouse, 0}, {Row::Sixes, 24}}},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(show(example.faces));
        for (const auto& [row, value] : example.values) {
            SCOPED_TRACE(std::string(rowInfo[row].label));
            EXPECT_EQ(rowValue(row, example.faces), value);
        }
    }
}

// Comparing whole vectors checks the number and order of the rows as well as their labels, so a
// row added, dropped or moved in allRows fails here.
TEST(Rows, cardNamesItsRowsFromTheTopDown)
{
    const std::vector<std::string_view> labels{
        "Quintor", "Large Straight", "Small Straight", "Four of a Kind", "Full House", "Sixes",
        "Fives",   "Fours",          "Threes",         "Twos",           "Ones",       "Choice",
    };
    std::vector<std::string_view> shown;
    for (const Row row : allRows) {
        shown.push_back(rowInfo[row].label);
    }
    EXPECT_EQ(shown, labels);
}

TEST(NumberText, isPlainDecimalWithZeroShown)
{
    EXPECT_EQ(numberText(0), "0");
    EXPECT_EQ(numberText(7), "7");
    EXPECT_EQ(numberText(305), "305");
}

} // namespace
} // namespace quintor
