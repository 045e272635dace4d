// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdlib>

// What the game adds to Qt's accessibility bridge, and only where Qt lacks it.
namespace quintor {

// Qt otherwise turns its accessibility on only when a screen reader asks, and one started
// after the game then hangs.  Called before the application is made; the player's value stays.
inline void keepAccessibilityOn()
{
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);
}

// The roles of the board's own pictures and texts, and where they are, as a screen reader, a
// magnifier or a point-to-read tool asks for them.  The board's buttons, the panels' controls,
// the menus and the message boxes are Qt's own and get Qt's own interfaces.
void installRoles();

// Every key of the window's goes to the screen reader's key listeners before the game acts on it.
void keysToTheScreenReaderFirst(QWidget& window);

// The game's one voice for a screen reader, made once on the board: from Qt 6.8 on the board
// itself, which sends announcements; before it a notification of no size that no mouse can
// hit, named with each message as it is shown, which is when a screen reader reads it.
[[nodiscard]] QWidget* voice(QWidget& board);
void announce(QWidget& voice, const QString& text);

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
class Notification : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
};
#endif

} // namespace quintor
