// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

class QPainter;

namespace quintor {

// A windowless control of the board, drawn by the board's own picture or text, that may answer
// a click.  One that answers is a button as Qt knows buttons, so that Qt tells a screen reader
// of it as it tells of its own: a press and a release over it, or Space or Enter while it has
// the focus, click it.  A double click counts as one click: the game answers clicks only, and
// a second press quick enough to be a double click would otherwise roll again or throw a die
// back by accident.  A mouse click never gives it the focus.
class ClickTarget : public QAbstractButton {
    Q_OBJECT
  public:
    ClickTarget(bool clickable, QWidget* parent);

    [[nodiscard]] bool clickable() const { return clickable_; }
    // Whether the focus outline is drawn now: only while this control has the focus and the
    // keyboard was used since the last mouse press, so that a mouse player sees the board as
    // it always was.
    [[nodiscard]] bool showsFocus() const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Draws the focus outline over what the control has painted, when it is to be seen.
    void paintFocus(QPainter& painter) const;

  private:
    bool clickable_;
};

} // namespace quintor
