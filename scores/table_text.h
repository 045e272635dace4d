// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/fields.h"
#include "scores/table.h"

#include <string>
#include <string_view>

namespace quintor {

inline constexpr std::string_view scoresFile = "scores.dat";
inline constexpr std::string_view namesFile = "names.dat";

// A score is a bare field of decimal digits (trailing blanks allowed) that fits an int.
// Anything else (text, quoted digits, a sign, a fraction, a number too large) is an empty
// score: it sorts as 0 and is written back as 0, so junk never spreads.
[[nodiscard]] Score scoreOf(const Field& field);
// The names file has no escape, so a quote inside a name would end it early and a line end
// would split it: each quote becomes an apostrophe and each CR or LF a blank.
[[nodiscard]] std::string writableName(std::string name);

// Quoted or bare, a name is its text, in the form the names file can hold (a stray quote may
// have swept line ends into it, a bare field may hold a quote); an empty field is an empty
// name.  So a table read is always written back as it was read.
[[nodiscard]] Name nameOf(const Field& field);

// Places 1 to 5 as the files hold them once written: an empty score is 0, a name in the
// form the names file can hold.  An empty name stays empty.
[[nodiscard]] HighScoreTable asWritten(HighScoreTable table);

// Places 1 to 5 in the two formats, one line each, ended by CR LF.
[[nodiscard]] std::string scoresText(const HighScoreTable& table);
[[nodiscard]] std::string namesText(const HighScoreTable& table);

// Places 1 to 5 from the contents of the two files, in the order they stand there.
[[nodiscard]] StoredPlaces readPlaces(std::string_view scores, std::string_view names);

} // namespace quintor
