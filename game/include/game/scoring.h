// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/one_based.h"
#include "game/rows.h"
#include "game/state.h"

#include <string>

namespace quintor {

// Points the five faces are worth in a row.  A face of 0 is a die that has never been thrown:
// it adds no pips, and a throw that still holds one makes no pattern.
[[nodiscard]] int rowValue(Row row, const OneBased<int, diceCount>& faceValue);

// A number as a caption shows it: plain decimal digits, "0" for zero.
[[nodiscard]] std::string numberText(int value);

} // namespace quintor
