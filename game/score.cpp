// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"
#include "game/scoring.h"

#include <algorithm>

namespace quintor {

void Game::clickScoreBox(Row row)
{
    if (board_.blocker) {
        return;
    }
    if (state_.used[row] || !state_.mayScore) {
        return;
    }
    enterScore(row, rowValue(row, state_.faceValue));
}

void Game::enterScore(Row row, int value)
{
    board_.scoreBox[row] = numberText(value);
    state_.totalScore += value;
    state_.lastScore = value;
    state_.lastRow = rowInfo[row].code;
    board_.Scorelabel = numberText(state_.totalScore);
    state_.savedRollNumber = state_.rollNumber;
    state_.used[row] = true;
    state_.rollNumber = 1;
    afterScore();
    endTurn();
    state_.mayScore = false;
}

void Game::afterScore()
{
    host_.playCue(Cue::Scrib);
    const bool cardFull =
        std::all_of(allRows.begin(), allRows.end(), [this](Row row) { return state_.used[row]; });
    if (!cardFull) {
        return;
    }
    board_.blocker = true;
    if (!state_.totalEntered) {
        state_.totalEntered = true;
        if (!table_.updateTable(state_.totalScore, state_.playerName)) {
            host_.message(tableNotSaved);
        }
    }
    showTable();
    board_.highscores.visible = true;
    centrePanel(board_.highscores);
}

void Game::endTurn()
{
    for (std::size_t k = 1; k <= diceCount; ++k) {
        returnToCup(k);
    }
    state_.scoreUndoable = true;
}

void Game::undoScore()
{
    if (!state_.scoreUndoable) {
        return;
    }
    state_.totalScore -= state_.lastScore;
    for (const Row row : allRows) {
        if (rowInfo[row].code == state_.lastRow) {
            state_.used[row] = false;
            board_.scoreBox[row].clear();
            break;
        }
    }
    state_.rollNumber = state_.savedRollNumber;
    state_.mayScore = true;
    // The throw's heights are gone; the dice come back in one row at the cup's top edge.
    for (DieImage& die : board_.die) {
        die.visible = true;
        die.top = dieCupTop;
    }
    for (bool& inCup : state_.inCup) {
        inCup = false;
    }
    board_.Scorelabel = numberText(state_.totalScore);
    state_.scoreUndoable = false;
}

} // namespace quintor
