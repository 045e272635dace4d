// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/click_target.h"

#include "ui/bevel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace quintor {

// Turns a left click or a plain Space, Return or Enter into one clicked() signal. A press sets
// pressed_, and the release that follows emits only if the flag still stands. Mouse events are
// ignored when clickable_ is false, so Qt offers them to the parent. Focus changes request a
// repaint, as the outline from paintFocus depends on them.
ClickTarget::ClickTarget(bool clickable, QWidget* parent) : QWidget(parent), clickable_(clickable)
{
    // Taken by Tab and by the game's own keys once the board is free (see BoardFocus).
    setFocusPolicy(Qt::NoFocus);
}

bool ClickTarget::showsFocus() const
{
    return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void ClickTarget::mousePressEvent(QMouseEvent* event)
{
    if (!clickable_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    event->accept();
}

void ClickTarget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!clickable_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Releasing outside the widget cancels the click, and a release with no press before it emits
    // nothing.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

void ClickTarget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends press, release, double click, release: the first release emits, and clearing the
    // flag here keeps the second from emitting again.
    pressed_ = false;
    if (clickable_) {
        event->accept();
    } else {
        event->ignore();
    }
}

void ClickTarget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!clickable_ || !press || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down is one press, as a button held down is one click.
    if (!event->isAutoRepeat()) {
        emit clicked();
    }
}

void ClickTarget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void ClickTarget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void ClickTarget::paintFocus(QPainter& painter) const
{
    if (showsFocus()) {
        drawFocusOutline(painter, rect());
    }
}

} // namespace quintor
