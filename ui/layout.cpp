// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout.h"

namespace quintor::layout {

Rect startRect(const Control& control)
{
    // Const and built once, on the first call, so later calls read the same untouched starting
    // positions.
    static const Board start;
    switch (control.bound) {
    case Bound::Cup:
        return start.cup;
    case Bound::Die: {
        const DieImage& die = start.die(control.index);
        return {die.left, die.top, dieSize, dieSize};
    }
    case Bound::Panel:
        return start.panel.items.at(control.index).rect;
    case Bound::Blocker:
        return start.blockerRect;
    // The table's own rect holds for these, bound or not: a score box of index 2 has its top at
    // 960 + 360 * 2 = 1680.
    case Bound::None:
    case Bound::ScoreBox:
    case Bound::Total:
    case Bound::High:
    case Bound::Scores:
        break;
    }
    return control.rect;
}

} // namespace quintor::layout
