#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a Wayland compositor of its own, without a screen, whose one output is
# scaled by two, as a desktop's Wayland session scales a high-density screen: the compositor
# scales the program's windows itself.
#   tests/ui_wayland.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

. "$(dirname "$0")/xvfb.sh"
missing=$(missing_tools weston)
if [ -n "$missing" ]; then
    # Packages weston and qt6-wayland.
    echo "ui_wayland.sh: SKIPPED, not installed:$missing"
    exit 77
fi

# The work directory, its runtime directory and its ending as for an X server of its own.
xvfb_work
export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=quintor-test
weston --backend=headless-backend.so --scale=2 --socket="$WAYLAND_DISPLAY" --no-config \
    >"$work/weston.log" 2>&1 &
ended_at_exit+=($!)
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    sleep 0.05
done
if [ ! -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; then
    cat "$work/weston.log" >&2
    exit 1
fi
"$@"
