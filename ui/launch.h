// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/main_window.h"

#include <QApplication>
#include <memory>

namespace quintor {

// Everything the program does before its event loop: names the application, opens the
// board centred on the screen with the high-score table of the working directory, starts the
// game, and leaves the sounds to be read once the window is up.
[[nodiscard]] std::unique_ptr<MainWindow> launch(QApplication& app);

} // namespace quintor
