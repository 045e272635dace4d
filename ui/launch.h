// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/main_window.h"

#include <QApplication>
#include <memory>

namespace quintor {

// Called before the application is made, which may ask for the session bus at once.  Qt
// otherwise turns its accessibility on only when a screen reader asks, and one started after
// the game then hangs: it is kept on, unless the player says otherwise.  On an X display
// without a session bus none is started, since it would outlive the game.
void keepAccessibilityOn();
void startNoSessionBus();

// Everything the program does before its event loop: names the application, opens the
// board centred on the screen with the high-score table of the working directory, starts the
// game, and leaves the sounds to be read once the window is up.
[[nodiscard]] std::unique_ptr<MainWindow> launch(QApplication& app);

} // namespace quintor
