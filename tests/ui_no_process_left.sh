#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on an X display with no session bus, as a bare X session or a forwarded display has:
# once it has ended, no process it started may still run.  Every process it starts, and each
# of theirs, inherits a mark in its environment, which is looked for in every process left.
#   tests/ui_no_process_left.sh GAME
set -euo pipefail

game=$(realpath "$1")
. "$(dirname "$0")/xvfb.sh"
missing=$(missing_tools Xvfb xdotool dbus-launch)
if [ -n "$missing" ]; then
    # Packages xvfb, xdotool and dbus-x11, which starts a session bus for a display that has none.
    echo "ui_no_process_left.sh: SKIPPED, not installed:$missing"
    exit 77
fi

xvfb_work
start_xvfb
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
mark="quintor-$$-$RANDOM"
cd "$work"
QUINTOR_STARTED_BY="$mark" "$game" >"$work/game.log" 2>&1 &
game_pid=$!
ended_at_exit+=("$game_pid")
timeout 20 xdotool search --sync --name "Orvel's Quintor" >/dev/null
# Time for the accessibility bridge to look for its buses, as it does once the window is up.
sleep 2
kill -TERM "$game_pid"
wait "$game_pid" || true
sleep 0.5

left=()
for environ in /proc/[0-9]*/environ; do
    # A process that ended meanwhile, or another user's in a container, is no longer to be read.
    if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qx "QUINTOR_STARTED_BY=$mark"; then
        pid=${environ#/proc/}
        pid=${pid%/environ}
        left+=("$pid")
        # Ended here, or they stay until the display goes.
        ended_at_exit+=("$pid")
    fi
done
if [ "${#left[@]}" -gt 0 ]; then
    echo "ui_no_process_left.sh: FAILED, still running after the game:"
    ps -o pid,args -p "$(IFS=,; echo "${left[*]}")" || true
    exit 1
fi

# A bus started for the display before the game, as by a screen reader started first, is found
# and used all the same.
eval "$(QUINTOR_STARTED_BY="$mark-bus" dbus-launch --autolaunch="$(cat /var/lib/dbus/machine-id \
    2>/dev/null || cat /etc/machine-id)" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=/bus=/p')"
"$game" >>"$work/game.log" 2>&1 &
game_pid=$!
ended_at_exit+=("$game_pid" $(grep -lx "QUINTOR_STARTED_BY=$mark-bus" /proc/[0-9]*/environ \
    2>/dev/null | tr -dc '0-9\n' || true))
timeout 20 xdotool search --sync --name "Orvel's Quintor" >/dev/null
sleep 2
on_bus=
for name in $(dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
    dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
        grep -qw "uint32 $game_pid" && on_bus=yes
done
if [ -z "$on_bus" ]; then
    echo "ui_no_process_left.sh: FAILED, the game is not on the bus started for the display"
    exit 1
fi
echo "ui_no_process_left.sh: passed"
