// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QPainter;
class QWidget;

namespace quintor {

enum class Relief { Raised, Sunken };

// The classic two-line 3-D edge just inside `rect`: light falls from the top left.
void drawBevel(QPainter& painter, const QRect& rect, Relief relief);

// The inner rectangle a two-line bevel leaves free.
[[nodiscard]] QRect insideBevel(const QRect& rect);

// A closed one-line outline just inside `rect`.
void drawOutline(QPainter& painter, const QRect& rect);

// The board's own focus mark: a solid line two pixels wide just inside `rect`, in a colour
// that stands out from the board, the scorecard and the cup alike.
void drawFocusOutline(QPainter& painter, const QRect& rect);

// Whether `widget` shows that it has the focus: only once the keyboard has been used in its
// window, so that a board played by the mouse alone stays as drawn.
[[nodiscard]] bool showsFocus(const QWidget& widget);

} // namespace quintor
