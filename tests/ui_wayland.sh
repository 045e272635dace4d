#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a Wayland compositor of its own, without a screen, whose one output is
# scaled by two, as a desktop's Wayland session scales a high-density screen: the compositor
# scales the program's windows itself.
#   tests/ui_wayland.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

if ! command -v weston >/dev/null; then
    # Packages weston and qt6-wayland.
    echo "ui_wayland.sh: SKIPPED, weston is not installed"
    exit 77
fi

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=quintor-test QT_QPA_PLATFORM=wayland
weston --backend=headless-backend.so --scale=2 --socket="$WAYLAND_DISPLAY" --no-config \
    >"$work/weston.log" 2>&1 &
weston_pid=$!
ended()
{
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true # reaped quietly
    rm -rf "$work"
}
trap ended EXIT
for _ in $(seq 100); do
    [ -S "$work/$WAYLAND_DISPLAY" ] && break
    sleep 0.05
done
if [ ! -S "$work/$WAYLAND_DISPLAY" ]; then
    cat "$work/weston.log" >&2
    exit 1
fi
"$@"
