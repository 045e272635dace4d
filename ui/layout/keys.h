// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/layout/bound.h"
#include "ui/layout/layout.h"

#include <array>
#include <string_view>
#include <variant>

// Every key of the game with what it works.  The keys are the window's own, not the menus',
// so the menus look as they always did.
namespace quintor::layout {

// A key works the cup or a die as a click does, a menu item as choosing it does, or gets an
// answer of the window's own: InfoPanelOkay is the Okay of About or How to Play, if one is up.
enum class Answer { Dice, OpenRows, Total, Keys, Menus, InfoPanelOkay };
using Works = std::variant<Cup, DieNumber, const MenuEntry*, Answer>;

struct Key {
    std::string_view sequence; // as QKeySequence reads it
    Works works;
    // How the spoken key list names it; a second key for the same thing is not listed.
    std::string_view listed{};
};

inline constexpr std::array keys{
    Key{"R", Cup{}, "R: roll"},
    Key{"Ctrl+R", Cup{}},
    Key{"1", DieNumber{1}, "1 to 5: that die into the cup"},
    Key{"2", DieNumber{2}},
    Key{"3", DieNumber{3}},
    Key{"4", DieNumber{4}},
    Key{"5", DieNumber{5}},
    Key{"D", Answer::Dice, "D: the dice"},
    Key{"S", Answer::OpenRows, "S: the open rows"},
    Key{"T", Answer::Total, "T: total and rolls left"},
    Key{"Ctrl+B", &undoDiceCommand, "Control B: dice back"},
    Key{"Ctrl+Z", &undoScoreCommand, "Control Z: take back the score"},
    Key{"Ctrl+N", &restartCommand, "Control N: restart"},
    Key{"Ctrl+H", &scoresCommand, "Control H: high scores"},
    Key{"Ctrl+P", &playersCommand, "Control P: players"},
    Key{"F1", &howToPlayCommand, "F1: how to play"},
    Key{"Shift+F1", Answer::Keys, "Shift F1: these keys"},
    Key{"F10", Answer::Menus, "F10: the menus"},
    Key{"Escape", Answer::InfoPanelOkay, "Escape: close About or How to Play"},
    Key{"Ctrl+Q", &quitCommand, "Control Q: quit"},
};

} // namespace quintor::layout
