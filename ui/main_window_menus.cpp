// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/appearance.h"
#include "ui/main_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>

namespace quintor {

namespace {

// There are no shortcuts and no access letters: every title is used exactly as it stands.
struct Command {
    const char* text;
    const char* name;
    std::function<void()> run;
};

QAction* addCommand(QWidget& menu, const Command& command, QObject& owner)
{
    auto* action = new QAction(QString::fromLatin1(command.text), &owner);
    action->setObjectName(QString::fromLatin1(command.name));
    QObject::connect(action, &QAction::triggered, &owner, command.run);
    menu.addAction(action);
    return action;
}

QMenu& addMenu(QMenuBar& bar, const char* title, const char* name)
{
    auto* menu = new QMenu(QString::fromLatin1(title), &bar);
    // A drop-down is a window of its own and does not take the bar's font.
    menu->setFont(bar.font());
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    bar.addMenu(menu);
    return *menu;
}

} // namespace

void MainWindow::setupMenus()
{
    QMenuBar& bar = *menuBar();
    // Inside the window on every desktop: the board's size and centring count the menu bar
    // as part of the window, which a global menu would take away.
    bar.setNativeMenuBar(false);
    bar.setFont(qtFont(layout::Font::Menu));

    QMenu& file = addMenu(bar, "File", "mnu_file");
    addCommand(file, {"Quit", "mnu_quit", [this] { quit(); }}, *this);
    addCommand(file, {"Restart", "mnu_restart", handler(&Game::newGame)}, *this);
    addCommand(file, {"Scores", "mnu_scores", handler(&Game::showScores)}, *this);

    QMenu& oops = addMenu(bar, "Oops!", "mnu_oops");
    addCommand(oops, {"I checked the wrong score.", "mnu_undoscore", handler(&Game::undoScore)},
               *this);
    addCommand(oops, {"Give me my dice back!", "mnu_undodice", handler(&Game::giveDiceBack)},
               *this);

    QMenu& options = addMenu(bar, "Options", "mnu_options");
    addCommand(options, {"Players", "mnu_players", [this] { showPlayers(); }}, *this);

    addCommand(bar, {"About", "mnu_about", handler(&Game::showAbout)}, *this);

    QMenu& help = addMenu(bar, "Help", "mnu_help");
    addCommand(help, {"Brief Overview", "mnu_overview", [this] { showOverview(); }}, *this);
    addCommand(help, {"How to Play", "mnu_howplay", handler(&Game::showHowToPlay)}, *this);
}

void MainWindow::showOverview()
{
    hooks_.message(QStringLiteral(
        "Orvel's Quintor is freeware.  You are welcome to copy it and share it with your "
        "friends.  If it brings you a smile, the note at the top left of the board tells how to "
        "help, and the address on its right is where to write."));
}

} // namespace quintor
