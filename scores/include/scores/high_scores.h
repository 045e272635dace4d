// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/high_score_side.h"
#include "scores/score_directory.h"
#include "scores/table.h"
#include "scores/table_text.h"

#include <chrono>
#include <functional>
#include <vector>

namespace quintor {

// How long the end of a game waits for another copy that is saving: copies finishing at once
// are through well within it, and the window never stalls longer.
inline constexpr std::chrono::milliseconds gamePatience{100};
// How long reading the table, or leaving with a game still to save, waits for that copy.
inline constexpr std::chrono::milliseconds lockPatience{3000};

struct Rewritten {
    HighScoreTable table;
    bool saved = false;
    bool busy = false; // another copy held the lock all along: nothing was read or tried
};

// Makes the new table from the stored one with `change`, and saves it if the stored files may
// be replaced; the new table comes back either way.
[[nodiscard]] Rewritten rewriteTable(const ScoreDirectory& dir,
                                     const std::function<HighScoreTable(HighScoreTable)>& change,
                                     FileWriter& writer,
                                     std::chrono::milliseconds patience = lockPatience);

enum class Carried { done, nothing, refused, failed };
// Copies the files of `from` with their modes into `into` while it holds no table of its own;
// `refused` when reading would not take them whole.
[[nodiscard]] Carried carryOver(const ScoreDirectory& into, const ScoreDirectory& from,
                                FileWriter& writer);

// The game's side of the table in one directory.  `writer` and `patience` are for tests.
class HighScores : public HighScoreSide {
  public:
    explicit HighScores(ScoreDirectory directory, FileWriter& writer = FileWriter::standard(),
                        std::chrono::milliseconds patience = gamePatience)
        : directory_(std::move(directory)), writer_(writer), patience_(patience)
    {
    }

    // What the files hold; while another copy saves, the pair last read.
    void loadTable() override;
    // True when saved; while another copy holds the table, the game waits for `saveWaiting`.
    // Either way places 1 to 5 hold the new table, for the panel.
    [[nodiscard]] bool updateTable(int total, const std::optional<std::string>& name) override
    {
        waiting_.push_back({total, name});
        return saveWaiting(patience_);
    }
    [[nodiscard]] bool waiting() const override { return !waiting_.empty(); }
    // True once saved; a refusal for any reason but the lock ends the wait.
    [[nodiscard]] bool saveWaiting(std::chrono::milliseconds patience = {});
    [[nodiscard]] TablePlaces places() const override { return shownPlaces(table_); }
    [[nodiscard]] const HighScoreTable& table() const { return table_; }

  private:
    [[nodiscard]] HighScoreTable withWaiting(HighScoreTable stored) const;

    ScoreDirectory directory_;
    FileWriter& writer_;
    std::chrono::milliseconds patience_;
    std::optional<StoredPlaces> lastRead_;
    HighScoreTable table_;
    std::vector<TableEntry> waiting_;
};

} // namespace quintor
