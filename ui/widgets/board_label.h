// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/layout/layout.h"
#include "ui/widgets/click_target.h"

#include <QFontMetrics>
#include <QString>

namespace quintor {

// A text on a transparent background, with or without a single-line border.
class BoardLabel : public ClickTarget {
    Q_OBJECT
  public:
    BoardLabel(const layout::Control& control, bool clickable, QWidget* parent);

    [[nodiscard]] QString text() const { return text_; }
    void setText(const QString& text);

    // The area the text is laid out in: inside the border, if there is one.
    [[nodiscard]] QRect textBox() const;
    // Where a single line of text stands, from the top of the label.
    [[nodiscard]] int baseline() const;
    [[nodiscard]] bool wraps() const { return wrap_; }
    [[nodiscard]] layout::Align alignment() const { return align_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    layout::Align align_;
    bool border_;
    bool wrap_;
};

// Where a one-line caption's baseline starts in `box`: across as aligned, and down so that
// the face's ascent and descent sit centred.
[[nodiscard]] QPoint captionOrigin(const QRect& box, const QFontMetrics& metrics,
                                   const QString& text, layout::Align align);

// How a wrapped text is laid out in its box.
inline constexpr int wrappedTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

} // namespace quintor
