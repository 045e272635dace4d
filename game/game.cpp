// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

#include "game/scoring.h"

#include <algorithm>

namespace quintor {

Game::Game(Host& host, Random& random, HighScoreSide& table)
    : host_(host), random_(random), table_(table)
{
}

void Game::start()
{
    state_.scoreUndoable = false;
    // The dice stand as laid out, without a face, until the first throw.
    std::ranges::fill(state_.inCup, true);
    openCard();
    centrePanel(PanelId::PlayOptions);
}

Outcome Game::newGame()
{
    std::ranges::fill(board_.scoreBox, std::string{});
    openCard();
    state_.scoreUndoable = false;
    allDiceToCup();
    state_.totalEntered = false;
    return NewGameStarted{};
}

// What program start and a new game both do, in the same order: the roll count and the total
// start afresh, and every row stays closed until the game's first click on the cup.
void Game::openCard()
{
    state_.rollNumber = 1;
    state_.totalScore = 0;
    board_.Scorelabel = numberText(state_.totalScore);
    state_.anyInCup = true;
    std::ranges::fill(state_.used, true);
    state_.newGamePending = true;
}

void Game::returnToCup(std::size_t k)
{
    board_.die(k).visible = false;
    board_.die(k).top = dieCupTop;
    state_.inCup(k) = true;
}

void Game::allDiceToCup()
{
    for (std::size_t k = 1; k <= diceCount; ++k) {
        returnToCup(k);
    }
}

// Every die is shown where it stands, with the face it had, and none waits in the cup.
void Game::allDiceOnBoard()
{
    std::ranges::for_each(board_.die, [](DieImage& die) { die.visible = true; });
    std::ranges::fill(state_.inCup, false);
}

Outcome Game::giveDiceBack()
{
    // Tests nothing on purpose: a die in the cup already waits at the cup's top edge, so
    // showing it puts it back on the board in its column with the face it had.
    allDiceOnBoard();
    return DiceBack{thrownFaces(false)};
}

} // namespace quintor
