// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/high_score_side.h"
#include "scores/file_writer.h"
#include "scores/score_directory.h"
#include "scores/table.h"
#include "scores/table_lock.h"

#include <array>
#include <chrono>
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
    // For tests that make a step of saving fail, or wait for other copies longer or shorter
    // than the game does; `writer` must outlive this object.
    HighScores(const std::filesystem::path& directory, FileWriter& writer,
               std::chrono::milliseconds patience = lockPatience);
    HighScores(const HighScores&) = delete;
    HighScores& operator=(const HighScores&) = delete;

    void loadTable() override;
    // Even when saving fails, places 1 to 5 hold the new table, so the panel can show it.
    [[nodiscard]] bool updateTable(int total, const std::optional<std::string>& name) override;
    [[nodiscard]] TablePlaces places() const override;

    [[nodiscard]] const HighScoreTable& table() const { return table_; }

  private:
    HighScores(ScoreDirectory directory, FileWriter& writer, std::chrono::milliseconds patience);

    ScoreDirectory directory_;
    FileWriter& writer_;
    std::chrono::milliseconds patience_;
    HighScoreTable table_;
};

} // namespace quintor
