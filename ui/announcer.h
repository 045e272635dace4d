// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace quintor {

// The game's one voice for a screen reader: a widget of no size that no mouse can hit, with
// the role of a notification.  Each message becomes its name as it is shown, and a screen
// reader reads a notification out as it is shown.
class Announcer : public QWidget {
    Q_OBJECT
  public:
    explicit Announcer(QWidget* parent);

    void say(const QString& text);
};

} // namespace quintor
