// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"

#include <QRect>
#include <QSize>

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

} // namespace quintor
