// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/high_scores.h"

#include "scores/table_files.h"
#include "scores/table_text.h"

#include <algorithm>
#include <utility>

namespace quintor {

namespace {

// The game's writer holds nothing of its own, so one serves every table.
FileWriter& gameWriter()
{
    static FileWriter writer;
    return writer;
}

} // namespace

HighScores::HighScores(ScoreDirectory directory, FileWriter& writer,
                       std::chrono::milliseconds patience)
    : directory_(std::move(directory)), writer_(writer), patience_(patience)
{
}

HighScores::HighScores(ScoreDirectory directory)
    : HighScores(std::move(directory), gameWriter(), lockPatience)
{
}

HighScores::HighScores(const std::filesystem::path& directory)
    : HighScores(ScoreDirectory(directory))
{
}

HighScores::HighScores(const std::filesystem::path& directory, FileWriter& writer,
                       std::chrono::milliseconds patience)
    : HighScores(ScoreDirectory(directory), writer, patience)
{
}

void HighScores::loadTable()
{
    table_ = withStored(std::move(table_), readTable(directory_, writer_, patience_));
}

bool HighScores::updateTable(int total, const std::optional<std::string>& name)
{
    // The table keeps what the files will hold, so that what the panel shows now is what the
    // next reading of the files gives.
    Rewritten rewritten = rewriteTable(
        directory_,
        [&](HighScoreTable stored) { return asWritten(enterGame(std::move(stored), total, name)); },
        writer_, patience_);
    table_ = std::move(rewritten.table);
    return rewritten.saved;
}

TablePlaces HighScores::places() const
{
    TablePlaces shown;
    const auto stored = table_.begin();
    std::transform(stored, stored + storedPlaces, shown.scores.begin(),
                   [](const TableEntry& entry) {
                       return entry.score ? std::to_string(*entry.score) : std::string{};
                   });
    std::transform(stored, stored + storedPlaces, shown.names.begin(),
                   [](const TableEntry& entry) { return entry.name.value_or(std::string{}); });
    return shown;
}

} // namespace quintor
