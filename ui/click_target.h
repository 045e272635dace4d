// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace quintor {

// A windowless control of the board that may answer a click: a press and a release over it.
// A double click counts as one click: the game answers clicks only, and a second press
// quick enough to be a double click would otherwise roll again or throw a die back by
// accident.
class ClickTarget : public QWidget {
    Q_OBJECT
  public:
    ClickTarget(bool clickable, QWidget* parent);

    [[nodiscard]] bool clickable() const { return clickable_; }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool clickable_;
    bool pressed_ = false;
};

} // namespace quintor
