// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/message_box.h"

#include "ui/layout/appearance.h"
#include "ui/layout/layout.h"
#include "ui/layout/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quintor {

namespace {

constexpr int margin = 14;  // round the text and the button alike
constexpr int spacing = 14; // between the text and the button
// Keeps a wrapped box clear of the edges of the window it stands over.
constexpr int clearance = 2 * 20;
// Beside the caption, the title bar holds the window's icon and its close button.
constexpr int titleBarExtras = 150;

} // namespace

MessageBox::MessageBox(const QString& text, QWidget* parent)
    : QDialog(parent), text_(new QLabel(text, this)),
      ok_(new QPushButton(qtText(layout::messageButton), this))
{
    setWindowTitle(qtText(layout::caption));
    setModal(true);
    // A window does not take its parent's font; the box and its button take this one.
    setFont(qtFont(layout::Font::Menu));
    text_->setFont(font());
    ok_->setFont(font());

    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::NoTextInteraction);
    const QFontMetrics metrics(font());
    const int widest = parent != nullptr ? parent->window()->width() - clearance - 2 * margin
                                         : metrics.averageCharWidth() * 60;
    const int natural = metrics.horizontalAdvance(text) + 1;
    if (natural > widest) {
        text_->setWordWrap(true);
        text_->setFixedWidth(widest);
    }
    // A short text stands centred in a box as wide as its caption, so that the title bar
    // does not cut the caption short.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int captionWidth =
        QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + titleBarExtras;
    if (natural < captionWidth - 2 * margin) {
        text_->setAlignment(Qt::AlignCenter);
        text_->setFixedWidth(std::min(captionWidth - 2 * margin, widest));
    }

    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* button = new QHBoxLayout;
    button->addStretch();
    button->addWidget(ok_);
    button->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    column->addWidget(text_, 0, Qt::AlignHCenter);
    column->addLayout(button);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

QString MessageBox::text() const
{
    return text_->text();
}

void MessageBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QWidget* over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (over == nullptr) {
        return;
    }
    QRect placed = frameGeometry();
    placed.moveCenter(over->frameGeometry().center());
    move(placed.topLeft());
}

} // namespace quintor
