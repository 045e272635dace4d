// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/launch.h"

#include "ui/layout.h"
#include "ui/qt_text.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <filesystem>

namespace quintor {

std::unique_ptr<Quintor1> launch(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("quintor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvel's Quintor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orvelgames.Quintor"));
    const std::string_view resource = layout::picture(layout::Picture::Icon).resource;
    const QString icon = qtText(resource);
    if (QFile::exists(icon)) {
        app.setWindowIcon(QIcon(icon));
    }

    auto window = std::make_unique<Quintor1>(std::filesystem::current_path(), QDir::current());
    window->open();
    window->loadSoundsAfterFirstFrame();
    return window;
}

} // namespace quintor
