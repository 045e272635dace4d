// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own start-up, exactly as the player gets it: up to the first painted frame and
// the getting ready of the sounds that launch() leaves until then.
#include "frame_shown.h"
#include "ui/access/bridge.h"
#include "ui/launch.h"
#include "ui/widgets/board_area.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    quintor::keepAccessibilityOn();
    QApplication app(argc, argv);
    quintor::installRoles();
    const auto window = quintor::launch(app);
    const FirstFrame shown(*window);

    // launch() has already tied the sounds to the board's first frame; slots run in the order
    // they were connected, so this quits only once they have been handed to their thread.
    const auto* board = qobject_cast<const quintor::BoardArea*>(window->board());
    if (board == nullptr) {
        std::fputs("startup: the board is not a BoardArea\n", stderr);
        return 1;
    }
    QObject::connect(
        board, &quintor::BoardArea::firstFramePainted, &app,
        [] { QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit); },
        Qt::SingleShotConnection);
    return QApplication::exec();
}
