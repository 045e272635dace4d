// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/table.h"

#include <utility>

namespace quintor {

HighScoreTable ranked(HighScoreTable table)
{
    // Six passes over the five neighbouring pairs settle any order of six places.  Only a
    // strictly lower score moves down, so a new total equal to a stored one stays below it.
    for (std::size_t pass = 1; pass <= tablePlaces; ++pass) {
        for (std::size_t i = 1; i < tablePlaces; ++i) {
            if (table.tableScore(i).value_or(0) < table.tableScore(i + 1).value_or(0)) {
                std::swap(table.tableScore(i), table.tableScore(i + 1));
                std::swap(table.tableName(i), table.tableName(i + 1));
            }
        }
    }
    return table;
}

HighScoreTable enterGame(HighScoreTable table, int total, Name name)
{
    table.tableName(tablePlaces) = std::move(name);
    // The scores file holds digits only; a total below zero, which no game reaches, enters as
    // an empty score rather than as something that could not be read back.
    table.tableScore(tablePlaces) = total >= 0 ? Score{total} : Score{};
    return ranked(std::move(table));
}

} // namespace quintor
