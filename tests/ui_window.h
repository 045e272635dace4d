// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game_recorders.h"
#include "temp_dir.h"
#include "ui/layout/twips.h"
#include "ui/main_window.h"
#include "ui/widgets/board_image.h"
#include "ui/widgets/board_label.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quintor::testing {

// A whole game of twelve turns with scripted dice, rolling again now and then, as the tests
// that play one through the mouse or the keys both play it: 210 points in all.
struct Turn {
    std::vector<int> first;
    std::vector<std::size_t> back; // the dice put back into the cup after the first roll
    std::vector<int> second;
    const char* box;
    int points;
};
inline const std::vector<Turn> wholeGame{
    {{5, 5, 5, 5, 5}, {}, {}, "quintor", 50}, {{2, 3, 4, 5, 1}, {5}, {6}, "lg", 30},
    {{1, 2, 3, 4, 6}, {}, {}, "sm", 15},      {{4, 4, 4, 4, 2}, {}, {}, "fourkind", 18},
    {{3, 3, 2, 2, 2}, {}, {}, "full", 12},    {{6, 6, 1, 2, 3}, {3, 4, 5}, {6, 1, 1}, "sixs", 18},
    {{5, 5, 5, 1, 1}, {}, {}, "fives", 15},   {{4, 4, 1, 1, 1}, {}, {}, "fours", 8},
    {{3, 3, 3, 3, 1}, {}, {}, "threes", 12},  {{2, 1, 1, 1, 1}, {}, {}, "twos", 2},
    {{1, 1, 6, 6, 6}, {}, {}, "ones", 2},     {{6, 6, 6, 5, 5}, {}, {}, "choice", 28},
};

// A board on the screen as the program start leaves it, with its high-score files in a
// directory of its own, message boxes and the quit recorded instead of shown, and no pause
// between the steps of a roll.
class WindowTest : public TempDirTest {
  protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        auto owned = std::make_unique<ScriptedRandom>();
        random = owned.get();
        window = std::make_unique<MainWindow>(
            ScoreDirectory(dir), QDir(QString::fromStdString(dir.string())), std::move(owned));
        ownMessage = window->hooks().message;
        window->hooks().message = [this](const QString& text) { messages.push_back(text); };
        window->hooks().quit = [this] { ++quits; };
        window->hooks().shakePause = std::chrono::milliseconds(0);
        window->hooks().throwPause = std::chrono::milliseconds(0);
        window->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        TempDirTest::TearDown();
    }

    template <class T = QWidget> [[nodiscard]] T* control(const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    [[nodiscard]] const Board& board() const { return window->game().board(); }
    [[nodiscard]] const GameState& state() const { return window->game().state(); }

    // A click where the player would make it: through the window, to whatever lies topmost
    // at that point of the board.
    void clickBoardAt(const QPoint& onBoard)
    {
        const QPoint inWindow = window->board()->mapTo(window.get(), onBoard);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    }
    void click(const QWidget* widget)
    {
        clickBoardAt(widget->mapTo(window->board(), widget->rect().center()));
    }
    void click(const QString& name) { click(control(name)); }

    void trigger(const QString& command)
    {
        auto* action = window->findChild<QAction*>(command);
        ASSERT_NE(action, nullptr) << command.toStdString();
        action->trigger();
    }

    // Past the Play Options panel, as the player first does.
    void confirmPlayOptions() { click(QStringLiteral("Command3D1")); }

    void rollOnto(const std::vector<int>& faces)
    {
        random->throwFaces(faces);
        click(QStringLiteral("cup"));
    }

    [[nodiscard]] QString caption(const QString& label) const
    {
        return control<BoardLabel>(label)->text();
    }

    ScriptedRandom* random = nullptr;
    std::unique_ptr<MainWindow> window;
    std::vector<QString> messages;
    std::function<void(const QString&)> ownMessage; // the box the game shows
    int quits = 0;
};

} // namespace quintor::testing
