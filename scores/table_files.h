// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/file_writer.h"
#include "scores/table.h"

#include <cstddef>
#include <filesystem>

namespace quintor {

// A table the game writes is a few hundred bytes; reading stops long before a file full of
// junk could use up memory.  The rest of such a file is ignored like anything after the fifth
// field.
inline constexpr std::size_t tableFileLimit = std::size_t{1} << 20;

// Fills places 1 to 5 from the two files in `directory`.  A file that is missing (as on the
// first run), unreadable or short gives empty places; nothing here ever fails.
void readTable(const std::filesystem::path& directory, HighScoreTable& table);

// Replaces both files with places 1 to 5.  Either both files are replaced, or (on false) both
// old files stay exactly as they were, with no temporary file left behind.  A crash at any
// moment leaves each file whole: its old or its new contents.
[[nodiscard]] bool writeTable(const std::filesystem::path& directory, const HighScoreTable& table,
                              FileWriter& writer);

} // namespace quintor
