#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's window on a real X server, against its menu entry: docks that match a window to
# its entry by class need the entry's StartupWMClass to be the class the window carries.
#   window_class_test.sh QUINTOR DESKTOP_FILE
set -euo pipefail
. "$(dirname "$0")/../tests/xvfb.sh"

quintor=$(realpath "${1:?usage: window_class_test.sh QUINTOR DESKTOP_FILE}")
desktop=$(realpath "${2:?usage: window_class_test.sh QUINTOR DESKTOP_FILE}")

xvfb_work
mkdir "$work/game"
start_xvfb
(cd "$work/game" && PULSE_SERVER="unix:$work/no-server" exec "$quintor") >"$work/quintor.log" 2>&1 &
ended_at_exit+=($!)

# The game's top-level window, once it is mapped; Qt's hidden leader window shares its title.
window=
for _ in $(seq 200); do
    window=$(xwininfo -root -children 2>/dev/null |
        awk '/"Orvel'"'"'s Quintor": \(/ && !/: \(\)/ { print $1; exit }') && [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "the game's window never came up" >&2; cat "$work/quintor.log" >&2; exit 1; }

# WM_CLASS holds two strings, the instance and the class; an entry is matched by the class.
wm_class=$(xprop -id "$window" WM_CLASS)
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
echo "window: $wm_class; $(basename "$desktop"): StartupWMClass=${startup_class}"
[ -n "$class" ] || { echo "FAIL: the window carries no WM_CLASS" >&2; exit 1; }
if [ "$class" != "$startup_class" ]; then
    echo "FAIL: the window's class '$class' is not the menu entry's StartupWMClass '$startup_class'" >&2
    exit 1
fi
