#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What keeping Qt's accessibility on from the start costs at start-up: the game's start-up
# (bench/startup, which keeps it on as the game does) beside the bare Qt program of the same
# widget tree (bench/floor) with accessibility on and left to Qt, under Xvfb, with no
# accessibility bus and with one.  Medians of 15 runs, in ms.
#   bench/accessibility_startup.sh BUILD_DIR      (a build with QUINTOR_BUILD_BENCH=ON)
set -euo pipefail
# The times are sorted, picked and printed by sort, sed and awk: in the C locale, whatever the
# user's.
export LC_ALL=C
. "$(dirname "$0")/../tests/xvfb.sh"

build=$(realpath "${1:?usage: bench/accessibility_startup.sh BUILD_DIR}")
xvfb_work
cd "$work"
start_xvfb

cat >"$work/measure.sh" <<'MEASURE'
# One line: the median wall time of 15 starts of each program, after 3 unmeasured.
median()
{
    for i in $(seq 18); do
        start=$(date +%s%N)
        env "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        [ "$i" -le 3 ] || echo $(((end - start) / 1000))
    done | sort -n | sed -n 8p | awk '{ printf "%7.1f", $1 / 1000 }'
}
printf '%-10s floor, left to Qt %s   floor, kept on %s   game (kept on) %s\n' "$1" \
    "$(median -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON "$2/bench/floor")" \
    "$(median QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2/bench/floor")" \
    "$(median "$2/bench/startup")"
MEASURE
bash "$work/measure.sh" "no bus" "$build"
dbus-run-session -- bash -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null && bash "$0" "a11y bus" "$1"' "$work/measure.sh" "$build" 2>/dev/null
