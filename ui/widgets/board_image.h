// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/layout/layout.h"
#include "ui/widgets/click_target.h"

#include <QPixmap>

namespace quintor {

// A borderless picture area: its picture, unscaled, at its top-left corner.
class BoardImage : public ClickTarget {
    Q_OBJECT
  public:
    BoardImage(layout::Picture picture, bool clickable, QWidget* parent);

    [[nodiscard]] layout::Picture picture() const { return picture_; }
    void setPicture(layout::Picture picture);
    // The pixmap as this control draws it on its screen; null while it has no picture.
    [[nodiscard]] QPixmap shownPixmap() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    layout::Picture picture_;
};

} // namespace quintor
