// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/board_area.h"

#include "ui/layout/appearance.h"
#include "ui/layout/pictures.h"
#include "ui/widgets/bevel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace quintor {

BoardArea::BoardArea(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), colour(layout::background));
    const QPixmap board = pixmap(layout::Picture::Board, devicePixelRatioF());
    if (!board.isNull()) {
        painter.drawPixmap(0, 0, board);
    }
    if (!painted_) {
        painted_ = true;
        // Queued, so that the whole frame is finished and flushed first.
        QTimer::singleShot(0, this, &BoardArea::firstFramePainted);
    }
}

Blocker::Blocker(QWidget* parent) : QWidget(parent)
{
    // The cover is the topmost thing under a click; the click goes no further.
    setAttribute(Qt::WA_NoMousePropagation);
}

OutlineShape::OutlineShape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineShape::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    drawOutline(painter, rect());
}

} // namespace quintor
