// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/bevel.h"

#include "ui/appearance.h"
#include "ui/pixel_grid.h"

#include <QPainter>

namespace quintor {

namespace {

// Paints the edges the widgets share: a two-line bevel, a one-line outline, a dotted focus
// rectangle and a solid focus mark. The first three go through a PixelGrid, which snaps the
// rectangle and sets the line weight, while the solid mark is filled in the painter's plain
// coordinates. Widgets lay out their contents with insideBevel, so its width has to match the two
// lines drawBevel paints.
constexpr int bevelWidth = 2;

} // namespace

void drawBevel(QPainter& painter, const QRect& rect, Relief relief)
{
    PixelGrid grid(painter);
    const QRect outer = grid.snapped(rect);
    const int w = grid.weight();
    const QRect inner = outer.adjusted(w, w, -w, -w);
    if (relief == Relief::Raised) {
        grid.edge(outer, colour(layout::lit), colour(layout::deepShade));
        grid.edge(inner, colour(layout::halfLit), colour(layout::shade));
    } else {
        // Not the raised edge with its colours swapped: the deepest shade moves to the inner line,
        // beside the face.
        grid.edge(outer, colour(layout::shade), colour(layout::lit));
        grid.edge(inner, colour(layout::deepShade), colour(layout::halfLit));
    }
}

QRect insideBevel(const QRect& rect)
{
    // A 20 by 10 rectangle at (0, 0) leaves 16 by 6 at (2, 2).
    return rect.adjusted(bevelWidth, bevelWidth, -bevelWidth, -bevelWidth);
}

void drawOutline(QPainter& painter, const QRect& rect)
{
    PixelGrid grid(painter);
    grid.outline(grid.snapped(rect), colour(layout::ink));
}

void drawFocusRect(QPainter& painter, const QRect& rect)
{
    PixelGrid grid(painter);
    const QRect r = grid.snapped(rect);
    const int w = grid.weight();
    const QColor ink = colour(layout::ink);
    // Dots as wide as the line, one dot's width apart, all the way round.
    for (int x = r.left(); x <= r.right(); x += 2 * w) {
        grid.fill({x, r.top(), w, w}, ink);
        // QRect's bottom() is the last row inside, hence the + 1: with rows 0 to 9 and w = 2 the
        // dot starts at 8 and covers 8 and 9.
        grid.fill({x, r.bottom() - w + 1, w, w}, ink);
    }
    for (int y = r.top(); y <= r.bottom(); y += 2 * w) {
        grid.fill({r.left(), y, w, w}, ink);
        grid.fill({r.right() - w + 1, y, w, w}, ink);
    }
}

void drawFocusOutline(QPainter& painter, const QRect& rect)
{
    constexpr int width = 2;
    const QColor mark = colour(layout::focusMark);
    painter.fillRect(rect.left(), rect.top(), rect.width(), width, mark);
    painter.fillRect(rect.left(), rect.bottom() - width + 1, rect.width(), width, mark);
    painter.fillRect(rect.left(), rect.top(), width, rect.height(), mark);
    painter.fillRect(rect.right() - width + 1, rect.top(), width, rect.height(), mark);
}

} // namespace quintor
