// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"
#include "game/scoring.h"

#include <algorithm>

namespace quintor {

// With onBoardOnly a die must be visible and have a picture; otherwise any nonzero face counts,
// even that of a die in the cup.
Faces Game::thrownFaces(bool onBoardOnly) const
{
    Faces faces;
    for (std::size_t k = 1; k <= diceCount; ++k) {
        const DieImage& die = board_.die(k);
        const bool shown =
            onBoardOnly ? die.visible && die.picture.has_value() : state_.faceValue(k) != 0;
        if (shown) {
            faces.push_back(state_.faceValue(k));
        }
    }
    return faces;
}

// Over from the last score until the table's Okay starts the next game.
bool Game::over() const
{
    // openCard() marks every row used before play begins, so the pending flag keeps an unstarted
    // game from counting as over.
    return !state_.newGamePending && cardFull();
}

DiceNow Game::dice() const
{
    const bool thrown = std::ranges::any_of(state_.faceValue, [](int face) { return face != 0; });
    // Counts hidden dice, not state_.inCup: after start() all five are marked in the cup yet still
    // shown, which gives 0.
    const auto inCup =
        std::ranges::count_if(board_.die, [](const DieImage& die) { return !die.visible; });
    return {thrown, thrownFaces(true), static_cast<int>(inCup)};
}

std::optional<int> Game::wouldScore(Row row) const
{
    if (!state_.mayScore || state_.used[row]) {
        return std::nullopt;
    }
    return rowValue(row, state_.faceValue);
}

std::vector<OpenRow> Game::openRows() const
{
    std::vector<OpenRow> open;
    for (const Row row : allRows) {
        // Goes by the empty box, not by used, which is true for every row until the first cup
        // click.
        if (board_.scoreBox[row].empty()) {
            open.push_back({row, wouldScore(row)});
        }
    }
    return open;
}

Standing Game::standing() const
{
    const bool done = over();
    // A fresh card has rollNumber 1 and so lastRoll rolls left; past lastRoll the result stays 0.
    const int left = done ? 0 : std::max(0, lastRoll + 1 - state_.rollNumber);
    return {state_.totalScore, left, done};
}

} // namespace quintor
