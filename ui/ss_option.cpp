// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ss_option.h"

#include "ui/appearance.h"
#include "ui/bevel.h"

#include <QPainter>

namespace quintor {

namespace {

constexpr int indicatorSize = 12;
constexpr int captionGap = 4;

} // namespace

// Auto-exclusive buttons under one parent form a group: checking one clears the others, so options
// that belong together must share a parent of their own.
SSOption::SSOption(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setCheckable(true);
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
}

QRect SSOption::indicatorRect() const
{
    // Centred by whole pixels: in a height of 17 the ring starts at 2 and leaves 3 below.
    return {0, (height() - indicatorSize) / 2, indicatorSize, indicatorSize};
}

QRect SSOption::captionRect() const
{
    // Measured anew at each call, so a changed font or text is followed. The caption starts at 16
    // and is not shortened to fit the widget.
    const QFontMetrics metrics(font());
    const int left = indicatorSize + captionGap;
    return {left, (height() - metrics.height()) / 2, metrics.horizontalAdvance(text()),
            metrics.height()};
}

bool SSOption::hitButton(const QPoint& pos) const
{
    // The whole widget takes the click, including the gap and any space beside the caption.
    return rect().contains(pos);
}

// Qt lets a lone exclusive button be cleared; an option button never is.
void SSOption::nextCheckState()
{
    setChecked(true);
}

void SSOption::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side, a pen one pixel wide covers whole pixels and stays inside
    // the 12 pixel square.
    const QRectF ring = QRectF(indicatorRect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // A sunken well: shadow on the upper left half, light on the lower right.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(isDown() ? layout::face : layout::background));
    painter.drawEllipse(ring);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour(layout::shade), 1.0));
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock: from 45 through 180
    // degrees is the upper left half, from 225 the lower right.
    painter.drawArc(ring, 45 * 16, 180 * 16);
    painter.setPen(QPen(colour(layout::lit), 1.0));
    painter.drawArc(ring, 225 * 16, 180 * 16);
    const QRectF well = ring.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(colour(layout::deepShade), 1.0));
    painter.drawArc(well, 45 * 16, 180 * 16);
    painter.setPen(QPen(colour(layout::halfLit), 1.0));
    painter.drawArc(well, 225 * 16, 180 * 16);

    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour(layout::ink));
        const QPointF centre = ring.center();
        painter.drawEllipse(centre, 2.5, 2.5);
    }

    // Smoothing was for the round shapes only; the focus rectangle's straight lines are drawn
    // without it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font());
    painter.setPen(colour(isEnabled() ? layout::ink : layout::shade));
    const QRect caption = captionRect();
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        // One pixel wider than the caption on either side, but cut to the widget where the caption
        // reaches its edge.
        drawFocusRect(painter, caption.adjusted(-1, 0, 1, 0) & rect());
    }
}

} // namespace quintor
