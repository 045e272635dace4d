// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QPainter;

namespace quintor {

// A windowless control of the board that may answer a click: a press and a release over it.
// A double click counts as one click: the game answers clicks only, and a second press
// quick enough to be a double click would otherwise roll again or throw a die back by
// accident.  A control that answers clicks can also be reached by the keyboard, where Space
// and Enter are its click; a mouse click never gives it the focus.
class ClickTarget : public QWidget {
    Q_OBJECT
  public:
    ClickTarget(bool clickable, QWidget* parent);

    [[nodiscard]] bool clickable() const { return clickable_; }
    // Whether the focus outline is drawn now: only while this control has the focus and the
    // keyboard was used since the last mouse press, so that a mouse player sees the board as
    // it always was.
    [[nodiscard]] bool showsFocus() const;

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Draws the focus outline over what the control has painted, when it is to be seen.
    void paintFocus(QPainter& painter) const;

  private:
    bool clickable_;
    bool pressed_ = false;
};

} // namespace quintor
