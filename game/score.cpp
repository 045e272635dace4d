// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"
#include "game/messages.h"
#include "game/scoring.h"

#include <algorithm>
#include <functional>

namespace quintor {

Outcome Game::clickScoreBox(Row row)
{
    if (board_.blocker) {
        return Refused{Refusal::Covered};
    }
    // Before a new game's first roll every row stands closed, and none is scored yet.
    if (state_.used[row] && !state_.newGamePending) {
        return Refused{.why = Refusal::RowUsed, .row = row};
    }
    if (state_.used[row] || !state_.mayScore) {
        return Refused{Refusal::NotRolled};
    }
    return enterScore(row, rowValue(row, state_.faceValue));
}

Outcome Game::enterScore(Row row, int value)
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
    if (cardFull()) {
        return GameOver{state_.totalScore, state_.placeTaken};
    }
    const auto open = std::ranges::count(state_.used, false);
    return Scored{row, value, state_.totalScore, static_cast<int>(open)};
}

bool Game::cardFull() const
{
    return std::ranges::all_of(state_.used, std::identity{});
}

void Game::afterScore()
{
    host_.playCue(Cue::Scrib);
    if (!cardFull()) {
        return;
    }
    board_.blocker = true;
    if (!state_.totalEntered) {
        state_.totalEntered = true;
        const TableUpdate update = table_.updateTable(state_.totalScore, state_.playerName);
        state_.placeTaken = update.place;
        // A game waiting for another copy of the game is told of only if it is never saved.
        if (!update.saved && !table_.waiting()) {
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

Outcome Game::undoScore()
{
    // A score that may be taken back always has its row.
    if (!state_.scoreUndoable || !state_.lastRow) {
        return NothingToTakeBack{};
    }
    const Row row = *state_.lastRow;
    state_.totalScore -= state_.lastScore;
    state_.used[row] = false;
    board_.scoreBox[row].clear();
    state_.rollNumber = state_.savedRollNumber;
    state_.mayScore = true;
    // The throw's heights are gone; the dice come back in one row at the cup's top edge.
    std::ranges::for_each(board_.die, [](DieImage& die) { die.top = dieCupTop; });
    allDiceOnBoard();
    board_.Scorelabel = numberText(state_.totalScore);
    state_.scoreUndoable = false;
    return TakenBack{row, state_.totalScore};
}

} // namespace quintor
