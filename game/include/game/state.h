// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/one_based.h"
#include "game/keyed.h"
#include "game/rows.h"

#include <cstddef>
#include <optional>
#include <string>

namespace quintor {

inline constexpr std::size_t diceCount = 5;
inline constexpr int faceCount = 6; // a die shows 1 to 6 pips
inline constexpr int lastRoll = 3;  // a turn has at most three rolls

// Everything the game remembers while the window is open.  Nothing of it is saved.
struct GameState {
    OneBased<int, diceCount> faceValue{}; // 0 until the die is first thrown
    OneBased<bool, diceCount> inCup = filledWith<OneBased<bool, diceCount>>(true);
    int rollNumber = 1; // the next roll of the turn: 1, 2, 3, then 4 once the turn must score
    bool anyInCup = true;
    bool mayScore = false;
    bool newGamePending = true;
    PerRow<bool> used = filledWith<PerRow<bool>>(true);
    int totalScore = 0;
    int lastScore = 0;
    std::optional<Row> lastRow; // none until the first score
    int savedRollNumber = 0;
    bool scoreUndoable = false;
    // The card filled in this game has gone into the high-score table.  An undo while the
    // table is up can free the last row and let it be filled again: the same game must not
    // take a second place.
    bool totalEntered = false;
    std::optional<std::size_t> placeTaken; // by that total on the panel, as the table says
    // Never set is not the same as set to "": the names file keeps the difference.
    std::optional<std::string> playerName;

    friend bool operator==(const GameState&, const GameState&) = default;
};

} // namespace quintor
