// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/layout/layout.h"

#include <QImage>
#include <QPixmap>

namespace quintor {

// The picture drawn at its own size in device-independent pixels, rendered once for each
// device pixel ratio and kept in Qt's pixmap cache.  A picture that cannot be read gives a null
// pixmap: nothing is shown.
[[nodiscard]] QPixmap pixmap(layout::Picture id, qreal devicePixelRatio);

// The picture drawn for `devicePixelRatio`, uncached, at 1 device pixel to a pixel: the copy
// the build drew in advance when there is one for that ratio, drawn now otherwise.
[[nodiscard]] QImage pictureImage(layout::Picture id, qreal devicePixelRatio);

} // namespace quintor
