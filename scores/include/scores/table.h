// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/one_based.h"
#include "common/places.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace quintor {

// Place 6 holds a finished game only while it is sorted in; it is never stored or shown.
inline constexpr std::size_t tablePlaces = storedPlaces + 1;

// Either may be an empty value: a place never filled, or a player who never gave a name.
// An empty name is not the same as a name of empty text, and the names file keeps the difference.
using Score = std::optional<int>;
using Name = std::optional<std::string>;

struct TableEntry {
    Score score;
    Name name;

    friend bool operator==(const TableEntry&, const TableEntry&) = default;
};

// Place 1 is the best.
using HighScoreTable = OneBased<TableEntry, tablePlaces>;
// Places 1 to 5, as the two files hold them.
using StoredPlaces = std::array<TableEntry, storedPlaces>;

// Best first.  An empty score counts as 0, and equal scores keep their order.
[[nodiscard]] HighScoreTable ranked(HighScoreTable table);

// Puts a finished game in place 6 and ranks the six places; place 6 then holds the one to drop.
// The place the game took, none where it is the one dropped.
struct EnteredGame {
    HighScoreTable table;
    std::optional<std::size_t> place;
};
[[nodiscard]] EnteredGame enterGame(HighScoreTable table, int total, Name name);

// `table` with places 1 to 5 replaced by `stored`; place 6 stays as it was.
[[nodiscard]] HighScoreTable withStored(HighScoreTable table, const StoredPlaces& stored);

} // namespace quintor
