// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace quintor {

// Keeps Qt's accessibility on from the start, wherever the desktop has an accessibility bus.
// Qt otherwise turns it on only when a screen reader asks, and a screen reader started after
// the game hangs waiting for the game's answer.  Called before the application is made; a
// value the player set is left as it is.
inline void keepAccessibilityOn()
{
    static constexpr char variable[] = "QT_LINUX_ACCESSIBILITY_ALWAYS_ON";
    if (!qEnvironmentVariableIsSet(variable)) {
        qputenv(variable, QByteArrayLiteral("1"));
    }
}

} // namespace quintor
