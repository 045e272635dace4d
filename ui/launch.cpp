// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/launch.h"

#include "ui/window_icon.h"

#include <QDir>

namespace quintor {

std::unique_ptr<MainWindow> launch(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("quintor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvel's Quintor"));
    // The menu entry's file name: Wayland gets it as the app id, and X11 docks find the entry
    // by the class, which is the application name, through the entry's StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvelgames.Quintor"));
    app.setWindowIcon(windowIcon());

    // Opened once: the table stays in the directory the game was started in, even if that is
    // moved or deleted while the game runs.
    auto window = std::make_unique<MainWindow>(ScoreDirectory::working(), QDir::current());
    window->open();
    window->ending().listen();
    window->prepareSoundsAfterFirstFrame();
    return window;
}

} // namespace quintor
