// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/one_based.h"

#include <cstddef>
#include <optional>
#include <string>

namespace quintor {

inline constexpr std::size_t storedPlaces = 5;
// Place 6 holds a finished game only while it is sorted in; it is never stored or shown.
inline constexpr std::size_t tablePlaces = storedPlaces + 1;

// Either may be an empty value: a place never filled, or a player who never gave a name.
// An empty name is not the same as a name of empty text, and the names file keeps the difference.
using Score = std::optional<int>;
using Name = std::optional<std::string>;

struct HighScoreTable {
    OneBased<Score, tablePlaces> tableScore{};
    OneBased<Name, tablePlaces> tableName{};

    friend bool operator==(const HighScoreTable&, const HighScoreTable&) = default;
};

// Best first, each name moving with its score.  An empty score counts as 0, and equal scores
// keep their order.
[[nodiscard]] HighScoreTable ranked(HighScoreTable table);

// Puts a finished game in place 6 and ranks the six places; place 6 then holds the one to drop.
[[nodiscard]] HighScoreTable enterGame(HighScoreTable table, int total, Name name);

} // namespace quintor
