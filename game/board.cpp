// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board.h"

#include <cmath>

namespace quintor {

int centred(int container, int item)
{
    // Floor matters below zero: container 10, item 15 gives -3, not -2.
    return static_cast<int>(std::floor(container / 2.0 - item / 2.0));
}

} // namespace quintor
