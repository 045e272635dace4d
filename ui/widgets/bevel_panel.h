// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace quintor {

// A raised light-grey panel with its caption at the top left.
class BevelPanel : public QWidget {
    Q_OBJECT
  public:
    BevelPanel(const QString& caption, QWidget* parent);

    [[nodiscard]] QString caption() const { return caption_; }
    // Where the caption is drawn; it must fit inside the panel.
    [[nodiscard]] QRect captionRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The panel is solid: a click on its face goes no further.
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QString caption_;
};

} // namespace quintor
