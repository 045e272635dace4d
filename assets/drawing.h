// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class QSvgRenderer;

namespace quintor {

// A picture drawn at `size` device-independent pixels for a screen of `ratio` device pixels
// to each: into an image of that size times the ratio, rounded, left transparent wherever the
// picture draws nothing.  The game draws with this at run time and the build draws its copies
// in advance with it, so that the two never differ by a pixel.
[[nodiscard]] QImage drawSvg(QSvgRenderer& renderer, QSize size, qreal ratio);

// Whether a drawing came out fully transparent: what an SVG gives that Qt parses but cannot
// draw (an unsupported feature, a wrong viewBox).  The build stops on it.
[[nodiscard]] bool isBlank(const QImage& image);

// Where the build leaves the copy of a picture drawn in advance for `ratio`: the copy of
// ":/pictures/board.svg" for 2 device pixels to a pixel is ":/rendered/board-2x.pixels".
[[nodiscard]] QString renderedName(const QString& svg, qreal ratio);

// A drawn copy is kept as its bare pixels behind a short header, in the layout QImage uses on
// this machine, so that the game shows it as it lies in the resources: unpacking even an
// uncompressed PNG costs more than drawing most of these pictures.  A picture that covers its
// whole rectangle is kept without alpha, which is how the screen takes it.
[[nodiscard]] QByteArray storedImage(const QImage& image);

// The copy held in `bytes`, which the image keeps and shares: the pixels of an uncompressed
// resource are shown from the resource itself, and bytes no one else holds become the image's.
// Anything else, a copy made for another kind of machine included, gives a null image.
[[nodiscard]] QImage readStoredImage(QByteArray bytes);

} // namespace quintor
