// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/high_score_side.h"
#include "scores/file_writer.h"
#include "scores/score_directory.h"
#include "scores/table.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace quintor {

// The table and its two files in one directory, opened once (the game gives its working
// directory).
class HighScores : public HighScoreSide {
  public:
    explicit HighScores(ScoreDirectory directory);
    explicit HighScores(const std::filesystem::path& directory);
    // For tests that make a step of saving fail; `writer` must outlive this object.
    HighScores(const std::filesystem::path& directory, FileWriter& writer);
    HighScores(const HighScores&) = delete;
    HighScores& operator=(const HighScores&) = delete;

    void loadTable() override;
    // Even when saving fails, places 1 to 5 hold the new table, so the panel can show it.
    [[nodiscard]] bool updateTable(int total, const std::optional<std::string>& name) override;
    [[nodiscard]] TablePlaces places() const override;

    [[nodiscard]] const HighScoreTable& table() const { return table_; }

  private:
    HighScores(ScoreDirectory directory, FileWriter& writer);

    ScoreDirectory directory_;
    FileWriter& writer_;
    HighScoreTable table_;
};

} // namespace quintor
