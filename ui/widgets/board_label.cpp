// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/board_label.h"

#include "ui/layout/appearance.h"
#include "ui/layout/qt_text.h"
#include "ui/widgets/bevel.h"

#include <QPainter>

namespace quintor {

// Draws a control's text either wrapped or as one elided line; textBox() and captionOrigin() serve
// both the painting and the reported baseline, which keeps the two in step.
BoardLabel::BoardLabel(const layout::Control& control, bool clickable, QWidget* parent)
    : ClickTarget(clickable, parent), text_(qtText(control.text)), align_(control.align),
      border_(control.border), wrap_(control.wrap)
{
}

void BoardLabel::setText(const QString& text)
{
    if (text_ != text) {
        text_ = text;
        update();
    }
}

QRect BoardLabel::textBox() const
{
    return border_ ? rect().adjusted(1, 1, -1, -1) : rect();
}

int BoardLabel::baseline() const
{
    // Only the height is used, and that does not depend on the text, so eliding cannot change it.
    return captionOrigin(textBox(), QFontMetrics(font()), text_, align_).y();
}

QPoint captionOrigin(const QRect& box, const QFontMetrics& metrics, const QString& text,
                     layout::Align align)
{
    const int across =
        align == layout::Align::Centre ? (box.width() - metrics.horizontalAdvance(text)) / 2 : 0;
    // With height 20, ascent 12 and descent 4 the baseline falls at 14: the text spans 2 to 18,
    // with 2 left above and below.
    const int down = (box.height() + metrics.ascent() - metrics.descent()) / 2;
    return box.topLeft() + QPoint(across, down);
}

void BoardLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (border_) {
        drawOutline(painter, rect());
    }
    paintFocus(painter);
    painter.setPen(colour(layout::ink));
    // Tested after the border and focus mark, which an empty label still shows.
    if (text_.isEmpty()) {
        return;
    }
    painter.setFont(font());
    const QRect box = textBox();
    // Set after the border is drawn, since the clip leaves the border out.
    painter.setClipRect(box);
    if (wrap_) {
        painter.drawText(box, wrappedTextFlags, text_);
    } else {
        // A name longer than its place ends in an ellipsis rather than a letter cut in two.
        const QFontMetrics metrics(font());
        const QString shown = metrics.elidedText(text_, Qt::ElideRight, box.width());
        painter.drawText(captionOrigin(box, metrics, shown, align_), shown);
    }
}

} // namespace quintor
