// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace quintor {

// The two refusals a click on the cup or a die can meet.
inline constexpr std::string_view mustScoreNow = "You must score now!";
inline constexpr std::string_view noDiceInCup = "No dice in the cup!";
// Told after a finished game that could not be entered into the table's files.
inline constexpr std::string_view tableNotSaved = "The high-score table could not be saved.";

} // namespace quintor
