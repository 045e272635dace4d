// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

class QWidget;

namespace quintor {

// The frame the window manager is going to put round `window` (caption and borders), asked
// for before the window is first shown, so that the window can be placed by its outer size
// without moving once it is up.  No margins where there is no window manager to ask, or it
// does not answer within a moment.
[[nodiscard]] QMargins expectedFrame(QWidget& window);

// Shows `window`, asking the window manager to put the frame's centre where the window's own
// centre was placed, the way ICCCM's centre gravity has it: for a manager that can tell the
// frame only once the window is mapped, the frame is centred with no move after it appears.
// False, and nothing shown, off X11.
[[nodiscard]] bool showWithFrameOnItsCentre(QWidget& window);

} // namespace quintor
