// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/bridge.h"
#include "ui/launch.h"
#include "ui/start/command_line.h"
#include "ui/start/data_directory.h"

int main(int argc, char* argv[])
{
    const auto line = quintor::readCommandLine(argc, argv);
    if (const int status = quintor::answerCommandLine(line); status >= 0) {
        return status;
    }
    quintor::setAsideUnusableScale();
    quintor::keepAccessibilityOn();
    quintor::startNoSessionBus();
    const auto app = quintor::openApplication(argc, argv);
    quintor::installRoles();
    // The menu entry starts the game with --menu; from a terminal the table stays in the
    // directory the game is started in.  Only once a display is open, so that a start that
    // fails leaves nothing behind.
    if (line.start == quintor::Start::Menu) {
        quintor::enterDataDirectory();
    }
    auto window = quintor::launch(*app);
    return QApplication::exec();
}
