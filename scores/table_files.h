// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/file_writer.h"
#include "scores/score_directory.h"
#include "scores/table.h"
#include "scores/table_lock.h"

#include <chrono>
#include <cstddef>
#include <functional>

namespace quintor {

// A table the game writes is a few hundred bytes; reading stops long before a file full of
// junk could use up memory.  What stands after the fifth field is ignored, but a file whose
// five fields do not end within the limit cannot be read whole, and is never replaced.
inline constexpr std::size_t tableFileLimit = std::size_t{1} << 20;

// Places 1 to 5 from the two files, read under a shared lock, first finishing a save that
// was interrupted where that can be done.  A file that is missing (as on the first run), short
// or unreadable gives empty places; nothing here ever fails.
[[nodiscard]] StoredPlaces readTable(const ScoreDirectory& dir, FileWriter& writer,
                                     std::chrono::milliseconds patience = lockPatience);

struct Rewritten {
    HighScoreTable table;
    bool saved = false;
};

// One finished game's save as one unit against crashes and other copies of the game: under
// the exclusive lock it finishes or discards an interrupted save, removes leftovers, reads the
// stored table, makes the new one with `change`, and replaces both files.  The new table comes
// back also when saving fails (so that the panel can show the game), which it does when the
// lock is not free within `patience`, or a stored file cannot be read whole or may not be
// written.
[[nodiscard]] Rewritten rewriteTable(const ScoreDirectory& dir,
                                     const std::function<HighScoreTable(HighScoreTable)>& change,
                                     FileWriter& writer,
                                     std::chrono::milliseconds patience = lockPatience);

// Replaces both files with places 1 to 5, once the caller holds the exclusive lock.  Either
// both files are replaced, or (on false) both old files stay exactly as they were.  A crash at
// any moment leaves the old pair or the new one, which the next reader or save puts in place.
[[nodiscard]] bool writeTable(const ScoreDirectory& dir, const HighScoreTable& table,
                              FileWriter& writer);

} // namespace quintor
