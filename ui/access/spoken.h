// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/outcome.h"

#include <QString>
#include <optional>
#include <vector>

// What a screen reader is told after each action of the player, and what the board's
// controls say of themselves beyond their names: one message an action, the part that matters
// first, as short as it can be.  Each text is made from what the game reported alone.
namespace quintor::spoken {

// Empty when there is nothing to tell: a refusal a message box tells, a click the cover took.
[[nodiscard]] QString told(const Outcome& outcome);

// The answers of the keys that only ask.
[[nodiscard]] QString told(const DiceNow& dice);
[[nodiscard]] QString told(const std::vector<OpenRow>& open);
[[nodiscard]] QString told(const Standing& standing);
// One key a line.
[[nodiscard]] QString keyList();
// Escape over a panel it does not close.
[[nodiscard]] QString escapeRefused();
// Tab where the focused control is the only one to go to.
[[nodiscard]] QString onlyControl(const QString& name);

// The cup's description: the roll it gives next.
[[nodiscard]] QString cupDescription(const Standing& standing);
// Play Options' Okay's description: the name box's name and the name it holds.
[[nodiscard]] QString nameInTheBox(const QString& box, const QString& name);
// A score box's description: what it gives now, while it may be scored.
[[nodiscard]] QString scoreBoxDescription(std::optional<int> wouldScore);

} // namespace quintor::spoken
