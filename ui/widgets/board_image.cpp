// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/board_image.h"

#include "ui/layout/pictures.h"

#include <QPainter>

namespace quintor {

// Looks its pixmap up at each paint by picture and device pixel ratio, so a new picture needs only
// to be stored and a repaint asked for.
BoardImage::BoardImage(layout::Picture picture, bool clickable, QWidget* parent)
    : ClickTarget(clickable, parent), picture_(picture)
{
}

void BoardImage::setPicture(layout::Picture picture)
{
    if (picture_ != picture) {
        picture_ = picture;
        update();
    }
}

QPixmap BoardImage::shownPixmap() const
{
    return pixmap(picture_, devicePixelRatioF());
}

void BoardImage::paintEvent(QPaintEvent* /*event*/)
{
    const QPixmap shown = shownPixmap();
    // Without a picture there may still be a focus mark to draw.
    if (shown.isNull() && !showsFocus()) {
        return;
    }
    QPainter painter(this);
    if (!shown.isNull()) {
        painter.drawPixmap(0, 0, shown);
    }
    paintFocus(painter);
}

} // namespace quintor
