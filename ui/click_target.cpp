// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/click_target.h"

#include <QMouseEvent>

namespace quintor {

ClickTarget::ClickTarget(bool clickable, QWidget* parent) : QWidget(parent), clickable_(clickable)
{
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
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

void ClickTarget::mouseDoubleClickEvent(QMouseEvent* event)
{
    pressed_ = false;
    if (clickable_) {
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace quintor
