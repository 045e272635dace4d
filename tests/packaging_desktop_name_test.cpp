// SPDX-License-Identifier: GPL-3.0-or-later
#include "temp_dir.h"
#include "ui/launch.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The name the game gives itself to the desktop (on Wayland, its app id) must be the file
// name of the menu entry the package installs, or docks show the two apart.
TEST(DesktopEntry, theGameNamesItselfAfterTheMenuEntrysFile)
{
    const quintor::testing::TempDir dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path().string())));
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const auto window = quintor::launch(*app);
    QDir::setCurrent(before);

    // Both are named by the one application id: the entry must be there under it.
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(QUINTOR_DESKTOP_FILE)));
    EXPECT_EQ((QGuiApplication::desktopFileName() + QStringLiteral(".desktop")).toStdString(),
              QFileInfo(QStringLiteral(QUINTOR_DESKTOP_FILE)).fileName().toStdString());
}

} // namespace
