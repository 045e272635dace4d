// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace quintor {

// The high-score table keeps five places: both files hold them and the panel shows them.
// Here rather than in game/ or scores/, so that the table's own code needs nothing of the game
// and the game's board nothing of the table.
inline constexpr std::size_t storedPlaces = 5;

// The five places as the High Scores panel shows them, place 1 first.
struct TablePlaces {
    std::array<std::string, storedPlaces> names;
    std::array<std::string, storedPlaces> scores;
    friend bool operator==(const TablePlaces&, const TablePlaces&) = default;
};

} // namespace quintor
