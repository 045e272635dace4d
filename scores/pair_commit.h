// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/file_writer.h"
#include "scores/score_directory.h"
#include "scores/table_text.h"

#include <array>
#include <string>
#include <string_view>

namespace quintor {

// The two files, in the order a save puts them in place.
inline constexpr std::array<std::string_view, 2> tableFiles = {scoresFile, namesFile};
using PairNames = std::array<std::string, tableFiles.size()>;

// Once both new files of a save are complete, this hidden record says that they belong
// together: from then on they are the table, and whoever comes next finishes putting them in
// place if the save could not.  It is written under a hidden name of its own and renamed.
inline constexpr std::string_view commitRecord = ".table.commit";
// What the writer names the record's own temporaries after: ".table.commit.quintor-XXXXXX".
inline constexpr std::string_view commitRecordStem = "table.commit";

// Records the two finished temporaries, durably, before either replaces its file.
[[nodiscard]] bool recordCommit(const ScoreDirectory& dir, FileWriter& writer,
                                const PairNames& temporaries);
void dropCommit(const ScoreDirectory& dir, FileWriter& writer);

[[nodiscard]] bool commitPending(const ScoreDirectory& dir);

// Where each file of the table is to be read from: the temporary of a recorded save that has
// not yet replaced that file, otherwise the file itself.  So a reader who may not finish an
// interrupted save still sees one whole pair.
[[nodiscard]] PairNames currentFiles(const ScoreDirectory& dir);

// Under the exclusive lock: finishes a recorded save, or drops the record of one that was
// undone.  False when a recorded save is there and cannot be finished.
[[nodiscard]] bool recover(const ScoreDirectory& dir, FileWriter& writer);

// Under the exclusive lock no other save is running, so every hidden name the writer draws
// is a leftover of a crash: all of them go.
void removeLeftovers(const ScoreDirectory& dir, FileWriter& writer);

} // namespace quintor
