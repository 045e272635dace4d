// SPDX-License-Identifier: GPL-3.0-or-later
// A shell can outlive its working directory, and a game started from it must still open: only
// saving needs the directory, and those saves fail with the message.  Run alone (ui.cmake),
// since it starts the game as the program does, names of the application and all.
#include "temp_dir.h"
#include "ui/launch.h"
#include "ui/widgets/board_area.h"

#include <QSignalSpy>
#include <QTest>
#include <array>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace quintor::testing {

namespace {

TEST(DeletedWorkingDirectory, theGameOpensItsBoardAsThePlayerStartsIt)
{
    // The game's own working directory here, gone before the game starts.
    const TempDir gone;
    ASSERT_EQ(::chdir(gone.path().c_str()), 0);
    std::filesystem::remove(gone.path());
    std::array<char, 4096> where{};
    ASSERT_EQ(::getcwd(where.data(), where.size()), nullptr) << where.data() << " is still there";
    ASSERT_EQ(errno, ENOENT);

    const auto window = launch(*qApp);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto* board = qobject_cast<const BoardArea*>(window->board());
    ASSERT_NE(board, nullptr);
    // The first frame is where the sounds are looked for in that directory.
    if (!board->painted()) {
        QSignalSpy painted(board, &BoardArea::firstFramePainted);
        EXPECT_TRUE(painted.wait(10000));
    }
    EXPECT_TRUE(window->isVisible());
}

} // namespace

} // namespace quintor::testing
