// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/places.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quintor {

// A finished game entered: whether both files were saved, and its place on the panel, none
// when it took no place.
struct TableUpdate {
    bool saved = false;
    std::optional<std::size_t> place;
};

// Where the game and the high-score table meet: all that the table's own library needs to
// know of the game, and all the game needs to know of the table.
class HighScoreSide {
  public:
    virtual ~HighScoreSide() = default;
    // Rereads the stored table.
    virtual void loadTable() = 0;
    // Enters a finished game and rewrites both files.
    [[nodiscard]] virtual TableUpdate updateTable(int total,
                                                  const std::optional<std::string>& name) = 0;
    // Whether a finished game that could not be saved yet, because another copy of the game
    // held the table, is kept to be saved once it lets go.
    [[nodiscard]] virtual bool waiting() const = 0;
    [[nodiscard]] virtual TablePlaces places() const = 0;
};

} // namespace quintor
