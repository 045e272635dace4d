// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace quintor {
namespace {
constexpr auto rankedBy = [](const TableEntry& entry) { return entry.score.value_or(0); };
}

HighScoreTable ranked(HighScoreTable table)
{
    // Stable, so that a new total equal to a stored one stays below it.
    std::ranges::stable_sort(table, std::ranges::greater{}, rankedBy);
    return table;
}

EnteredGame enterGame(HighScoreTable table, int total, Name name)
{
    // The scores file holds digits only; a total below zero, which no game reaches, enters as
    // an empty score rather than as something that could not be read back.
    table(tablePlaces) = {total >= 0 ? Score{total} : Score{}, std::move(name)};
    const int score = rankedBy(table(tablePlaces));
    table = ranked(std::move(table));
    // Ranked last among its equals, the game takes the last place as high as its own.
    const auto place = static_cast<std::size_t>(
        std::ranges::upper_bound(table, score, std::ranges::greater{}, rankedBy) - table.begin());
    return {table, place < tablePlaces ? std::optional(place) : std::nullopt};
}

HighScoreTable withStored(HighScoreTable table, const StoredPlaces& stored)
{
    std::ranges::copy(stored, table.begin());
    return table;
}

} // namespace quintor
