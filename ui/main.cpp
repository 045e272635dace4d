// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/bridge.h"
#include "ui/command_line.h"
#include "ui/data_directory.h"
#include "ui/launch.h"

int main(int argc, char* argv[])
{
    const auto line = quintor::readCommandLine(argc, argv);
    if (const int status = quintor::answerCommandLine(line); status >= 0) {
        return status;
    }
    // The menu entry starts the game with --menu; from a terminal the table stays in the
    // directory the game is started in.
    if (line.start == quintor::Start::Menu) {
        quintor::enterDataDirectory();
    }
    quintor::keepAccessibilityOn();
    quintor::startNoSessionBus();
    quintor::sayWhenNoDisplayOpens();
    QApplication app(argc, argv);
    quintor::stopSayingWhenNoDisplayOpens();
    auto window = quintor::launch(app);
    return QApplication::exec();
}
