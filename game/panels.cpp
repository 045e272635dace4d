// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

namespace quintor {

void Game::centrePanel(PanelId id)
{
    Rect& rect = board_.panel[id].rect;
    const Size outer = host_.outerSize();
    rect.left = centred(outer.width, rect.width);
    rect.top = centred(outer.height, rect.height);
}

// A panel that is already up is centred again and stays up.  `fill` brings what the panel
// shows up to date: the board is covered by then, the panel not yet shown.
void Game::showPanel(PanelId id, const std::function<void()>& fill)
{
    centrePanel(id);
    board_.blocker = true;
    if (fill) {
        fill();
    }
    board_.panel[id].visible = true;
}

// There is one cover and no count of open panels: closing any panel uncovers the board, also
// while another one stays up.
void Game::closePanel(PanelId id)
{
    board_.panel[id].visible = false;
    board_.blocker = false;
}

void Game::showTable()
{
    board_.table = table_.places();
}

void Game::showScores()
{
    showPanel(PanelId::HighScores, [this] {
        table_.loadTable();
        showTable();
    });
}

Outcome Game::closeHighScores()
{
    closePanel(PanelId::HighScores);
    return newGame();
}

void Game::showHowToPlay()
{
    showPanel(PanelId::HowToPlay);
}

void Game::closeHowToPlay()
{
    closePanel(PanelId::HowToPlay);
}

void Game::showAbout()
{
    showPanel(PanelId::About);
}

void Game::closeAbout()
{
    closePanel(PanelId::About);
}

void Game::showPlayOptions()
{
    showPanel(PanelId::PlayOptions);
}

void Game::confirmPlayOptions(std::string_view nameBox, bool onePlayerSelected)
{
    closePanel(PanelId::PlayOptions);
    if (onePlayerSelected) {
        state_.playerName = std::string(nameBox);
    }
}

} // namespace quintor
