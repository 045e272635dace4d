// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"
#include "game/rows.h"
#include "game/state.h"
#include "ui/keys.h"

#include <QString>
#include <cstddef>

// What a screen reader is told after each action of the player, and what the board's
// controls say of themselves beyond their names.  One message an action, the part that
// matters first, as short as it can be.
namespace quintor::spoken {

// The game as one action found it or left it.
struct Moment {
    GameState state;
    Board board;
};

enum class Act { None, Cup, Die, ScoreBox, UndoScore, GiveDiceBack, NewGame };

struct Action {
    Act act = Act::None;
    std::size_t die = 0;    // for Act::Die, 1..5
    Row row = Row::Quintor; // for Act::ScoreBox
};

// What `action` did, told as one message; empty when there is nothing to tell (a refusal
// told in a message box, a click on the covered board).
[[nodiscard]] QString outcome(const Action& action, const Moment& before, const Moment& after);

// What a key that only speaks says.
[[nodiscard]] QString asked(layout::Say what, const Moment& now);

// The cup's description: the roll it gives next.
[[nodiscard]] QString cupDescription(const GameState& state);
// A score box's description while it may be scored: what it gives now.
[[nodiscard]] QString scoreBoxDescription(Row row, const GameState& state);

} // namespace quintor::spoken
