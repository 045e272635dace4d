// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace quintor {

// The window's inner area: white, with the board picture at its top-left corner.
class BoardArea : public QWidget {
    Q_OBJECT
  public:
    explicit BoardArea(QWidget* parent);

    [[nodiscard]] bool painted() const { return painted_; }

  signals:
    // The first frame has been painted and is on its way to the screen.
    void firstFramePainted();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool painted_ = false;
};

// The cover laid over the board while a panel is up.  It draws nothing and swallows every
// click, so nothing underneath hears of it.
class Blocker : public QWidget {
    Q_OBJECT
  public:
    explicit Blocker(QWidget* parent);
};

// An outline drawn round something; it takes no clicks.
class OutlineShape : public QWidget {
    Q_OBJECT
  public:
    explicit OutlineShape(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quintor
