// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout/appearance.h"
#include "ui/layout/layout.h"
#include "ui/layout/qt_text.h"
#include "ui/main_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>

namespace quintor {

namespace {

using layout::MenuEntry;

QMenu& addMenu(QMenuBar& bar, const MenuEntry& entry)
{
    auto* menu = new QMenu(qtText(entry.title), &bar);
    // A drop-down is a window of its own and does not take the bar's font.
    menu->setFont(bar.font());
    menu->setObjectName(qtText(entry.name));
    menu->menuAction()->setObjectName(qtText(entry.name));
    bar.addMenu(menu);
    return *menu;
}

} // namespace

void MainWindow::addCommand(QWidget& menu, const MenuEntry& entry, const std::function<void()>& run)
{
    auto* action = new QAction(qtText(entry.title), this);
    action->setObjectName(qtText(entry.name));
    connect(action, &QAction::triggered, this, run);
    menu.addAction(action);
    commands_.emplace(&entry, action);
}

void MainWindow::setupMenus()
{
    QMenuBar& bar = *menuBar();
    // Inside the window on every desktop: the board's size and centring count the menu bar
    // as part of the window, which a global menu would take away.
    bar.setNativeMenuBar(false);
    bar.setFont(qtFont(layout::Font::Menu));

    QMenu& file = addMenu(bar, layout::fileMenu);
    addCommand(file, layout::quitCommand, [this] { quit(); });
    addCommand(file, layout::restartCommand, handler(&Game::newGame));
    addCommand(file, layout::scoresCommand, handler(&Game::showScores));

    QMenu& oops = addMenu(bar, layout::oopsMenu);
    addCommand(oops, layout::undoScoreCommand, handler(&Game::undoScore));
    addCommand(oops, layout::undoDiceCommand, handler(&Game::giveDiceBack));

    QMenu& options = addMenu(bar, layout::optionsMenu);
    addCommand(options, layout::playersCommand, [this] { showPlayers(); });

    addCommand(bar, layout::aboutCommand, handler(&Game::showAbout));

    QMenu& help = addMenu(bar, layout::helpMenu);
    addCommand(help, layout::overviewCommand, [this] { showOverview(); });
    addCommand(help, layout::howToPlayCommand, handler(&Game::showHowToPlay));
}

void MainWindow::showOverview()
{
    hooks_.message(qtText(layout::overview));
    // Chosen from the menus by the keyboard, the box leaves the focus on the bar, which a
    // screen reader reads as the bare window.
    if (menuBar()->hasFocus()) {
        settleFocus(nullptr);
    }
}

} // namespace quintor
