// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"
#include "game/outcome.h"
#include "game/rows.h"
#include "ui/layout/layout.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What a screen reader hears: what each control shows and says of itself, and what the player
// is told after each action: one message an action, the part that matters first, as short as
// it can be.  Each text is made from what the game reported alone.
namespace quintor::spoken {

// Empty when there is nothing to tell: a refusal a message box tells, a click the cover took.
[[nodiscard]] QString told(const Outcome& outcome);

// The answers of the keys that only ask, of Escape over a panel it does not close, and of
// Tab where the focused control is the only one to go to.
[[nodiscard]] QString told(const DiceNow& dice);
[[nodiscard]] QString told(const std::vector<OpenRow>& open);
[[nodiscard]] QString told(const Standing& standing);
[[nodiscard]] QString keyList();
[[nodiscard]] QString escapeRefused();
[[nodiscard]] QString onlyControl(const QString& name);

// The names.  The value is part of the name, since not every desktop passes a label's value
// on.  A control starts with the name of its layout entry; the game's controls are renamed as
// the board changes.
[[nodiscard]] QString startName(const layout::Control& control);
[[nodiscard]] QString dieName(std::size_t k, const DieImage& die);
[[nodiscard]] QString scoreBoxName(Row row, const std::string& caption);
[[nodiscard]] QString totalName(const std::string& caption);
// A place of the table is read once, with its score; the score's own text is left unnamed.
[[nodiscard]] QString placeName(std::size_t i, const std::string& name, const std::string& score);

// The descriptions: the roll the cup gives next, on Play Options' Okay the name in the box,
// and what a score box gives now, while it may be scored.
[[nodiscard]] QString cupDescription(const Standing& standing);
[[nodiscard]] QString nameInTheBox(const QString& box, const QString& name);
[[nodiscard]] QString scoreBoxDescription(std::optional<int> wouldScore);

} // namespace quintor::spoken
