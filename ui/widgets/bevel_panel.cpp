// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/bevel_panel.h"

#include "ui/layout/appearance.h"
#include "ui/widgets/bevel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace quintor {

namespace {

constexpr int captionIndent = 6; // from the inner edge of the bevel

} // namespace

BevelPanel::BevelPanel(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption)
{
    setAccessibleName(caption);
}

QRect BevelPanel::captionRect() const
{
    const QRect inside = insideBevel(rect());
    const QFontMetrics metrics(font());
    return {inside.left() + captionIndent, inside.top() + 1, metrics.horizontalAdvance(caption_),
            metrics.height()};
}

void BevelPanel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour(layout::face));
    drawBevel(painter, rect(), Relief::Raised);
    painter.setFont(font());
    painter.setPen(colour(layout::ink));
    painter.drawText(captionRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}

void BevelPanel::hideEvent(QHideEvent* event)
{
    // Qt would hand the focus on to the next button in the chain, often on another panel that
    // is up, and mark it there although the player never moved to it.  A closing panel takes
    // the focus with it instead.
    if (QWidget* focused = QApplication::focusWidget();
        focused != nullptr && isAncestorOf(focused)) {
        focused->clearFocus();
    }
    QWidget::hideEvent(event);
}

void BevelPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace quintor
