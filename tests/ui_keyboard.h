// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/qt_text.h"
#include "ui_window.h"

#include <QApplication>
#include <QKeySequence>
#include <algorithm>
#include <vector>

namespace quintor::testing {

// The board as WindowTest opens it, in the active window, so that keys reach it as they do
// from a keyboard: through the window, to the control with the focus or to the window's keys.
class KeyboardTest : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void press(const QKeySequence& keys)
    {
        for (int i = 0; i < keys.count(); ++i) {
            QTest::keyClick(window->windowHandle(), keys[i].key(), keys[i].keyboardModifiers());
        }
    }
    // Keys one after another, as QKeySequence writes them: "Tab, Shift+Tab, Space".
    void press(const char* keys)
    {
        for (const QString& key : QString::fromLatin1(keys).split(QStringLiteral(", "))) {
            press(QKeySequence(key));
        }
    }

    [[nodiscard]] QString focused() const
    {
        const QWidget* widget = QApplication::focusWidget();
        return widget == nullptr ? QStringLiteral("(none)") : widget->objectName();
    }

    // Twelve turns by the keyboard alone, rolling again now and then; gives the total.  The
    // focus may start anywhere on the free board.
    int playWholeGameByKeys()
    {
        struct Turn {
            std::vector<int> first;
            const char* back; // keys of the dice put back into the cup, or none
            std::vector<int> second;
            Row row;
            int points;
        };
        const std::vector<Turn> turns{
            {{5, 5, 5, 5, 5}, nullptr, {}, Row::Quintor, 50},
            {{2, 3, 4, 5, 1}, "5", {6}, Row::LargeStraight, 30},
            {{1, 2, 3, 4, 6}, nullptr, {}, Row::SmallStraight, 15},
            {{4, 4, 4, 4, 2}, nullptr, {}, Row::FourOfAKind, 18},
            {{3, 3, 2, 2, 2}, nullptr, {}, Row::FullHouse, 12},
            {{6, 6, 1, 2, 3}, "3, 4, 5", {6, 1, 1}, Row::Sixes, 18},
            {{5, 5, 5, 1, 1}, nullptr, {}, Row::Fives, 15},
            {{4, 4, 1, 1, 1}, nullptr, {}, Row::Fours, 8},
            {{3, 3, 3, 3, 1}, nullptr, {}, Row::Threes, 12},
            {{2, 1, 1, 1, 1}, nullptr, {}, Row::Twos, 2},
            {{1, 1, 6, 6, 6}, nullptr, {}, Row::Ones, 2},
            {{6, 6, 6, 5, 5}, nullptr, {}, Row::Choice, 28},
        };
        int total = 0;
        for (const Turn& turn : turns) {
            const QString box = qtText(layout::scoreBoxNames[turn.row]);
            SCOPED_TRACE(box.toStdString());
            random->throwFaces(turn.first);
            press("R");
            if (turn.back != nullptr) {
                press(turn.back);
                random->throwFaces(turn.second);
                press("R");
            }
            // To the scorecard, whichever group has the focus, then down to the row.
            for (int tab = 0; tab < 3 && focused() != box && !isBox(focused()); ++tab) {
                press("Tab");
            }
            press("Home");
            for (std::size_t down = 0; down < index(turn.row); ++down) {
                press("Down");
            }
            EXPECT_EQ(focused(), box);
            press("Space");
            total += turn.points;
            EXPECT_EQ(caption(box), QString::number(turn.points));
        }
        return total;
    }

    [[nodiscard]] static bool isBox(const QString& name)
    {
        return std::ranges::any_of(
            allRows, [&name](Row row) { return name == qtText(layout::scoreBoxNames[row]); });
    }

    // Past Play Options by the keyboard alone: Tab from the name box to the option to Okay.
    void confirmByKeys()
    {
        press("Tab");
        press("Tab");
        ASSERT_EQ(focused(), QStringLiteral("Command3D1"));
        press("Space");
    }
};

} // namespace quintor::testing
