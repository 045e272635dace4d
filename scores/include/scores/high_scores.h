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

// A file whose five fields do not end within this cannot be read whole, and is not replaced.
inline constexpr std::size_t tableFileLimit = std::size_t{1} << 20;
// How long the end of a game waits for another copy that is saving: copies finishing at once
// are through well within it, and the window never stalls longer.
inline constexpr std::chrono::milliseconds gamePatience{100};
// How long reading the table, or leaving with a game still to save, waits for that copy.
inline constexpr std::chrono::milliseconds lockPatience{3000};

// Beside the two files: the player's own lock file, flocked around every read and save, and
// a save's journal of both new files.  Once it is on disk the new pair is the table: the save,
// or whoever locks next after a crash, puts both files in place from it.
inline constexpr std::string_view lockFile = ".quintor.lock";
inline constexpr std::string_view journalFile = ".quintor.journal";

struct Rewritten {
    HighScoreTable table;
    bool saved = false;
    bool busy = false; // another copy held the lock all along: nothing was read or tried
};

// Makes the new table from the stored one with `change`, and saves it; the new table comes
// back also when that is refused (the lock is another user's, or a stored file unreadable, a
// link, not to be written, or cut while the other holds entries).
[[nodiscard]] Rewritten rewriteTable(const ScoreDirectory& dir,
                                     const std::function<HighScoreTable(HighScoreTable)>& change,
                                     FileWriter& writer,
                                     std::chrono::milliseconds patience = lockPatience);

enum class Carried { done, nothing, refused, failed };
// Copies the files of `from` with their modes into `into`, which holds no table yet (at most
// one file, equal to that of `from`); `refused` when reading would not take them whole.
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

    // What the files hold; while another copy saves, the pair last read under the lock.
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
    StoredPlaces stored_; // as last read under the lock
    bool readOnce_ = false;
    HighScoreTable table_;
    std::vector<TableEntry> waiting_;
};

} // namespace quintor
