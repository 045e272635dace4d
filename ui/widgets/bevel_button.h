// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

namespace quintor {

// A 3-D push button: raised, sunken while it is held down, with the board's focus mark inside
// its edge while the keys work it.
class BevelButton : public QAbstractButton {
    Q_OBJECT
  public:
    BevelButton(const QString& caption, QWidget* parent);

    // Where the caption is drawn when the button is up.
    [[nodiscard]] QRect captionRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Enter presses the button as Space does.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quintor
