// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/high_score_side.h"
#include "scores/score_directory.h"
#include "scores/table.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quintor {

// A table the game writes is a few hundred bytes; reading stops long before a file full of
// junk could use up memory.  What stands after the fifth field is ignored, but a file whose
// five fields do not end within the limit cannot be read whole, and is never replaced.
inline constexpr std::size_t tableFileLimit = std::size_t{1} << 20;
// How long the end of a game waits for another copy of the game that is saving: several
// copies finishing at once are through well within it, and the window never stalls longer.
inline constexpr std::chrono::milliseconds gamePatience{100};
// How long reading the table, or leaving with a game still to save, waits for that copy.
inline constexpr std::chrono::milliseconds lockPatience{3000};

// The two files are one unit.  Under an exclusive lock on their directory, a save writes both
// new files under hidden names, then a hidden record naming them (from that moment they are
// the table), renames both over the old files and drops the record.  Whoever takes the lock
// next first settles what a save killed half way left: finishes a recorded save, discards
// one that never got that far, and removes the player's own leftovers.  Only what the player
// (or root) wrote is trusted: another user's record or file in a shared directory is left
// alone and never stands in for the table.

// Places 1 to 5 from the two files, settled first where the player may.  A missing or
// unreadable file gives empty places; nothing here ever fails.
[[nodiscard]] StoredPlaces readTable(const ScoreDirectory& dir, FileWriter& writer,
                                     std::chrono::milliseconds patience = lockPatience);

struct Rewritten {
    HighScoreTable table;
    bool saved = false;
    bool busy = false; // another copy held the lock all along, so nothing was tried
};

// Settles the directory, reads the stored table, makes the new one with `change`, and
// replaces both files.  The new table comes back also when saving fails (so that the panel can
// show the game): when the lock is not free within `patience`, or a stored file is unreadable,
// a symbolic link, may not be written, or ends before its fifth field while the other file
// holds entries.
[[nodiscard]] Rewritten rewriteTable(const ScoreDirectory& dir,
                                     const std::function<HighScoreTable(HighScoreTable)>& change,
                                     FileWriter& writer,
                                     std::chrono::milliseconds patience = lockPatience);

// Copies the two files of `from` into `into` byte for byte, under the same lock and through
// the same commit as a save, when `into` holds no table yet (or only a names file equal to
// that of `from`: a copy that went no further).  False when nothing was copied.
[[nodiscard]] bool carryOver(const ScoreDirectory& into, const ScoreDirectory& from,
                             FileWriter& writer);

// The game's side of the table in one directory, opened once (the game gives its working
// directory).  `writer` and `patience` are for tests that make a step of saving fail, or
// wait for other copies longer or shorter than the game does.
class HighScores : public HighScoreSide {
  public:
    explicit HighScores(ScoreDirectory directory, FileWriter& writer = FileWriter::standard(),
                        std::chrono::milliseconds patience = gamePatience);

    // What the files hold: a game still waiting to be saved is not among it.
    void loadTable() override;
    // True when saved.  While another copy of the game holds the table, the game waits
    // (`waiting()`) for `saveWaiting`.  Either way places 1 to 5 hold the new table, so that
    // the panel can show the game.
    [[nodiscard]] bool updateTable(int total, const std::optional<std::string>& name) override;
    [[nodiscard]] bool waiting() const override { return !waiting_.empty(); }
    // True once the waiting games are saved; a refusal for any reason but the lock ends
    // their wait.
    [[nodiscard]] bool saveWaiting(std::chrono::milliseconds patience = {});
    [[nodiscard]] TablePlaces places() const override;

    [[nodiscard]] const HighScoreTable& table() const { return table_; }

  private:
    ScoreDirectory directory_;
    FileWriter& writer_;
    std::chrono::milliseconds patience_;
    HighScoreTable table_;
    std::vector<TableEntry> waiting_;
};

} // namespace quintor
