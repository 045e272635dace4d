// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/layout/layout.h"

#include <QColor>
#include <QFont>
#include <QPalette>

namespace quintor {

[[nodiscard]] QColor colour(const layout::Rgb& rgb);

// The stand-in face at its pixel size; a missing display face falls back to any bold sans.
[[nodiscard]] QFont qtFont(layout::Font id);

// Black on light grey whatever the desktop's theme: the pictures are light, so the board's
// texts must stay dark.
[[nodiscard]] QPalette boardPalette();

} // namespace quintor
