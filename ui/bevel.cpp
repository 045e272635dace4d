// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bevel.h"

#include "ui/appearance.h"

#include <QPainter>
#include <QPen>

namespace quintor {

namespace {

constexpr int bevelWidth = 2;

void drawEdge(QPainter& painter, const QRect& rect, const QColor& topLeft,
              const QColor& bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

void drawBevel(QPainter& painter, const QRect& rect, Relief relief)
{
    painter.save();
    const QRect outer = rect;
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    if (relief == Relief::Raised) {
        drawEdge(painter, outer, colour(layout::lit), colour(layout::deepShade));
        drawEdge(painter, inner, colour(layout::halfLit), colour(layout::shade));
    } else {
        drawEdge(painter, outer, colour(layout::shade), colour(layout::lit));
        drawEdge(painter, inner, colour(layout::deepShade), colour(layout::halfLit));
    }
    painter.restore();
}

QRect insideBevel(const QRect& rect)
{
    return rect.adjusted(bevelWidth, bevelWidth, -bevelWidth, -bevelWidth);
}

void drawFocusRect(QPainter& painter, const QRect& rect)
{
    painter.save();
    QPen pen(colour(layout::ink));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace quintor
