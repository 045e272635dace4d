// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"

#include <optional>
#include <string>
#include <string_view>

namespace quintor {

// The game's side of the high-score table: all that the table's own library needs to know of
// the game, and all the game needs to know of it.
class HighScoreSide {
  public:
    virtual ~HighScoreSide() = default;
    // Rereads the stored table.
    virtual void loadTable() = 0;
    // Enters a finished game and rewrites both files; false when they could not be saved.
    [[nodiscard]] virtual bool updateTable(int total, const std::optional<std::string>& name) = 0;
    // Whether a finished game that could not be saved yet, because another copy of the game
    // held the table, is kept to be saved once it lets go.
    [[nodiscard]] virtual bool waiting() const = 0;
    [[nodiscard]] virtual TablePlaces places() const = 0;
};

inline constexpr std::string_view tableNotSaved = "The high-score table could not be saved.";

} // namespace quintor
