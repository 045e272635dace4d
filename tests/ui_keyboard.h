// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/layout/qt_text.h"
#include "ui_window.h"

#include <QApplication>
#include <QKeySequence>
#include <algorithm>
#include <vector>

namespace quintor::testing {

// While a screen reader listens for keys, Qt's bridge holds each key until it has answered, and
// then passes it on, the release after the press: the key is through once its release has come
// to a control.
class KeyThrough : public QObject {
  public:
    KeyThrough() { qApp->installEventFilter(this); }
    bool through = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        through = through || (event->type() == QEvent::KeyRelease && watched->isWidgetType());
        return false;
    }
};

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
            const KeyThrough key;
            QTest::keyClick(window->windowHandle(), keys[i].key(), keys[i].keyboardModifiers());
            (void)QTest::qWaitFor([&key] { return key.through; }, 1000);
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
        int total = 0;
        for (const Turn& turn : wholeGame) {
            const QString box = QString::fromLatin1(turn.box);
            SCOPED_TRACE(box.toStdString());
            random->throwFaces(turn.first);
            press("R");
            if (!turn.back.empty()) {
                for (const std::size_t k : turn.back) {
                    press(QKeySequence(QString::number(k)));
                }
                random->throwFaces(turn.second);
                press("R");
            }
            // To the scorecard, whichever group has the focus, then down to the row.
            for (int tab = 0; tab < 3 && focused() != box && !isBox(focused()); ++tab) {
                press("Tab");
            }
            press("Home");
            const auto boxRow =
                std::ranges::find(layout::scoreBoxNames, std::string_view(turn.box));
            for (auto down = layout::scoreBoxNames.begin(); down != boxRow; ++down) {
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
