// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/layout.h"

namespace quintor::layout {

// Picks the rectangle by what the control is bound to: those the game moves have none in the
// control table, so a fresh board supplies it.
Rect startRect(const Control& control)
{
    // Built once and const, so a game in progress never shifts these places.
    static const Board start;
    if (std::holds_alternative<Cup>(control.bound)) {
        return start.cup;
    }
    if (const auto* die = std::get_if<DieNumber>(&control.bound)) {
        const DieImage& image = start.die(die->number);
        return {image.left, image.top, dieSize, dieSize};
    }
    if (const auto* panel = std::get_if<PanelId>(&control.bound)) {
        return start.panel[*panel].rect;
    }
    if (std::holds_alternative<BoardCover>(control.bound)) {
        return start.blockerRect;
    }
    return control.rect;
}

} // namespace quintor::layout
