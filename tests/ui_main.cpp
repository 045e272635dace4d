// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/access/bridge.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // The board is tested without a display, also when run by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    quintor::installRoles(); // as the game's main does
    return RUN_ALL_TESTS();
}
