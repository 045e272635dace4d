// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

namespace quintor {

void Game::centrePanel(Panel& panel)
{
    const Size outer = host_.outerSize();
    panel.rect.left = centred(outer.width, panel.rect.width);
    panel.rect.top = centred(outer.height, panel.rect.height);
}

void Game::showTable()
{
    const TablePlaces places = table_.places();
    for (std::size_t i = 0; i < places.names.size(); ++i) {
        board_.scores[i] = places.scores[i];
        board_.high[i] = places.names[i];
    }
}

void Game::showScores()
{
    centrePanel(board_.highscores);
    board_.blocker = true;
    table_.loadTable();
    showTable();
    board_.highscores.visible = true;
}

void Game::closeHighScores()
{
    board_.highscores.visible = false;
    board_.blocker = false;
    newGame();
}

void Game::showHowToPlay()
{
    centrePanel(board_.how);
    board_.blocker = true;
    board_.how.visible = true;
}

void Game::closeHowToPlay()
{
    board_.blocker = false;
    board_.how.visible = false;
}

void Game::showAbout()
{
    centrePanel(board_.abt);
    board_.abt.visible = true;
    board_.blocker = true;
}

void Game::closeAbout()
{
    board_.abt.visible = false;
    board_.blocker = false;
}

void Game::showPlayOptions()
{
    centrePanel(board_.Playoptions);
    board_.blocker = true;
    board_.Playoptions.visible = true;
}

void Game::confirmPlayOptions(std::string_view nameBox, bool onePlayerSelected)
{
    board_.blocker = false;
    board_.Playoptions.visible = false;
    if (onePlayerSelected) {
        state_.playerName = std::string(nameBox);
    }
}

} // namespace quintor
