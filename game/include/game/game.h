// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/high_score_side.h"
#include "game/board.h"
#include "game/host.h"
#include "game/outcome.h"
#include "game/rows.h"
#include "game/state.h"

#include <functional>
#include <string_view>
#include <vector>

namespace quintor {

// The one game in progress: its state, the board it shows, and a handler for every click
// and menu command.  Each handler runs to its end; a shake or a throw is shown through
// Host::frame(what) as it happens.  A handler of the play returns what it did, so that the
// window can tell it without working out the rules again.
class Game {
  public:
    Game(Host& host, Random& random, HighScoreSide& table);

    // Program start, once the window itself has been centred on the screen.
    void start();

    // Clicks on the board.  While the cover `blocker` is up it takes every click on the
    // board, and a hidden die cannot be clicked: such calls change nothing.
    Outcome clickCup();
    Outcome clickDie(std::size_t k); // k = 1..5
    Outcome clickScoreBox(Row row);

    // Menu commands.
    Outcome newGame();      // "Restart"
    Outcome undoScore();    // "I checked the wrong score."
    Outcome giveDiceBack(); // "Give me my dice back!"
    void showScores();      // "Scores"
    void showHowToPlay();
    void showAbout();
    void showPlayOptions(); // the caller then gives the focus to the panel's Okay button

    // Panel buttons.
    Outcome closeHighScores(); // "Okay " of the High Scores panel: starts a new game
    void closeHowToPlay();     // "Game on !"
    void closeAbout();         // "Okay" of the About panel
    void confirmPlayOptions(std::string_view nameBox, bool onePlayerSelected);

    // What the board shows now, as the player may ask for it.
    [[nodiscard]] DiceNow dice() const;
    [[nodiscard]] std::vector<OpenRow> openRows() const;
    [[nodiscard]] Standing standing() const;
    // What scoring `row` gives now; none while it may not be scored.
    [[nodiscard]] std::optional<int> wouldScore(Row row) const;

    [[nodiscard]] const GameState& state() const { return state_; }
    [[nodiscard]] const Board& board() const { return board_; }

  private:
    void checkCup();
    void shakeCup();
    void throwDice();
    Outcome enterScore(Row row, int value);
    [[nodiscard]] bool cardFull() const;
    [[nodiscard]] bool over() const;
    [[nodiscard]] Faces thrownFaces(bool onBoardOnly) const;
    void afterScore();
    void endTurn();
    void openCard();
    void returnToCup(std::size_t k);
    void allDiceToCup();
    void allDiceOnBoard();
    void centrePanel(PanelId id);
    void showPanel(PanelId id, const std::function<void()>& fill = {});
    void closePanel(PanelId id);
    void showTable();

    Host& host_;
    Random& random_;
    HighScoreSide& table_;
    GameState state_;
    Board board_;
};

} // namespace quintor
