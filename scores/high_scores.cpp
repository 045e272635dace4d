// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"

#include "scores/table_files.h"
#include "scores/table_text.h"

#include <utility>

namespace quintor {

HighScores::HighScores(ScoreDirectory directory)
    : directory_(std::move(directory)), writer_(ownWriter_)
{
}

HighScores::HighScores(const std::filesystem::path& directory)
    : HighScores(ScoreDirectory(directory))
{
}

HighScores::HighScores(const std::filesystem::path& directory, FileWriter& writer)
    : directory_(directory), writer_(writer)
{
}

void HighScores::loadTable()
{
    readTable(directory_, table_, writer_);
}

bool HighScores::updateTable(int total, const std::optional<std::string>& name)
{
    // The table keeps what the files will hold, so that what the panel shows now is what the
    // next reading of the files gives.
    return rewriteTable(
        directory_, table_,
        [&](HighScoreTable stored) { return asWritten(enterGame(std::move(stored), total, name)); },
        writer_);
}

TablePlaces HighScores::places() const
{
    TablePlaces shown;
    for (std::size_t place = 1; place <= storedPlaces; ++place) {
        const Score& score = table_.tableScore(place);
        shown.scores[place - 1] = score ? std::to_string(*score) : std::string{};
        shown.names[place - 1] = table_.tableName(place).value_or(std::string{});
    }
    return shown;
}

} // namespace quintor
