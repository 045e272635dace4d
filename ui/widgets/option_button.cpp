// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/option_button.h"

#include "ui/layout/appearance.h"
#include "ui/widgets/bevel.h"
#include "ui/widgets/pixel_grid.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quintor {

namespace {

constexpr int indicatorSize = 12;
constexpr int captionGap = 4;

} // namespace

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setCheckable(true);
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
}

QRect OptionButton::indicatorRect() const
{
    return {0, (height() - indicatorSize) / 2, indicatorSize, indicatorSize};
}

QRect OptionButton::captionRect() const
{
    const QFontMetrics metrics(font());
    const int left = indicatorSize + captionGap;
    return {left, (height() - metrics.height()) / 2, metrics.horizontalAdvance(text()),
            metrics.height()};
}

bool OptionButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

// Qt lets a lone exclusive button be cleared; an option button never is.
void OptionButton::nextCheckState()
{
    setChecked(true);
}

void OptionButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    {
        PixelGrid grid(painter);
        paintIndicator(grid, grid.snapped(indicatorRect()));
    }
    painter.setFont(font());
    painter.setPen(colour(isEnabled() ? layout::ink : layout::shade));
    const QRect caption = captionRect();
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (showsFocus(*this)) {
        // Round the caption, clear of the ring beside it.
        drawFocusOutline(painter, rect().adjusted(indicatorRect().right() + 1, 0, 0, 0));
    }
}

// The round well is set pixel by pixel on the device's own grid: an antialiased circle this
// small is a grey blur at 1x and leaves gaps where its arcs meet at other scales.  Each pixel
// takes the ring its centre lies in; the anti-diagonal through the middle parts the shade on
// the upper left from the light on the lower right.
void OptionButton::paintIndicator(PixelGrid& grid, const QRect& well) const
{
    const double radius = std::min(well.width(), well.height()) / 2.0;
    const double line = grid.weight();
    const double dot = 2.5 * grid.scale();
    const QPointF centre = QRectF(well).center();
    for (int y = well.top(); y <= well.bottom(); ++y) {
        for (int x = well.left(); x <= well.right(); ++x) {
            const double dx = x + 0.5 - centre.x();
            const double dy = y + 0.5 - centre.y();
            const double distance = std::hypot(dx, dy);
            if (distance >= radius) {
                continue;
            }
            const bool upperLeft = dx + dy < 0.0 || (dx + dy == 0.0 && dy < 0.0);
            layout::Rgb shade = isDown() ? layout::face : layout::background;
            if (distance >= radius - line) {
                shade = upperLeft ? layout::shade : layout::lit;
            } else if (distance >= radius - 2 * line) {
                shade = upperLeft ? layout::deepShade : layout::halfLit;
            } else if (isChecked() && distance < dot) {
                shade = layout::ink;
            }
            grid.fill({x, y, 1, 1}, colour(shade));
        }
    }
}

} // namespace quintor
