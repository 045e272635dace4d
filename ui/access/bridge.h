// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// What the game adds to Qt's accessibility bridge, and only where Qt lacks it.
namespace quintor {

// The roles of the board's own pictures, texts, panels and area, for the whole program; the
// board's buttons, the panels' controls, the menus and the message boxes are Qt's own.
void installRoles();

// Qt's AT-SPI bridge asks the screen reader about a key after Qt has tried the window shortcuts
// on it: that first try is refused while the bridge is on, and Qt tries again on the copy the
// bridge passes on, or sends here.  For the window's own filter; true when the event is taken.
bool keyToTheScreenReaderFirst(QObject& window, QEvent& event);

// The game's one voice for a screen reader, made once on the board: from Qt 6.8 the board's
// announcements; before it a notification of no size, no click can hit, read as it shows.
[[nodiscard]] QWidget* voice(QWidget& board);
void announce(QWidget& voice, const QString& text);

class Notification : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
};

} // namespace quintor
