// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quintor {

class MainWindow;

// SIGTERM, SIGHUP (the terminal closed) and the desktop session's end end the game as closing
// its window does, through the event loop, so that a finished game still waiting for the
// table is saved first.  Undone when the window goes.
void endOnSignals(MainWindow& window);

} // namespace quintor
