// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/places.h"
#include "scores/table.h"

#include <array>
#include <string>
#include <string_view>

namespace quintor {

// One field of a table file as it was written, before it is taken as a score or a name.
struct Field {
    enum class Kind { empty, quoted, bare };
    Kind kind = Kind::empty;
    std::string text; // without the quotes

    friend bool operator==(const Field&, const Field&) = default;
};

// The first five fields of a table file.  Commas and line ends (CR, LF or CR LF) end a field,
// blanks before a field are skipped, a quoted field runs to the next quote, and fields missing
// at the end of the file are empty.
struct FieldsRead {
    std::array<Field, storedPlaces> fields{};
    // Whether the fifth field ends within the text: if not, the rest of a longer file could
    // change what the fields hold.
    bool ended = false;
    // Whether a whole file ends before its fifth field begins, or inside a quoted field, as a
    // file cut short does (an empty file too).  A fifth field that runs to the end of the file
    // counts as there: it may have lost its line end, but the writer cannot tell.
    bool cutShort = false;
};
[[nodiscard]] FieldsRead readFields(std::string_view file);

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

// Places 1 to 5 as the panel shows them: a score as its digits, an empty value as empty text.
[[nodiscard]] TablePlaces shownPlaces(const HighScoreTable& table);

// Places 1 to 5 from the contents of the two files, in the order they stand there.
[[nodiscard]] StoredPlaces readPlaces(std::string_view scores, std::string_view names);

} // namespace quintor
