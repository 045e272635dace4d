// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QTransform>

class QPainter;

namespace quintor {

// Draws thin lines on the device's own pixels.  A widget's edges fall between device pixels
// at fractional scales (1.25, 1.5, ...), where a one-pixel pen is rounded differently on each
// side: a line goes missing, or opposite sides get different weights.  Here every edge is
// rounded the way Qt rounds the widget's own fill, and every line is a whole number of device
// pixels thick, the same on all four sides.
class PixelGrid {
  public:
    // Until destroyed, `painter` works in device pixels.
    explicit PixelGrid(QPainter& painter);
    ~PixelGrid();
    PixelGrid(const PixelGrid&) = delete;
    PixelGrid& operator=(const PixelGrid&) = delete;

    // The device pixels that the logical `rect` covers.
    [[nodiscard]] QRect snapped(const QRect& rect) const;
    // How many device pixels one logical pixel's line takes.
    [[nodiscard]] int weight() const { return weight_; }
    // Device pixels to one logical pixel.
    [[nodiscard]] qreal scale() const { return toDevice_.m22(); }

    void fill(const QRect& deviceRect, const QColor& colour);
    // A closed outline, `weight()` thick, just inside `deviceRect`.
    void outline(const QRect& deviceRect, const QColor& colour);
    // An outline lit on the top and left sides and shaded on the bottom and right sides; the
    // shade takes the two corners where they meet, as light falls from the top left.
    void edge(const QRect& deviceRect, const QColor& topLeft, const QColor& bottomRight);

  private:
    QPainter& painter_;
    QTransform toDevice_;
    int weight_;
};

} // namespace quintor
