// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

namespace quintor {

// The board's message box: the caption of the board, the text as it stands, one OK button,
// in the board's sans face.  Shown by exec(), it holds the game up until it is closed.
[[nodiscard]] std::unique_ptr<QMessageBox> messageBox(const QString& text, QWidget* parent);

} // namespace quintor
