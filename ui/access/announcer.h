// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <QtGlobal>

namespace quintor {

// The game's one voice for a screen reader.  Qt 6.8 and later send an announcement, which a
// screen reader reads out as it comes; before them a widget of no size that no mouse can hit,
// with the role of a notification, takes each message as its name as it is shown, and a
// screen reader reads a notification out as it is shown.
class Announcer {
  public:
    // `source` is the control the messages come from: the board.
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
