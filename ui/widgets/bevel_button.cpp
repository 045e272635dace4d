// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/bevel_button.h"

#include "ui/layout/appearance.h"
#include "ui/widgets/bevel.h"

#include <QKeyEvent>
#include <QPainter>

namespace quintor {

// A push button painted from its state at each paint: being down picks the sunken relief and
// shifts the caption, while captionRect() goes on giving the place at rest.
BevelButton::BevelButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
}

QRect BevelButton::captionRect() const
{
    const QFontMetrics metrics(font());
    const QRect inside = insideBevel(rect());
    QRect caption(0, 0, metrics.horizontalAdvance(text()), metrics.height());
    // Centred without clipping: a caption too wide for the bevel overhangs evenly on both sides.
    caption.moveCenter(inside.center());
    return caption;
}

void BevelButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), colour(layout::face));
    const bool down = isDown();
    drawBevel(painter, rect(), down ? Relief::Sunken : Relief::Raised);
    const QRect caption = captionRect().translated(down ? QPoint(1, 1) : QPoint());
    painter.setFont(font());
    painter.setPen(colour(isEnabled() ? layout::ink : layout::shade));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, text());
    if (showsFocus(*this)) {
        drawFocusOutline(painter, insideBevel(rect()));
    }
}

void BevelButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter arrives with KeypadModifier set, so that one is masked out; Ctrl+Enter
    // and the like go to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        // Repeats of a held key are accepted but click nothing, so one press gives one click.
        if (!event->isAutoRepeat()) {
            click();
        }
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace quintor
