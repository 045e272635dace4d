// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace quintor {

// The board's message box: the caption of the board, the text as it stands, one OK button
// and nothing else, in the board's sans face.  A long text wraps, so that the box is never
// wider than the board's window, and the box opens centred over that window.  Shown by
// exec(), it holds the game up until it is closed.
class MessageBox : public QDialog {
    Q_OBJECT
  public:
    MessageBox(const QString& text, QWidget* parent);

    [[nodiscard]] QString text() const;
    [[nodiscard]] const QLabel& textLabel() const { return *text_; }
    [[nodiscard]] const QPushButton& okButton() const { return *ok_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* text_;
    QPushButton* ok_;
};

} // namespace quintor
