// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/launch.h"

#include "ui/window_icon.h"

#include <QDir>
#include <filesystem>

namespace quintor {

std::unique_ptr<Quintor1> launch(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("quintor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvel's Quintor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvelgames.Quintor"));
    app.setWindowIcon(windowIcon());

    auto window = std::make_unique<Quintor1>(std::filesystem::current_path(), QDir::current());
    window->open();
    window->prepareSoundsAfterFirstFrame();
    return window;
}

} // namespace quintor
