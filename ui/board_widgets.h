// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/one_based.h"
#include "common/places.h"
#include "game/board.h"
#include "game/rows.h"
#include "game/state.h"

#include <array>

class QLineEdit;
class QWidget;

namespace quintor {

class BoardImage;
class BoardLabel;
class Blocker;
class BevelButton;
class BevelPanel;
class OptionButton;

// The controls of the board that the game changes or that the player works.  All of them
// belong to the board's inner area.
struct BoardWidgets {
    OneBased<BoardImage*, diceCount> die{};
    BoardImage* cup = nullptr;
    PerRow<BoardLabel*> scoreBox{};
    BoardLabel* Scorelabel = nullptr;
    PerPanel<BevelPanel*> panel{};
    Blocker* blocker = nullptr;
    std::array<BoardLabel*, storedPlaces> high{};
    std::array<BoardLabel*, storedPlaces> scores{};
    QLineEdit* nameBox = nullptr;
    OptionButton* onePlayer = nullptr;
    BevelButton* highScoresOkay = nullptr;
    BevelButton* aboutOkay = nullptr;
    BevelButton* playOptionsOkay = nullptr;
    BevelButton* gameOn = nullptr;
};

// Makes every control of the layout inside `area`, in its place and stacking order, as the
// program start shows it.
[[nodiscard]] BoardWidgets buildBoard(QWidget& area);

// Brings every control in line with the game's board: places, visibility, pictures, captions
// and the names they are read out by.  Only what changed is touched.
void showBoard(const Board& board, const BoardWidgets& widgets);

} // namespace quintor
