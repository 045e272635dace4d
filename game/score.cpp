// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"
#include "game/messages.h"
#include "game/scoring.h"

#include <algorithm>
#include <functional>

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
    state_.lastRow = row;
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
    const bool cardFull = std::ranges::all_of(state_.used, std::identity{});
    if (!cardFull) {
        return;
    }
    board_.blocker = true;
    if (!state_.totalEntered) {
        state_.totalEntered = true;
        // A game waiting for another copy of the game is told of only if it is never saved.
        if (!table_.updateTable(state_.totalScore, state_.playerName) && !table_.waiting()) {
            host_.message(tableNotSaved);
        }
    }
    showTable();
    // Not showPanel: the end of a game covers the board before it saves, so that a failed save
    // is told over a covered board, and centres the panel only once it is shown.
    board_.panel[PanelId::HighScores].visible = true;
    centrePanel(PanelId::HighScores);
}

void Game::endTurn()
{
    allDiceToCup();
    state_.scoreUndoable = true;
}

void Game::undoScore()
{
    if (!state_.scoreUndoable) {
        return;
    }
    state_.totalScore -= state_.lastScore;
    if (const std::optional<Row> row = state_.lastRow) {
        state_.used[*row] = false;
        board_.scoreBox[*row].clear();
    }
    state_.rollNumber = state_.savedRollNumber;
    state_.mayScore = true;
    // The throw's heights are gone; the dice come back in one row at the cup's top edge.
    std::ranges::for_each(board_.die, [](DieImage& die) { die.top = dieCupTop; });
    allDiceOnBoard();
    board_.Scorelabel = numberText(state_.totalScore);
    state_.scoreUndoable = false;
}

} // namespace quintor
