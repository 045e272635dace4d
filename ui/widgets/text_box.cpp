// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/text_box.h"

#include "ui/layout/appearance.h"
#include "ui/widgets/bevel.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>

namespace quintor {

TextBox::TextBox(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    // The text itself is drawn by the widget style; Fusion keeps to the board's palette where a
    // desktop style might not.  The board has one text box, which owns its style.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        fusion->setParent(this);
        setStyle(fusion);
    }
    setFrame(false);
    setTextMargins(3, 2, 3, 2);
    selectAll(); // as the panel first shows it, before it has the focus
}

void TextBox::setBaseline(int baseline)
{
    // The line edit keeps one pixel of its own above the text it lays out.
    constexpr int ownMargin = 1;
    const int top = std::max(0, baseline - QFontMetrics(font()).ascent() - ownMargin);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextMargins(textMargins().left(), top, textMargins().right(), 0);
}

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A click places the caret where it is made; a window or a menu that gives the focus back
    // leaves the text as the player left it.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
        reason != Qt::PopupFocusReason) {
        selectAll();
    }
}

void TextBox::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    drawBevel(painter, rect(), Relief::Sunken);
    if (showsFocus(*this)) {
        drawFocusOutline(painter, insideBevel(rect()));
    }
}

} // namespace quintor
