// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_box.h"

#include "ui/appearance.h"
#include "ui/layout.h"
#include "ui/qt_text.h"

namespace quintor {

std::unique_ptr<QMessageBox> messageBox(const QString& text, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, qtText(layout::caption), text,
                                             QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    // A window does not take its parent's font; the box and its button take this one.
    box->setFont(qtFont(layout::Font::Menu));
    return box;
}

} // namespace quintor
