// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace quintor {

// The program's icon, drawn at whatever size it is asked for, as a scalable icon is: from the
// copies the build drew in advance (16 to 256 pixels, the sizes a window manager is handed on
// screens of one and two device pixels to a pixel), otherwise from its SVG.  Unlike an icon
// made from the SVG file, it loads no icon engine and no image plugins.
[[nodiscard]] QIcon windowIcon();

} // namespace quintor
