// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace quintor {

// A one-line text box sunk into its panel like the buttons beside it stand out.
class TextBox : public QLineEdit {
    Q_OBJECT
  public:
    TextBox(const QString& text, QWidget* parent);

    // Sets the text on the line `baseline` pixels below the top of the box.
    void setBaseline(int baseline);

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Given the focus by its panel, the box holds its text selected, so that typing replaces it.
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace quintor
