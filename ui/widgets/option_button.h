// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

namespace quintor {

class PixelGrid;

// A 3-D option button: a round sunken indicator with a dot in it while selected, and its
// caption.  Once selected it stays selected: a click on it never clears it.
class OptionButton : public QAbstractButton {
    Q_OBJECT
  public:
    OptionButton(const QString& caption, QWidget* parent);

    [[nodiscard]] QRect indicatorRect() const;
    [[nodiscard]] QRect captionRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;

  private:
    void paintIndicator(PixelGrid& grid, const QRect& well) const;
};

} // namespace quintor
