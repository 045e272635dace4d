// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui_window.h"

#include <QApplication>
#include <QKeySequence>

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
