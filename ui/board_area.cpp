// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/board_area.h"

#include "ui/appearance.h"
#include "ui/bevel.h"
#include "ui/pictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace quintor {

// Paints the board's background and picture, and supplies two helper widgets: one that swallows
// mouse buttons and one that draws an outline. BoardArea announces its first paint once, through
// painted_. Blocker accepts presses, releases and double clicks, which Qt would otherwise pass on
// to its parent.
BoardArea::BoardArea(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the widget before painting, so paintEvent must cover the exposed area
    // itself, which its fill does even without a picture.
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

Blocker::Blocker(QWidget* parent) : QWidget(parent) {}

void Blocker::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}
void Blocker::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
void Blocker::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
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
