// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board.h"

#include <cmath>

namespace quintor {

Panel& Board::panel(PanelId id)
{
    switch (id) {
    case PanelId::How:
        return how;
    case PanelId::Abt:
        return abt;
    case PanelId::Playoptions:
        return Playoptions;
    case PanelId::Highscores:
        break;
    }
    return highscores;
}

const Panel& Board::panel(PanelId id) const
{
    return const_cast<Board*>(this)->panel(id);
}

int centred(int container, int item)
{
    return static_cast<int>(std::floor(container / 2.0 - item / 2.0));
}

} // namespace quintor
