// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace quintor {

HighScoreTable ranked(HighScoreTable table)
{
    // Stable, so that a new total equal to a stored one stays below it.
    std::ranges::stable_sort(table, std::ranges::greater{},
                             [](const TableEntry& entry) { return entry.score.value_or(0); });
    return table;
}

HighScoreTable enterGame(HighScoreTable table, int total, Name name)
{
    // The scores file holds digits only; a total below zero, which no game reaches, enters as
    // an empty score rather than as something that could not be read back.
    table(tablePlaces) = {total >= 0 ? Score{total} : Score{}, std::move(name)};
    return ranked(std::move(table));
}

HighScoreTable withStored(HighScoreTable table, const StoredPlaces& stored)
{
    std::ranges::copy(stored, table.begin());
    return table;
}

} // namespace quintor
