// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/places.h"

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
[[nodiscard]] std::array<Field, storedPlaces> readFields(std::string_view file);

// Whether the fifth field ends within `text`, the beginning of a longer file: if not, the
// rest of the file could change what the fields hold.
[[nodiscard]] bool fieldsEnd(std::string_view text);

} // namespace quintor
