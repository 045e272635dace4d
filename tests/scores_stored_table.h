// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"
#include "temp_dir.h"

#include <filesystem>
#include <set>
#include <string>

namespace quintor::testing {

// The stored table most cases begin with, as its two files hold it and as the panel shows it,
// and what the panel shows once a game of 95 by "N" has entered it.
inline const std::string oldScores = "100,90,80,70,60\r\n";
inline const std::string oldNames = "\"A\",\"B\",\"C\",\"D\",\"E\"\r\n";
inline const TablePlaces oldPlaces{.names = {"A", "B", "C", "D", "E"},
                                   .scores = {"100", "90", "80", "70", "60"}};
inline const TablePlaces newPlaces{.names = {"A", "N", "B", "C", "D"},
                                   .scores = {"100", "95", "90", "80", "70"}};

// What a directory holds after a save that left nothing behind.
inline const std::set<std::string> onlyTheTable = {"names.dat", "scores.dat"};

// The old table's two files, in a directory emptied of whatever an earlier step left there.
inline void putOldTable(const std::filesystem::path& dir)
{
    for (const std::string& name : entries(dir)) {
        std::filesystem::remove(dir / name);
    }
    put(dir / "scores.dat", oldScores);
    put(dir / "names.dat", oldNames);
}

} // namespace quintor::testing
