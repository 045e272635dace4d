// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/one_based.h"
#include "common/places.h"
#include "game/board.h"
#include "game/game.h"
#include "game/rows.h"
#include "game/state.h"
#include "ui/layout/layout.h"

#include <array>

class QObject;
class QWidget;

namespace quintor {

class BoardImage;
class BoardLabel;
class Blocker;
class BevelButton;
class BevelPanel;
class OptionButton;
class TextBox;
class ToldNames;

// The controls of the board that the game changes or that the player works.  All of them
// belong to the board's inner area.
struct BoardWidgets {
    OneBased<BoardImage*, diceCount> die{};
    BoardImage* cup = nullptr;
    PerRow<BoardLabel*> scoreBox{};
    BoardLabel* total = nullptr;
    PerPanel<BevelPanel*> panel{};
    PerPanel<BevelButton*> button{}; // the one button of each panel
    Blocker* blocker = nullptr;
    std::array<BoardLabel*, storedPlaces> high{};
    std::array<BoardLabel*, storedPlaces> scores{};
    TextBox* nameBox = nullptr;
    BoardLabel* nameCaption = nullptr;
    OptionButton* onePlayer = nullptr;
    BoardImage* scorecard = nullptr;
    ToldNames* toldNames = nullptr; // what a screen reader was told of them, kept by the board

    // Where the widget of each binding of the layout is kept.
    BoardImage*& slot(layout::Cup) { return cup; }
    BoardImage*& slot(layout::DieNumber which) { return die(which.number); }
    BoardLabel*& slot(Row row) { return scoreBox[row]; }
    BoardLabel*& slot(layout::Total) { return total; }
    BevelPanel*& slot(PanelId id) { return panel[id]; }
    BevelButton*& slot(layout::PanelButton of) { return button[of.panel]; }
    Blocker*& slot(layout::BoardCover) { return blocker; }
    BoardLabel*& slot(layout::PlaceName line) { return high.at(line.place); }
    BoardLabel*& slot(layout::PlaceScore line) { return scores.at(line.place); }
    TextBox*& slot(layout::NameBox) { return nameBox; }
    BoardLabel*& slot(layout::NameCaption) { return nameCaption; }
    OptionButton*& slot(layout::OnePlayer) { return onePlayer; }
    BoardImage*& slot(layout::ScorecardPicture) { return scorecard; }
};

// Makes every control of the layout inside `area`, in its place and stacking order, as the
// program start shows it.
[[nodiscard]] BoardWidgets buildBoard(QWidget& area);

// Brings every control in line with the game's board: places, visibility, pictures and
// captions.  Only what changed is touched.
void showBoard(const Board& board, const BoardWidgets& widgets);

// Brings the names and descriptions that screen readers read in line with the game: once an
// action is over, not at every step of a roll, so that each real change is told once.
void nameBoard(const Game& game, const BoardWidgets& widgets);

// Tells a screen reader, as the focus moves, the names and descriptions that nameBoard left
// untold, for as long as `board` lives, which owns what is made for it.
[[nodiscard]] ToldNames* tellAsTheFocusMoves(QObject& board);

} // namespace quintor
