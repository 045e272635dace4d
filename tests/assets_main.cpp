// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing into a QImage needs a QGuiApplication; these tests never need a display.
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
