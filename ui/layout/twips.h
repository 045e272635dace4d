// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

namespace quintor {

// The board was drawn for 15 twips to a pixel; Qt's device-independent pixels play that part,
// so the board keeps its size on every screen and only the pictures get sharper.
inline constexpr int twipsPerPixel = 15;

// Rounds to the nearest pixel: a die that rose by a few twips moves by whole pixels only.
[[nodiscard]] constexpr int pixels(int twips)
{
    const int half = twipsPerPixel / 2;
    return twips >= 0 ? (twips + half) / twipsPerPixel : -((-twips + half) / twipsPerPixel);
}

[[nodiscard]] constexpr int twips(int pixels)
{
    return pixels * twipsPerPixel;
}

[[nodiscard]] inline QRect pixelRect(const Rect& rect)
{
    return {pixels(rect.left), pixels(rect.top), pixels(rect.width), pixels(rect.height)};
}

[[nodiscard]] inline Size twipsSize(const QSize& size)
{
    return {twips(size.width()), twips(size.height())};
}

// Where the window's outer frame goes at start: centred on the screen by its outer size, in
// whole twips rounded down.  A screen smaller than the window would push the caption and the
// menu bar off its top or left edge, out of reach, so the window then stops at that edge.
[[nodiscard]] inline QPoint startPosition(const QRect& screen, const QSize& outer)
{
    const Size area = twipsSize(screen.size());
    const Size frame = twipsSize(outer);
    const QPoint offset(pixels(centred(area.width, frame.width)),
                        pixels(centred(area.height, frame.height)));
    return screen.topLeft() + QPoint(std::max(0, offset.x()), std::max(0, offset.y()));
}

} // namespace quintor
