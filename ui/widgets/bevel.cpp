// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/bevel.h"

#include "ui/layout/appearance.h"
#include "ui/widgets/pixel_grid.h"

#include <QPainter>
#include <QWidget>

namespace quintor {

namespace {

// Draws the edges and focus marks that the controls share: bevels and outlines go through a
// PixelGrid, while the focus mark is filled straight in the painter's own coordinates.
constexpr int bevelWidth = 2;

} // namespace

void drawBevel(QPainter& painter, const QRect& rect, Relief relief)
{
    PixelGrid grid(painter);
    const QRect outer = grid.snapped(rect);
    const int w = grid.weight();
    // The second line starts one grid line weight further in, so that it lies against the first.
    const QRect inner = outer.adjusted(w, w, -w, -w);
    if (relief == Relief::Raised) {
        grid.edge(outer, colour(layout::lit), colour(layout::deepShade));
        grid.edge(inner, colour(layout::halfLit), colour(layout::shade));
    } else {
        grid.edge(outer, colour(layout::shade), colour(layout::lit));
        grid.edge(inner, colour(layout::deepShade), colour(layout::halfLit));
    }
}

QRect insideBevel(const QRect& rect)
{
    return rect.adjusted(bevelWidth, bevelWidth, -bevelWidth, -bevelWidth);
}

void drawOutline(QPainter& painter, const QRect& rect)
{
    PixelGrid grid(painter);
    grid.outline(grid.snapped(rect), colour(layout::ink));
}

void drawFocusOutline(QPainter& painter, const QRect& rect)
{
    constexpr int width = 2;
    const QColor mark = colour(layout::focusMark);
    painter.fillRect(rect.left(), rect.top(), rect.width(), width, mark);
    // bottom() is the last row inside: with top 0 and height 20 it is 19, so the strip starts at
    // 18 and fills rows 18 and 19.
    painter.fillRect(rect.left(), rect.bottom() - width + 1, rect.width(), width, mark);
    painter.fillRect(rect.left(), rect.top(), width, rect.height(), mark);
    painter.fillRect(rect.right() - width + 1, rect.top(), width, rect.height(), mark);
}

bool showsFocus(const QWidget& widget)
{
    // Qt keeps this attribute on the top-level window, so it is read there.
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace quintor
