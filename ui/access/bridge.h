// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <QtGlobal>

// What the game adds to Qt's accessibility bridge, and only where Qt lacks it: the bridge on
// from the start, the roles and the places of the board's own pictures and texts, and the
// messages before Qt had announcements.
namespace quintor {

// Keeps Qt's accessibility on from the start, wherever the desktop has an accessibility bus.
// Qt otherwise turns it on only when a screen reader asks, and a screen reader started after
// the game hangs waiting for the game's answer.  Called before the application is made; a
// value the player set is left as it is.
void keepAccessibilityOn();

// The roles of the board's own pictures and texts, and where they are, as a screen reader, a
// magnifier or a point-to-read tool asks for them.  The board's buttons, the panels' controls,
// the menus and the message boxes are Qt's own and get Qt's own interfaces.
void installRoles();

// The game's one voice for a screen reader, from `source`, the board.  Qt 6.8 and later send
// an announcement, which a screen reader reads out as it comes; before them a widget of no
// size that no mouse can hit, with the role of a notification, takes each message as its name
// as it is shown, and a screen reader reads a notification out as it is shown.
class Announcer {
  public:
    explicit Announcer(QWidget& source) : source_(source) {}

    void say(const QString& text);

  private:
    QWidget& source_;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QWidget* notification_ = nullptr; // made for the first message
#endif
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
class Notification : public QWidget {
    Q_OBJECT
  public:
    explicit Notification(QWidget* parent);
};
#endif

} // namespace quintor
