// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/pixel_grid.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quintor {

namespace {

// Qt fills the device pixels whose centres lie inside a shape, a centre on the edge counting
// in from the top left: this is where such a fill of a widget begins and ends.
[[nodiscard]] int edgePixel(qreal device)
{
    return static_cast<int>(std::floor(device + 0.5));
}

// The nearest whole number of device pixels to one logical pixel, a half rounding down: at
// 1.5 a two-line bevel of four device pixels would reach into the caption it frames.
[[nodiscard]] int lineWeight(qreal scale)
{
    return std::max(1, static_cast<int>(std::ceil(scale - 0.5)));
}

} // namespace

PixelGrid::PixelGrid(QPainter& painter)
    : painter_(painter), toDevice_(painter.deviceTransform()), weight_(lineWeight(toDevice_.m22()))
{
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    // Undoes the scale of the screen and the widget's offset, leaving device pixels.
    painter_.setWorldTransform(toDevice_.inverted(), true);
}

PixelGrid::~PixelGrid()
{
    painter_.restore();
}

QRect PixelGrid::snapped(const QRect& rect) const
{
    const QRectF device = toDevice_.mapRect(QRectF(rect));
    const QPoint topLeft(edgePixel(device.left()), edgePixel(device.top()));
    const QPoint bottomRight(edgePixel(device.right()), edgePixel(device.bottom()));
    return {topLeft, bottomRight - QPoint(1, 1)};
}

void PixelGrid::fill(const QRect& deviceRect, const QColor& colour)
{
    painter_.fillRect(deviceRect, colour);
}

void PixelGrid::outline(const QRect& deviceRect, const QColor& colour)
{
    edge(deviceRect, colour, colour);
}

void PixelGrid::edge(const QRect& deviceRect, const QColor& topLeft, const QColor& bottomRight)
{
    const QRect& r = deviceRect;
    const int w = std::min({weight_, r.width(), r.height()});
    fill({r.left(), r.top(), r.width(), w}, topLeft);
    fill({r.left(), r.top(), w, r.height()}, topLeft);
    fill({r.left(), r.bottom() - w + 1, r.width(), w}, bottomRight);
    fill({r.right() - w + 1, r.top(), w, r.height()}, bottomRight);
}

} // namespace quintor
