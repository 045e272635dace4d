// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"
#include "game/rows.h"
#include "ui/layout.h"

#include <QString>
#include <cstddef>
#include <string>

// What each control says it shows, for screen readers.  The value is part of the name,
// since not every desktop passes a label's value on.
namespace quintor::accessible {

// The name a control starts with; the game's controls are renamed as the board changes.
[[nodiscard]] QString startName(const layout::Control& control);

[[nodiscard]] QString dieName(std::size_t k, const DieImage& die);
[[nodiscard]] QString scoreBoxName(Row row, const std::string& caption);
[[nodiscard]] QString totalName(const std::string& caption);
// A place of the table is read once, with its score; the score's own text is left unnamed.
[[nodiscard]] QString placeName(std::size_t i, const std::string& name, const std::string& score);

// Installs the roles of the board's own controls (buttons, pictures, texts).
void installRoles();

} // namespace quintor::accessible
