// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/click_target.h"

#include "ui/widgets/bevel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quintor {

ClickTarget::ClickTarget(bool clickable, QWidget* parent)
    : QAbstractButton(parent), clickable_(clickable)
{
    // Taken by Tab and by the game's own keys once the board is free (see BoardFocus).
    setFocusPolicy(Qt::NoFocus);
}

bool ClickTarget::showsFocus() const
{
    return quintor::showsFocus(*this);
}

// A control that answers no click lets it through to what lies below, as a drawing would.
void ClickTarget::mousePressEvent(QMouseEvent* event)
{
    if (clickable_) {
        QAbstractButton::mousePressEvent(event);
    } else {
        event->ignore();
    }
}

void ClickTarget::mouseReleaseEvent(QMouseEvent* event)
{
    if (clickable_) {
        QAbstractButton::mouseReleaseEvent(event);
    } else {
        event->ignore();
    }
}

// Taken and dropped: the release after it finds the button up and clicks nothing.
void ClickTarget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (clickable_) {
        event->accept();
    } else {
        event->ignore();
    }
}

// Enter clicks as Space does, and at once, so that the message of a key comes with the key;
// the arrows are the board's (see BoardFocus), not a button row's.
void ClickTarget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!clickable_ || !press || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down is one press, as a button held down clicks once.
    if (!event->isAutoRepeat()) {
        click();
    }
}

void ClickTarget::paintFocus(QPainter& painter) const
{
    if (showsFocus()) {
        // The cup at rest reaches past the bottom of the board: the mark keeps to the part of
        // the control that is seen, so that all four of its sides are.
        QRect seen = rect();
        if (const QWidget* board = parentWidget()) {
            seen &= QRect(mapFromParent(QPoint(0, 0)), board->size());
        }
        drawFocusOutline(painter, seen);
    }
}

} // namespace quintor
